// Thumbnail address suffixes.
#include "Classes/Model/ATMessageThumbnailURL.h"

#include <cctype>

namespace {

std::string extensionOf(const std::string& url) {
    auto dot = url.rfind('.');
    return dot == std::string::npos ? url : url.substr(dot + 1);
}

} // namespace

std::string ATMessageThumbnailURL::resizeImageSizeWithImageUrl(const std::string& url, std::int64_t quality) {
    if (url.empty())
        return url;
    std::string ext = extensionOf(url);
    if (ext == "gif" || ext == "GIF")
        return url;
    std::string lower;
    for (char c : ext)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* video : {"avi", "wmv", "mpg", "mpeg", "mov", "flash", "mp4"}) {
        if (lower == video)
            lower = "jpg";
    }
    if (quality == 0)
        return url + "_960x960." + ext;
    if (quality == 2)
        return url + "_960x960_90." + lower;
    return url + "_960x960_40." + lower;
}

std::string ATMessageThumbnailURL::resizeGifImageWithUrl(const std::string& url) {
    if (url.empty())
        return url;
    return url + "_240x240." + extensionOf(url);
}
