// Base64 encoding and strict decoding with the standard alphabet.
#include "foundation/Base64.h"

#include <array>

namespace {

// Turns bytes into padded text and back, three bytes to four characters of six bits each. Both
// directions rest on this one string: encoding indexes it, and decoding looks characters up in the
// reverse table built from it at compile time.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    // The mark for characters outside the alphabet is -1 because 0 is a real value, that of 'A'.
    for (auto& entry : table)
        entry = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}

constexpr auto kDecode = makeDecodeTable();

} // namespace

namespace Base64 {

std::string encode(const uint8_t* bytes, size_t length) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        uint32_t n = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(kAlphabet[(n >> 6) & 63]);
        out.push_back(kAlphabet[n & 63]);
    }
    // Zero, one or two bytes remain. The single byte 0x4D becomes 0x4D0000, whose top two six-bit
    // values are 19 and 16, giving "TQ==".
    size_t rest = length - i;
    if (rest == 1) {
        uint32_t n = uint32_t(bytes[i]) << 16;
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.append("==");
    } else if (rest == 2) {
        uint32_t n = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(kAlphabet[(n >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

std::string encode(const std::vector<uint8_t>& bytes) {
    return encode(bytes.data(), bytes.size());
}

std::string encode(std::string_view bytes) {
    return encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::optional<std::vector<uint8_t>> decode(std::string_view text) {
    // Empty text passes this check and decodes to an empty vector, not to nullopt.
    if (text.size() % 4 != 0)
        return std::nullopt;
    size_t padding = 0;
    // Counted from the end only, so "TQ=A" has padding 0 and its '=' is refused in the loop.
    if (!text.empty() && text.back() == '=')
        padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        uint32_t n = 0;
        for (size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            int value;
            if (c == '=') {
                // Padding is allowed only in the last group's final one or two places.
                if (!last || j < 4 - padding)
                    return std::nullopt;
                value = 0;
            } else {
                // The cast keeps bytes from 0x80 up from becoming negative indexes where char is
                // signed.
                value = kDecode[static_cast<uint8_t>(c)];
                if (value < 0)
                    return std::nullopt;
            }
            n = (n << 6) | static_cast<uint32_t>(value);
        }
        out.push_back(static_cast<uint8_t>(n >> 16));
        // Each '=' drops one byte of the last group: "TQ==" has padding 2 and yields only 0x4D.
        if (!last || padding < 2)
            out.push_back(static_cast<uint8_t>(n >> 8));
        if (!last || padding < 1)
            out.push_back(static_cast<uint8_t>(n));
    }
    return out;
}

} // namespace Base64
