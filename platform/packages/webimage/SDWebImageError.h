// SDWebImageError: why a picture could not be given, and where a found picture came from.
//
// Plain values, any thread.
#pragma once

#include <string>

enum class SDWebImageErrorCode {
    invalidURL, // empty or not http(s)
    noFetcher,  // no transport installed
    network,    // the exchange failed (refused, dropped, idle time-out)
    badStatus,  // an HTTP status other than 2xx
    notAnImage, // the body does not decode as PNG, JPEG or GIF within the codec's limits
    tooLarge,   // the body passed the size limit
    timedOut,   // the whole download took longer than the downloader's limit
};

struct SDWebImageError {
    SDWebImageErrorCode code{SDWebImageErrorCode::network};
    std::string message;
    long httpStatus{0};
};

// Where a delivered picture was found.
enum class SDImageCacheType { none, disk, memory };
