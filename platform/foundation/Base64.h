// Base64: the standard alphabet with padding (RFC 4648), for bytes that travel inside JSON text.
//
// Pure functions, thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Base64 {

std::string encode(const uint8_t* bytes, size_t length);
std::string encode(const std::vector<uint8_t>& bytes);
std::string encode(std::string_view bytes);

// Strict decoding: the length must be a multiple of four, padding only at the end, no other characters (no
// whitespace). Anything else gives std::nullopt.
std::optional<std::vector<uint8_t>> decode(std::string_view text);

} // namespace Base64
