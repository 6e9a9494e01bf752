// VerifyRegexTool: checks of a person's Chinese name and an 18-character resident ID-card number.
//
// Class-level operations only, any thread, no state. Every check answers false on bad input (no text, ill-formed
// UTF-8, the wrong length or characters) and never fails otherwise. Lengths are counted in UTF-16 code units. The
// field forms take any pointer-like field with `text()`; a null field has no text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class VerifyRegexTool {
public:
    // True when nothing is left after every blank (U+0020 only) is removed.
    static bool checkEmptyString(std::string_view text);
    // 2 to 8 Chinese characters (U+4E00 to U+9FA5), or two runs of them joined by exactly one of "●", "•", "▪",
    // "·", "." within 2 to 15 units. The anchored pattern is searched once, so one line break at the very end is
    // accepted (and counts toward the length), as the platform's check does.
    static bool isVaildRealName(std::string_view text);
    // 18 characters: area code, birth date (a real date), sequence number and the ISO 7064 MOD 11-2 check
    // character ("X" in upper case only).
    static bool isVaildIDCardNo(std::string_view text);

    template <class Field>
    static bool checkEmpty(const Field& field) {
        const auto text = textOf(field);
        return !text || checkEmptyString(*text);
    }
    template <class Field>
    static bool checkRealName(const Field& field) {
        const auto text = textOf(field);
        return text && isVaildRealName(*text);
    }
    template <class Field>
    static bool checkIDCardNum(const Field& field) {
        const auto text = textOf(field);
        return text && isVaildIDCardNo(*text);
    }

private:
    template <class Field>
    static std::optional<std::string> textOf(const Field& field) {
        if (!field)
            return std::nullopt;
        return std::optional<std::string>(field->text());
    }
};
