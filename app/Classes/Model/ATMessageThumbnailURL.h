// The server's derived-picture addresses: a suffix appended to a picture's address asks for a thumbnail.
//
// Stateless, any thread.
#pragma once

#include <cstdint>
#include <string>

class ATMessageThumbnailURL {
public:
    ATMessageThumbnailURL() = delete;
    // "<url>_960x960.<ext>" (quality 0), "_960x960_90.<e>" (2), "_960x960_40.<e>" (others); e is ext in lower case,
    // "jpg" for a video extension. A GIF address and an empty address are returned unchanged.
    static std::string resizeImageSizeWithImageUrl(const std::string& url, std::int64_t quality);
    // "<url>_240x240.<ext>"; an empty address unchanged.
    static std::string resizeGifImageWithUrl(const std::string& url);
};
