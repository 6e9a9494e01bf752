// Case folding over ICU's UnicodeString::foldCase (default folding, full mappings).
#include "foundation/CaseFolding.h"

#include <unicode/unistr.h>

namespace {

// Both public functions fold through this helper, so text and key are compared in the same form,
// as ICU's UTF-16 strings.
icu::UnicodeString foldedUnicode(std::string_view text) {
    auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    s.foldCase();
    return s;
}

} // namespace

std::string CaseFolding::folded(std::string_view text) {
    std::string out;
    foldedUnicode(text).toUTF8String(out);
    return out;
}

bool CaseFolding::contains(std::string_view text, std::string_view key) {
    if (key.empty())
        return false;
    // A match at the very start gives 0; only -1 means not found.
    return foldedUnicode(text).indexOf(foldedUnicode(key)) >= 0;
}
