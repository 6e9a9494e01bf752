// JSON parsing without exceptions escaping, safe printing, strict member reads and the mapper's coercions.
#include "foundation/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Checks what the parser below lets through: nesting deeper than Json::kMaxDepth (refused before anything is
// built; brackets inside texts do not count) and NUL bytes, which JSON never allows raw but which the parser takes
// as the end of the input, accepting "12\0garbage".
bool prescan(std::string_view text, size_t& offset, std::string& problem) {
    // Brackets are only counted, not matched. A stray closer can take the depth below zero, and
    // the parser then reports it.
    int depth = 0;
    bool inText = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\0') {
            offset = i;
            problem = "NUL byte in JSON text";
            return false;
        }
        if (inText) {
            // Steps over the escaped character, so an escaped quote does not end the text and an
            // escaped backslash does not hide the quote after it.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
            continue;
        }
        if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 512, the 513th open bracket is refused and offset names that
            // bracket.
            if (++depth > Json::kMaxDepth) {
                offset = i;
                problem = "nesting deeper than " + std::to_string(Json::kMaxDepth) + " levels";
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Parses the whole of `text` as a number of type T; false when anything is left over.
template <class T>
bool parseWhole(std::string_view text, T& out) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Both tests are needed: reading "12.5" as an integer succeeds but stops at the dot, and a
    // value too large for T consumes all digits but sets ec. In the first case `out` already holds
    // 12, so callers may use it only after true.
    return ec == std::errc() && ptr == end;
}

// A finite double from a number value or a numeric text.
std::optional<double> finiteDouble(const nlohmann::json& value) {
    double d;
    if (value.is_number()) {
        d = value.get<double>();
    } else if (value.is_string()) {
        if (!parseWhole(value.get_ref<const std::string&>(), d))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // from_chars also reads texts such as "inf" and "nan" in full, so they have to be refused
    // here. The range checks in the callers rely on this, because NaN fails every comparison.
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

// The 0-based offset of a parse error. nlohmann's byte count is one past the last byte it read: the bad byte itself
// when a token cannot be read, one past the end when the text stops early, and one past a whole token that is not
// allowed where it stands (so "1 23" points after "23"); the latter is turned back to that token's first byte.
size_t errorOffset(std::string_view text, const nlohmann::json::parse_error& e) {
    const std::string_view message = e.what();
    // The branches here are chosen by the wording of the library's message, so check them when the
    // library is updated. This test comes first because an early end also contains "- unexpected
    // ", which is searched for below.
    if (message.find("unexpected end of input") != std::string_view::npos)
        return text.size();
    // The count is unsigned, so zero has to leave before the subtractions below would wrap it.
    if (e.byte == 0)
        return 0;
    if (message.find("- unexpected ") == std::string_view::npos) {
        return std::min(e.byte - 1, text.size()); // a token that cannot be read: the byte that broke it
    }
    const size_t end = std::min(e.byte, text.size());
    const char last = text[end - 1];
    if (last == '"') {
        // A whole text token: its opening quote is the last one that opens a text before the closing quote.
        size_t start = end - 1;
        bool inText = false;
        // Scans forward from the start, since going backward could not tell an escaped quote from
        // a real one. The bound leaves out the closing quote itself. For {"a" "b" the count is 8,
        // the quotes at 1 and 3 pair up, and the result is 5, where "b" opens.
        for (size_t i = 0; i + 1 < end; ++i) {
            if (inText) {
                if (text[i] == '\\')
                    ++i;
                else if (text[i] == '"')
                    inText = false;
            } else if (text[i] == '"') {
                inText = true;
                start = i;
            }
        }
        return start;
    }
    auto isDelimiter = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '"' || c == '[' || c == ']' || c == '{' ||
               c == '}' || c == ',' || c == ':';
    };
    if (isDelimiter(last))
        return end - 1;     // a bracket, comma or colon
    size_t start = end - 1; // a number or a literal: back to the delimiter before it
    // For "1 23" the count is 4: start goes from 3 to 2 and stops there, because the byte before
    // it is a space.
    while (start > 0 && !isDelimiter(text[start - 1]))
        --start;
    return start;
}

// The largest int64_t and uint64_t values have no exact double, but these powers of two do.
// Testing with >= against them gives an exact upper limit.
constexpr double kTwo63 = 9223372036854775808.0;  // 2^63
constexpr double kTwo64 = 18446744073709551616.0; // 2^64

} // namespace

