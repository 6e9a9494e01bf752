// TextEncoding: character sets named by IANA names ("utf-8", "gbk", "iso-8859-1"), over ICU's converters.
//
// Stateless, any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TextEncoding {

// True when a converter for the name exists.
bool isKnown(const std::string& charsetName);
// The bytes decoded from that character set into UTF-8; bytes that do not decode become U+FFFD.
std::string toUtf8(const std::vector<std::uint8_t>& bytes, const std::string& charsetName);

} // namespace TextEncoding
