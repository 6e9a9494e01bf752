// Encoding of a download's resume record.
#include "kits/http/HttpResumeRecord.h"

#include "foundation/Json.h"

#include <nlohmann/json.hpp>

// Turns a resume record into JSON bytes and back, so that a broken-off download can go on later,
// even in another process. decode insists on the address and the byte count but lets the
// validators be absent.
std::vector<std::uint8_t> HttpResumeRecord::encoded() const {
    nlohmann::json object = {{"url", url}, {"received", received}, {"etag", etag}, {"lastModified", lastModified}};
    std::string text = object.dump();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::optional<HttpResumeRecord> HttpResumeRecord::decode(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        return std::nullopt;
    auto parsed = Json::parse(bytes);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const nlohmann::json& object = *parsed;
    auto url = object.find("url");
    auto received = object.find("received");
    if (url == object.end() || !url->is_string() || received == object.end() || !received->is_number_integer())
        return std::nullopt;
    HttpResumeRecord record;
    record.url = url->get<std::string>();
    record.received = received->get<std::int64_t>();
    // A negative count would make no valid Range header; zero passes.
    if (record.received < 0)
        return std::nullopt;
    // A validator of another type is ignored and stays empty; with both empty, setHeaders resumes
    // without If-Range.
    if (auto etag = object.find("etag"); etag != object.end() && etag->is_string())
        record.etag = etag->get<std::string>();
    if (auto modified = object.find("lastModified"); modified != object.end() && modified->is_string())
        record.lastModified = modified->get<std::string>();
    return record;
}