namespace Json {

Result<nlohmann::json, JsonError> parse(std::string_view text) {
    size_t offset = 0;
    std::string problem;
    if (!prescan(text, offset, problem))
        return failure(JsonError{std::move(problem), offset});
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        return failure(JsonError{e.what(), errorOffset(text, e)});
    } catch (const std::exception& e) {
        // Other library errors carry no byte position, so the offset is 0; a number too large for
        // a double, such as 1e999, ends here.
        return failure(JsonError{e.what(), 0});
    }
}

Result<nlohmann::json, JsonError> parse(const std::vector<uint8_t>& bytes) {
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string dump(const nlohmann::json& value, int indent) {
    try {
        return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception&) {
        // The fallback is still valid JSON, but a caller cannot tell it from a printed null value.
        return "null";
    }
}

// The result points into `value` and holds only as long as that member exists; findPath, getObject
// and getArray hand out the same kind of pointer.
const nlohmann::json* find(const nlohmann::json& value, std::string_view key) {
    if (!value.is_object())
        return nullptr;
    auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
}

const nlohmann::json* findPath(const nlohmann::json& value, std::string_view path) {
    const nlohmann::json* current = &value;
    size_t start = 0;
    while (current) {
        size_t dot = path.find('.', start);
        size_t length = dot == std::string_view::npos ? std::string_view::npos : dot - start;
        // Each round looks up one name: "a.b" finds "a", then "b" inside it, and a miss ends the
        // loop with nullptr. An empty path or a trailing dot looks up a member with an empty name.
        // A key that itself contains a dot cannot be reached this way.
        std::string_view name = path.substr(start, length);
        current = find(*current, name);
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return current;
}

std::string textField(const nlohmann::json& object, std::string_view key, std::string fallback) {
    const nlohmann::json* member = find(object, key);
    // A member that is null, a boolean, an object or an array has no text form, so it gives the
    // fallback just as a missing one does.
    return member ? toText(*member).value_or(std::move(fallback)) : fallback;
}

int64_t int64Field(const nlohmann::json& object, std::string_view key, int64_t fallback) {
    const nlohmann::json* member = find(object, key);
    return member ? toInt64(*member).value_or(fallback) : fallback;
}

double doubleField(const nlohmann::json& object, std::string_view key, double fallback) {
    const nlohmann::json* member = find(object, key);
    return member ? toDouble(*member).value_or(fallback) : fallback;
}

std::optional<std::string> getString(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = find(object, key);
    if (!v || !v->is_string())
        return std::nullopt;
    return v->get<std::string>();
}

std::optional<int64_t> getInt64(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = find(object, key);
    if (!v)
        return std::nullopt;
    // is_number_integer is also true for unsigned values, so they are excluded here and get their
    // own range check below.
    if (v->is_number_integer() && !v->is_number_unsigned())
        return v->get<int64_t>();
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        // 9223372036854775808 is one past the int64_t maximum; a plain cast would make it
        // negative, so it yields no value.
        if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return static_cast<int64_t>(u);
    }
    return std::nullopt;
}

std::optional<double> getDouble(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = find(object, key);
    if (!v || !v->is_number())
        return std::nullopt;
    // Integers are accepted too, and those beyond 2^53 may be rounded.
    return v->get<double>();
}

std::optional<bool> getBool(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = find(object, key);
    if (!v || !v->is_boolean())
        return std::nullopt;
    return v->get<bool>();
}

const nlohmann::json* getObject(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = find(object, key);
    return v && v->is_object() ? v : nullptr;
}

const nlohmann::json* getArray(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = find(object, key);
    return v && v->is_array() ? v : nullptr;
}

std::optional<std::string> toText(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return value.get<std::string>();
        case nlohmann::json::value_t::number_integer:
            return std::to_string(value.get<int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(value.get<uint64_t>());
        case nlohmann::json::value_t::number_float:
            return numberText(value.get<double>());
        // Booleans and null have no text form here: true does not become "true".
        default:
            return std::nullopt;
    }
}

std::optional<int64_t> toInt64(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::number_integer:
            return value.get<int64_t>();
        case nlohmann::json::value_t::number_unsigned: {
            auto u = value.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return std::nullopt;
            return static_cast<int64_t>(u);
        }
        case nlohmann::json::value_t::string: {
            int64_t n;
            // Whole-number texts are read exactly; going through a double would lose digits past 2^53.
            if (parseWhole(value.get_ref<const std::string&>(), n))
                return n;
            // Texts that are no whole int64_t get a second chance as a double: "12.5" gives 12 and
            // "1e3" gives 1000. "9223372036854775808" overflows the exact read, becomes 2^63 as a
            // double and is refused below.
            break;
        }
        case nlohmann::json::value_t::number_float:
            break;
        default:
            return std::nullopt;
    }
    auto d = finiteDouble(value);
    if (!d)
        return std::nullopt;
    double cut = std::trunc(*d);
    // The cast below is undefined outside the range, so the test has to come first. -2^63 itself
    // fits and is let through, while 2^63 does not.
    if (cut < -kTwo63 || cut >= kTwo63)
        return std::nullopt;
    return static_cast<int64_t>(cut);
}

