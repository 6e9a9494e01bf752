// JsonFuzz: the foundation JSON reader (Json::parse) over arbitrary bytes.
//
// Properties: parse never throws; the text and byte entry points agree; what parse accepts prints (compact and
// pretty) to text that parses back to the same value; an error offset lies within the input; the strict getters and
// lenient coercions of every member answer consistently; numberText of a finite number reads back as that number.
#include "FuzzCheck.h"
#include "foundation/Json.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool hasNonFinite(const nlohmann::json& value) {
    if (value.is_number_float())
        return !std::isfinite(value.get<double>());
    if (value.is_structured()) {
        for (const auto& element : value) {
            if (hasNonFinite(element))
                return true;
        }
    }
    return false;
}

void checkCoercions(const nlohmann::json& value) {
    (void)Json::toText(value);
    (void)Json::toBool(value);
    (void)Json::toDouble(value);
    const auto i64 = Json::toInt64(value);
    const auto i32 = Json::toInt32(value);
    const auto u64 = Json::toUInt64(value);
    if (i32)
        FUZZ_CHECK(i64 && *i64 == *i32);
    if (i64 && u64 && *i64 >= 0)
        FUZZ_CHECK(static_cast<uint64_t>(*i64) == *u64);
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d)) {
            const std::string text = Json::numberText(d);
            FUZZ_CHECK(std::strtod(text.c_str(), nullptr) == d);
        }
    }
}

void checkMembers(const nlohmann::json& value) {
    checkCoercions(value);
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string& key = it.key();
            FUZZ_CHECK(Json::find(value, key) == &*it);
            (void)Json::findPath(value, key);
            if (auto text = Json::getString(value, key))
                FUZZ_CHECK(it->is_string() && *text == *it);
            if (Json::getInt64(value, key))
                FUZZ_CHECK(it->is_number_integer());
            if (Json::getDouble(value, key))
                FUZZ_CHECK(it->is_number());
            if (Json::getBool(value, key))
                FUZZ_CHECK(it->is_boolean());
            if (Json::getObject(value, key))
                FUZZ_CHECK(it->is_object());
            if (Json::getArray(value, key))
                FUZZ_CHECK(it->is_array());
            checkCoercions(*it);
        }
    } else if (value.is_array()) {
        for (const auto& element : value)
            checkCoercions(element);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = Json::parse(text);
    auto fromBytes = Json::parse(std::vector<uint8_t>(data, data + size));
    FUZZ_CHECK(parsed.ok() == fromBytes.ok());
    if (!parsed) {
        FUZZ_CHECK(parsed.error().offset <= size);
        return 0;
    }
    const nlohmann::json& value = parsed.value();
    const bool comparable = !hasNonFinite(value);
    if (comparable)
        FUZZ_CHECK(fromBytes.value() == value);

    for (int indent : {-1, 2}) {
        const std::string printed = Json::dump(value, indent);
        auto again = Json::parse(printed);
        FUZZ_CHECK(again.ok());
        if (comparable)
            FUZZ_CHECK(again.value() == value);
    }
    checkMembers(value);
    return 0;
}
