// VerifyRegexToolFuzz: the name and ID-card checks over arbitrary text typed into the verification form.
//
// Properties: the checks never crash; an accepted ID-card number is 18 ASCII characters, digits with an optional
// upper-case "X" last; an accepted name is well-formed UTF-8; the blank check is true exactly for blanks only.
#include "FuzzCheck.h"
#include "Shared/VerifyRegexTool.h"
#include "foundation/Utf16.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const bool blank = text.find_first_not_of(' ') == std::string_view::npos;
    FUZZ_CHECK(VerifyRegexTool::checkEmptyString(text) == blank);

    if (VerifyRegexTool::isVaildRealName(text)) {
        FUZZ_CHECK(Utf16::isValidUtf8(text));
        const size_t units = Utf16::length(text);
        FUZZ_CHECK(units >= 2 && units <= 15);
    }

    if (VerifyRegexTool::isVaildIDCardNo(text)) {
        FUZZ_CHECK(text.size() == 18);
        for (size_t i = 0; i < 17; ++i)
            FUZZ_CHECK(text[i] >= '0' && text[i] <= '9');
        FUZZ_CHECK((text[17] >= '0' && text[17] <= '9') || text[17] == 'X');
    }
    return 0;
}
