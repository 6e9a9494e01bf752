// MD5 digests as lower-case hexadecimal text, for request signatures, message guids and unique file names.
//
// Stateless, any thread. MD5 serves naming and the service's signature format only; it protects nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// 32 lower-case hexadecimal digits of the MD5 digest of the bytes.
std::string md5Hex(std::string_view bytes);
std::string md5Hex(const std::vector<std::uint8_t>& bytes);
