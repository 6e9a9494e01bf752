// HttpResumeRecord: where a broken-off download stands, as kept in its temporary resume file.
//
// Value type, any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where a broken-off download stands: the address, the bytes already kept, and the server's validators. Written
// as a JSON object {"url", "received", "etag", "lastModified"}.
struct HttpResumeRecord {
    std::string url;
    std::int64_t received{0};
    std::string etag;
    std::string lastModified;

    std::vector<std::uint8_t> encoded() const;
    // Nothing for bytes that are empty or not such an object.
    static std::optional<HttpResumeRecord> decode(const std::vector<std::uint8_t>& bytes);
};
