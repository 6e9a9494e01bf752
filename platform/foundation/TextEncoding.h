// TextEncoding: character sets named by IANA names ("utf-8", "gbk", "iso-8859-1"), over ICU's converters.
//
// Stateless, any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TextEncoding {

// True when a converter for the name exists.
bool isKnown(const std::string& charsetName);
// The bytes decoded from that character set into UTF-8; bytes that do not decode become U+FFFD.
std::string toUtf8(const std::vector<std::uint8_t>& bytes, const std::string& charsetName);
// The bytes decoded from that character set into UTF-16, or nothing when any byte sequence is not valid in it or
// names no character there (nothing is replaced), or the name names no converter.
std::optional<std::u16string> toUtf16Strict(const char* bytes, std::size_t length, const std::string& charsetName);
// The same decoding straight into the bytes of UTF-16 text: a little-endian byte-order mark, then each code unit
// little-endian (as utf16LittleEndianWithBom would give), without a second copy.
std::optional<std::vector<std::uint8_t>> toUtf16LittleEndianWithBomStrict(const char* bytes, std::size_t length,
                                                                          const std::string& charsetName);
// UTF-8 text in that character set; characters it cannot hold become its substitute character. Empty for an
// unknown name.
std::vector<std::uint8_t> fromUtf8(const std::string& utf8, const std::string& charsetName);
// UTF-16 text as bytes: a little-endian byte-order mark, then each code unit little-endian.
std::vector<std::uint8_t> utf16LittleEndianWithBom(const std::u16string& text);

} // namespace TextEncoding
