// Json: parsing, printing and type-safe reading of nlohmann::json values, without exceptions.
//
// parse() accepts exactly the JSON grammar (RFC 8259, UTF-8) and reports anything else as an error value; nesting
// deeper than kMaxDepth is refused so hostile input cannot exhaust the stack of later recursive walks. dump() never
// throws (invalid UTF-8 in a text is replaced by U+FFFD). Values keep their JSON type: the number 0, the text "0" and
// the text "00" stay three different values; the strict getters answer only for the matching type, the coercions
// (toText, toInt32...) are the lenient rules the key-table mapper uses. All functions are pure and thread-safe.
#pragma once

#include "foundation/Result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct JsonError {
    std::string message;
    // 0-based byte offset of the first byte that cannot continue a valid text (the first byte of a token that may
    // not stand there); the text's length when it ends too early.
    size_t offset = 0;
};

namespace Json {

inline constexpr int kMaxDepth = 512;

[[nodiscard]] Result<nlohmann::json, JsonError> parse(std::string_view text);
[[nodiscard]] Result<nlohmann::json, JsonError> parse(const std::vector<uint8_t>& bytes);

// Compact text (indent < 0) or pretty text with `indent` spaces.
std::string dump(const nlohmann::json& value, int indent = -1);

// The member `key` of an object; nullptr when `value` is not an object or lacks it.
const nlohmann::json* find(const nlohmann::json& value, std::string_view key);
// A dotted key path ("user_info.avatar_url"): each name steps into the member of that name.
const nlohmann::json* findPath(const nlohmann::json& value, std::string_view path);

// Strict reads of an object member: std::nullopt when the member is missing or of another type.
std::optional<std::string> getString(const nlohmann::json& object, std::string_view key);
std::optional<int64_t> getInt64(const nlohmann::json& object, std::string_view key); // integers in range only
std::optional<double> getDouble(const nlohmann::json& object, std::string_view key); // any number
std::optional<bool> getBool(const nlohmann::json& object, std::string_view key);     // true/false only
const nlohmann::json* getObject(const nlohmann::json& object, std::string_view key);
const nlohmann::json* getArray(const nlohmann::json& object, std::string_view key);

// Lenient reads of an object member through the coercions below: `fallback` when `object` is no object, the member
// is missing, or it cannot stand for the type.
std::string textField(const nlohmann::json& object, std::string_view key, std::string fallback = {});
int64_t int64Field(const nlohmann::json& object, std::string_view key, int64_t fallback = 0);
double doubleField(const nlohmann::json& object, std::string_view key, double fallback = 0);

// Lenient coercions of one value; std::nullopt when the value cannot stand for the type.
//  toText:   a text as it is; a number as its decimal text (integers without ".0", other doubles by numberText).
//  toInt64, toInt32, toUInt64: an integer number, a finite double (cut toward zero), or a text that is such a
//            number in full ("12", "-3", "12.5"); out of the type's range -> std::nullopt.
//  toBool:   true/false; a number (non-zero is true); the texts "1"/"0", "true"/"false", "yes"/"no" (any case).
//  toDouble: a number, or a text that is a finite number in full.
std::optional<std::string> toText(const nlohmann::json& value);
std::optional<int64_t> toInt64(const nlohmann::json& value);
std::optional<int32_t> toInt32(const nlohmann::json& value);
std::optional<uint64_t> toUInt64(const nlohmann::json& value);
std::optional<bool> toBool(const nlohmann::json& value);
std::optional<double> toDouble(const nlohmann::json& value);

// A double as text the way the platform prints a number: the shortest text that reads back as the same value,
// without a trailing ".0" ("3", "0.1", "1e+20"); "nan", "inf" and "-inf" for the non-finite values.
std::string numberText(double value);

} // namespace Json
