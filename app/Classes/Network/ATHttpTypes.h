// Plain records of the HTTP layer: a ready-made URL request, a progress reading and the error of a failed exchange.
//
// Value types, any thread.
#pragma once

#include "kits/http/HttpTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A request sent as it stands (ATBaseRequest::customRequest), and a progress reading: the HTTP kit's records.
using ATURLRequest = HttpRequest;
using ATHttpProgress = HttpProgress;

inline constexpr const char* ATHttpTransportErrorDomain = "ATHttpTransport";   // code: the transfer's error number
inline constexpr const char* ATHttpStatusErrorDomain = "ATHttpStatus";         // code: the HTTP status (400 and above)
inline constexpr const char* ATResponseReaderErrorDomain = "ATResponseReader"; // the body could not be read as asked
inline constexpr const char* ATRequestBuildErrorDomain = "ATRequestBuild";     // no request could be made

struct ATNetworkError {
    std::string domain;
    long code{0};
    std::string message;
    // For a download that broke off after some bytes: what a later download to the same place resumes from.
    std::optional<std::vector<std::uint8_t>> resumeData;
};
