// The JSON conversions over the foundation Json reader and writer.
#include "Shared/NSObject+ATJSON.h"

#include <cmath>

#include "foundation/Json.h"
#include "foundation/Utf16.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Both directions use this test, so a bare string, number, boolean or null is refused at the top
// level whether writing or reading.
bool isContainer(const nlohmann::json& value) {
    return value.is_array() || value.is_object();
}

// True when every value inside is one JSON can write: no NaN or infinity, no invalid UTF-8, nothing else.
bool isWritable(const nlohmann::json& value, int depth = 0) {
    // The outermost value is depth 0, so a value kMaxDepth levels down still passes and one a
    // level deeper refuses the whole tree. Scalars count as a level as well. The test also bounds
    // this function's own recursion.
    if (depth > Json::kMaxDepth)
        return false;
    switch (value.type()) {
        case nlohmann::json::value_t::array:
            for (const auto& element : value) {
                if (!isWritable(element, depth + 1))
                    return false;
            }
            return true;
        case nlohmann::json::value_t::object:
            for (const auto& [key, element] : value.items()) {
                // Keys end up in the text like string values, so one ill-formed key refuses the
                // object even when its value is fine.
                if (!Utf16::isValidUtf8(key) || !isWritable(element, depth + 1))
                    return false;
            }
            return true;
        case nlohmann::json::value_t::string:
            return Utf16::isValidUtf8(value.get_ref<const std::string&>());
        case nlohmann::json::value_t::number_float:
            return std::isfinite(value.get<double>());
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::boolean:
        case nlohmann::json::value_t::null:
            return true;
        default:
            return false; // binary and discarded values have no JSON form
    }
}

std::optional<std::string> writeContainer(const nlohmann::json& value) {
    // The whole tree is checked before any text is made, so the result is either complete JSON or
    // nothing, never a part.
    if (!isContainer(value) || !isWritable(value))
        return std::nullopt;
    return Json::dump(value);
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::optional<nlohmann::json> readContainer(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    auto parsed = Json::parse(text);
    // ok() has to come first, since value() is only there after a successful parse. Text such as
    // 12 or true can parse and is still refused here, because it is no container.
    if (!parsed.ok() || !isContainer(parsed.value()))
        return std::nullopt;
    // Moves the parsed tree out of the result instead of copying it.
    return std::move(parsed).value();
}

} // namespace

std::optional<Bytes> at_JSONData(const std::string& text) {
    return bytesOf(text);
}

std::optional<Bytes> at_JSONData(const char* text) {
    if (!text)
        return std::nullopt;
    // The pointer becomes a std::string first, so the bytes end before the first NUL.
    return bytesOf(text);
}

std::optional<Bytes> at_JSONData(const Bytes& bytes) {
    return bytes;
}

std::optional<Bytes> at_JSONData(const nlohmann::json& value) {
    // A string value gives its bare characters, without quotes or escapes: the value "a" gives one
    // byte, not three.
    if (value.is_string())
        return bytesOf(value.get_ref<const std::string&>());
    const auto text = writeContainer(value);
    if (!text)
        return std::nullopt;
    return bytesOf(*text);
}

std::optional<std::string> at_JSONString(const std::string& text) {
    return text;
}

std::optional<std::string> at_JSONString(const char* text) {
    if (!text)
        return std::nullopt;
    return std::string(text);
}

std::optional<std::string> at_JSONString(const Bytes& bytes) {
    std::string text(bytes.begin(), bytes.end());
    if (!Utf16::isValidUtf8(text))
        return std::nullopt;
    return text;
}

std::optional<std::string> at_JSONString(const nlohmann::json& value) {
    if (value.is_string())
        return value.get<std::string>();
    return writeContainer(value);
}

std::optional<nlohmann::json> at_JSONObject(const std::string& text) {
    return readContainer(text);
}

std::optional<nlohmann::json> at_JSONObject(const char* text) {
    if (!text)
        return std::nullopt;
    return readContainer(text);
}

std::optional<nlohmann::json> at_JSONObject(const Bytes& bytes) {
    // The view only borrows the bytes for this call. An empty vector may have a null data(), but
    // the size is then 0 and readContainer returns before parsing.
    return readContainer(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<nlohmann::json> at_JSONObject(const nlohmann::json& value) {
    // Returned as it stands, without the isWritable check, so a tree accepted here can still be
    // refused by at_JSONString.
    if (isContainer(value))
        return value;
    // A string value is taken as JSON text and read once: the string "[1]" gives an array holding
    // 1.
    if (value.is_string())
        return readContainer(value.get_ref<const std::string&>());
    return std::nullopt;
}
