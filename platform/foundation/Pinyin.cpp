// Han-Latin, then tone marks stripped and ü turned into v, in one compound ICU transliterator.
#include "foundation/Pinyin.h"

#include <unicode/translit.h>
#include <unicode/uscript.h>

#include <memory>
#include <mutex>

#include "foundation/Utf16.h"

namespace {

struct Converter {
    std::mutex lock;
    std::unique_ptr<icu::Transliterator> transliterator; // null when ICU's data lacks Han-Latin

    Converter() {
        // NFD splits ǚ into u, U+0308 and the tone mark, so "u" + U+0308 becomes "v" before the marks go.
        static const char16_t kRules[] =
            u"::Han-Latin; ::NFD; u\\u0308 > v; U\\u0308 > V; ::[:Nonspacing Mark:] Remove; ::NFC; ::Lower;";
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError;
        transliterator.reset(icu::Transliterator::createFromRules("QuilloryPinyin", icu::UnicodeString(kRules),
                                                                  UTRANS_FORWARD, parseError, status));
        if (U_FAILURE(status))
            transliterator.reset();
    }

    // Pinyin of a run of Han characters, syllables separated by single blanks as ICU writes them.
    std::string transliterate(const std::u16string& run) {
        icu::UnicodeString text(run.data(), static_cast<int32_t>(run.size()));
        {
            std::lock_guard guard(lock);
            if (transliterator)
                transliterator->transliterate(text);
        }
        return Utf16::toUtf8(std::u16string_view(text.getBuffer(), static_cast<std::size_t>(text.length())));
    }
};

Converter& converter() {
    static Converter shared;
    return shared;
}

bool isHan(char32_t c) {
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(static_cast<UChar32>(c), &status) == USCRIPT_HAN && U_SUCCESS(status);
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

// ICU's blanks between syllables become the separator; the run held no blank of its own.
void appendRun(std::string& out, const std::u16string& run, std::string_view separator) {
    for (const char c : converter().transliterate(run)) {
        if (c == ' ') {
            out += separator;
        } else {
            out += c;
        }
    }
}

} // namespace

std::string Pinyin::convert(std::string_view text, std::string_view separator) {
    std::string out;
    out.reserve(text.size() * 2);
    std::u16string run;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = Utf16::decodeNext(text, i);
        if (isHan(c)) {
            appendUtf16(run, c);
            continue;
        }
        if (!run.empty()) {
            appendRun(out, run, separator);
            run.clear();
        }
        Utf16::appendUtf8(out, c);
    }
    if (!run.empty())
        appendRun(out, run, separator);
    return out;
}

std::optional<std::string> Pinyin::reading(char32_t c) {
    if (!isHan(c))
        return std::nullopt;
    std::u16string one;
    appendUtf16(one, c);
    std::string result = converter().transliterate(one);
    if (result.empty())
        return std::nullopt;
    for (const char ch : result) {
        if (ch < 'a' || ch > 'z')
            return std::nullopt; // left unread, or not plain pinyin
    }
    return result;
}
