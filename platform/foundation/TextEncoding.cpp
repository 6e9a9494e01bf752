// Character sets over ICU.
#include "foundation/TextEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <utility>

namespace TextEncoding {

bool isKnown(const std::string& charsetName) {
    // An empty name is turned away before ICU sees it, since ICU gives an empty or missing name a
    // meaning of its own instead of an error.
    if (charsetName.empty())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    // Opening a converter is the test itself, so each call pays for a full open and close.
    UConverter* converter = ucnv_open(charsetName.c_str(), &status);
    if (U_FAILURE(status) || !converter)
        return false;
    ucnv_close(converter);
    return true;
}

std::string toUtf8(const std::vector<std::uint8_t>& bytes, const std::string& charsetName) {
    // ICU takes lengths as int32_t; longer input gives an empty string instead of a narrowed
    // length.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX))
        return {};
    // A name without a converter leaves the ICU string bogus and without text, so the result is
    // empty too, just as for empty input.
    icu::UnicodeString text(reinterpret_cast<const char*>(bytes.data()), static_cast<int32_t>(bytes.size()),
                            charsetName.c_str());
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::optional<std::u16string> toUtf16Strict(const char* bytes, std::size_t length, const std::string& charsetName) {
    // Half the int32_t range keeps length + 1 within what ICU's int32_t capacity can hold.
    if (length > static_cast<std::size_t>(INT32_MAX / 2))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(charsetName.c_str(), &status);
    if (U_FAILURE(status) || !converter)
        return std::nullopt;
    // ICU's default callback would put U+FFFD in place of bad input; STOP turns it into an error
    // in status. ICU calls do nothing once status holds a failure, so the single check after the
    // conversion covers this call too.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Every supported set takes at least one byte per UTF-16 unit, so the length is a bound (plus one for the NUL).
    std::u16string out(length + 1, u'\0');
    int32_t written = ucnv_toUChars(converter, out.data(), static_cast<int32_t>(out.size()), bytes,
                                    static_cast<int32_t>(length), &status);
    ucnv_close(converter);
    // A result that fills the buffer without room for the NUL is only a warning in ICU, hence the
    // separate test against length.
    if (U_FAILURE(status) || written < 0 || static_cast<std::size_t>(written) > length)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::vector<std::uint8_t>> toUtf16LittleEndianWithBomStrict(const char* bytes, std::size_t length,
                                                                          const std::string& charsetName) {
    // This limit also keeps the int indexes of the swap loop in range: with the largest length,
    // the last index is 3 + 2 * 1073741822, exactly INT32_MAX.
    if (length > static_cast<std::size_t>(INT32_MAX / 2))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(charsetName.c_str(), &status);
    if (U_FAILURE(status) || !converter)
        return std::nullopt;
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Room for the mark, one unit per input byte (the bound of every supported set) and the terminating NUL.
    std::vector<std::uint8_t> out(2 + 2 * (length + 1));
    out[0] = 0xFF;
    out[1] = 0xFE;
    // The mark takes two bytes, so the units start at an even offset and stay aligned for UChar.
    // ICU writes them in the machine's own byte order.
    auto* units = reinterpret_cast<UChar*>(out.data() + 2);
    int32_t written =
        ucnv_toUChars(converter, units, static_cast<int32_t>(length + 1), bytes, static_cast<int32_t>(length), &status);
    ucnv_close(converter);
    if (U_FAILURE(status) || written < 0 || static_cast<std::size_t>(written) > length)
        return std::nullopt;
    if constexpr (std::endian::native == std::endian::big) {
        for (int32_t i = 0; i < written; ++i)
            std::swap(out[2 + 2 * i], out[3 + 2 * i]);
    }
    // Drops the NUL and unused room: the three GBK bytes of "A" and one two-byte character get a
    // 10-byte buffer, give 2 units and end as 6 bytes.
    out.resize(2 + 2 * static_cast<std::size_t>(written));
    return out;
}

std::vector<std::uint8_t> fromUtf8(const std::string& utf8, const std::string& charsetName) {
    if (!isKnown(charsetName) || utf8.size() > static_cast<std::size_t>(INT32_MAX / 4))
        return {};
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    // With no target, extract only counts the bytes needed; the second call converts. The extra
    // byte leaves room for ICU's NUL and is cut off by the resize, so "é" in iso-8859-1 needs 1,
    // gets 2 and returns 1.
    int32_t needed = text.extract(0, text.length(), nullptr, 0, charsetName.c_str());
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(needed, 0)) + 1);
    int32_t written = text.extract(0, text.length(), reinterpret_cast<char*>(out.data()),
                                   static_cast<uint32_t>(out.size()), charsetName.c_str());
    out.resize(static_cast<std::size_t>(std::max(written, 0)));
    return out;
}

std::vector<std::uint8_t> utf16LittleEndianWithBom(const std::u16string& text) {
    std::vector<std::uint8_t> out(2 + text.size() * 2);
    out[0] = 0xFF;
    out[1] = 0xFE;
    std::uint8_t* p = out.data() + 2;
    // Shifts give the low byte first on any machine, so U+20AC becomes AC 20. Surrogates pass
    // through unchecked, and empty text yields the mark alone.
    for (char16_t unit : text) {
        *p++ = static_cast<std::uint8_t>(unit & 0xFF);
        *p++ = static_cast<std::uint8_t>(unit >> 8);
    }
    return out;
}

} // namespace TextEncoding
