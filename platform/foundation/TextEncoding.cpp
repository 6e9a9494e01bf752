// Character sets over ICU.
#include "foundation/TextEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <climits>

namespace TextEncoding {

bool isKnown(const std::string& charsetName) {
    if (charsetName.empty())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(charsetName.c_str(), &status);
    if (U_FAILURE(status) || !converter)
        return false;
    ucnv_close(converter);
    return true;
}

std::string toUtf8(const std::vector<std::uint8_t>& bytes, const std::string& charsetName) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX))
        return {};
    icu::UnicodeString text(reinterpret_cast<const char*>(bytes.data()), static_cast<int32_t>(bytes.size()),
                            charsetName.c_str());
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace TextEncoding
