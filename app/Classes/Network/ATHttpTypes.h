// Plain records of the HTTP layer: a ready-made URL request, a progress reading and the error of a failed exchange.
//
// Value types, any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A request sent as it stands (ATBaseRequest::customRequest).
struct ATURLRequest {
    std::string url;
    std::string httpMethod{"GET"};
    std::map<std::string, std::string> headers;
    std::string body;
    double timeoutInterval{20.0};
};

// Bytes done so far and bytes expected (0 while unknown).
struct ATHttpProgress {
    std::int64_t completedUnitCount{0};
    std::int64_t totalUnitCount{0};
};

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
