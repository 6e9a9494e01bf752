// The shaping key of attributed text: its UTF-16 code units, then per run the attributes that change shaping.
#include "uikit/text/TextMeasureCache.h"

#include "uikit/text/NSAttributedString.h"

#include <cstring>

namespace {

template <class T>
void append(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

void appendText(std::string& key, const std::string& text) {
    append(key, text.size());
    key += text;
}

} // namespace

std::string textMeasureKey(const NSAttributedString& text) {
    const std::u16string& units = text.utf16();
    std::string key;
    key.reserve(units.size() * 2 + text.runs().size() * 48 + 8);
    append(key, units.size());
    key.append(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t));
    for (const auto& run : text.runs()) {
        const NSAttributes& a = run.attributes;
        append(key, run.range.location);
        append(key, run.range.length);
        if (a.font) {
            key += 'f';
            appendText(key, a.font->familyName());
            append(key, a.font->cssWeight());
            append(key, a.font->pointSize());
        }
        if (a.kern) {
            key += 'k';
            append(key, *a.kern);
        }
        if (a.baselineOffset) {
            key += 'b';
            append(key, *a.baselineOffset);
        }
        if (a.attachment) {
            // The engine sizes an attachment from the run's line height; its bounds are all the shaping sees.
            const double lineHeight = (a.font ? *a.font : UIFont::systemFontOfSize(12)).lineHeight();
            const CGRect b = a.attachment->boundsForLineHeight(lineHeight, {}, run.range.location);
            key += 'a';
            append(key, b.origin.y);
            append(key, b.size.width);
            append(key, b.size.height);
        }
        key += ';';
    }
    return key;
}
