// A value bound to or read from one SQL parameter or column: NULL, integer, real, text or blob.
// Plain value type; safe to copy between threads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace orm {

using Blob = std::vector<std::uint8_t>;

// The storage class of a column as declared in CREATE TABLE.
enum class ColumnType { Integer, Real, Text, Blob };

struct Null {
    bool operator==(const Null&) const = default;
};

using Value = std::variant<Null, std::int64_t, double, std::string, Blob>;

// Converts the C++ types that records use into a bound value. Unsigned 64-bit numbers keep their bits (SQLite stores
// signed 64-bit integers; reading back through the same type restores the value).
inline Value toValue(bool v) {
    return Value(std::int64_t(v ? 1 : 0));
}
inline Value toValue(double v) {
    return Value(v);
}
inline Value toValue(std::string v) {
    return Value(std::move(v));
}
inline Value toValue(std::string_view v) {
    return Value(std::string(v));
}
inline Value toValue(const char* v) {
    return Value(std::string(v ? v : ""));
}
inline Value toValue(Blob v) {
    return Value(std::move(v));
}
inline Value toValue(Null) {
    return Value(Null{});
}
template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) inline Value toValue(I v) {
    return Value(static_cast<std::int64_t>(v));
}

template <class E>
requires std::is_enum_v<E>
inline Value toValue(E v) {
    return Value(static_cast<std::int64_t>(v));
}

} // namespace orm