std::optional<int32_t> toInt32(const nlohmann::json& value) {
    auto n = toInt64(value);
    // Goes through the 64-bit value so that 2147483648 is refused instead of wrapping to a
    // negative number.
    if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*n);
}

std::optional<uint64_t> toUInt64(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::number_unsigned:
            return value.get<uint64_t>();
        // The parser stores non-negative integers as unsigned, but a json value built in code from
        // a signed integer arrives here even when it is positive.
        case nlohmann::json::value_t::number_integer: {
            auto n = value.get<int64_t>();
            if (n < 0)
                return std::nullopt;
            return static_cast<uint64_t>(n);
        }
        case nlohmann::json::value_t::string: {
            uint64_t n;
            if (parseWhole(value.get_ref<const std::string&>(), n))
                return n;
            break;
        }
        case nlohmann::json::value_t::number_float:
            break;
        default:
            return std::nullopt;
    }
    auto d = finiteDouble(value);
    if (!d)
        return std::nullopt;
    double cut = std::trunc(*d);
    // The text "-3" fails the unsigned read and is refused here as a double. -0.5 is cut to -0.0,
    // which is not below zero, so it gives 0.
    if (cut < 0.0 || cut >= kTwo64)
        return std::nullopt;
    return static_cast<uint64_t>(cut);
}

std::optional<bool> toBool(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::boolean:
            return value.get<bool>();
        case nlohmann::json::value_t::number_integer:
            return value.get<int64_t>() != 0;
        case nlohmann::json::value_t::number_unsigned:
            return value.get<uint64_t>() != 0;
        case nlohmann::json::value_t::number_float:
            return value.get<double>() != 0.0;
        case nlohmann::json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            // Compares without regard to case by lowering A to Z by hand, independent of the
            // locale. `word` must be given in lower case, as only `text` is folded.
            auto is = [&text](std::string_view word) {
                if (text.size() != word.size())
                    return false;
                for (size_t i = 0; i < text.size(); ++i) {
                    char c = text[i];
                    if (c >= 'A' && c <= 'Z')
                        c = static_cast<char>(c - 'A' + 'a');
                    if (c != word[i])
                        return false;
                }
                return true;
            };
            if (is("true") || is("yes"))
                return true;
            if (is("false") || is("no"))
                return false;
            // Any other numeric text counts by its value: "0", "00" and "0.0" are false, "2" is
            // true. Texts such as "on" or an empty one give no value.
            if (auto d = finiteDouble(value))
                return *d != 0.0;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

std::optional<double> toDouble(const nlohmann::json& value) {
    return finiteDouble(value);
}

std::string numberText(double value) {
    // Non-finite values are named before to_chars runs, so a NaN prints the same whatever its sign
    // bit.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    char buffer[64];
    // Without a format or precision, to_chars picks the shorter of plain and exponent notation.
    // 100000.0 therefore prints as "1e+05", while toText prints the integer 100000 as "100000".
    // The shortest form of a double is far below 64 characters.
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, ptr);
}

} // namespace Json
