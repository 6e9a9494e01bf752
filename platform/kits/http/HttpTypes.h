// Plain records of the HTTP session: a request sent as it stands, a progress reading, one part of a multipart form
// and the error of a transfer that did not complete.
//
// Value types, any thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct HttpRequest {
    std::string url;
    std::string httpMethod{"GET"};
    std::map<std::string, std::string> headers;
    std::string body;
    // An idle limit: connecting, and any stretch without a byte moving.
    double timeoutInterval{20.0};
    // 0.0 (lowest) to 1.0 (highest); none keeps the session's default. Weighs the transfer against others sharing
    // one HTTP/2 connection (libcurl's stream weight); HTTP/1 connections have no priorities.
    std::optional<double> priority;
    // Kept for the caller: libcurl has no setting for the kind of link a transfer may use, and this machine tells
    // no mobile link apart, so every transfer may use any link.
    bool allowsCellularAccess{true};
};

// Bytes done so far and bytes expected (0 while unknown).
struct HttpProgress {
    std::int64_t completedUnitCount{0};
    std::int64_t totalUnitCount{0};
};

struct HttpFormPart {
    std::string name;
    std::string fileName; // empty for a plain field
    std::string mimeType; // empty for a plain field
    std::string bytes;    // content, unless filePath is set
    std::string filePath; // content read from this file when the body is sent
};

// The error number of a transfer refused for the length of its answer (libcurl's CURLE_FILESIZE_EXCEEDED).
inline constexpr int kHttpErrorAnswerTooLarge = 63;

// A transfer that did not complete: libcurl's error number and text.
struct HttpTransportError {
    int code{0};
    std::string message;
    // For a download that broke off after some bytes: what a later download to the same place resumes from.
    std::optional<std::vector<std::uint8_t>> resumeData;
};
