// Number text by the remainder tests, and text sizes through NSAttributedString's bounding rectangle.
#include "Shared/ATCalculateHelper.h"

#include <cmath>
#include <cstdio>

#include "foundation/Utf16.h"
#include "uikit/text/NSAttributedString.h"

// Picks how many decimals a number needs, and measures text by wrapping it in an attributed
// string; the point-size overload builds a system font and defers to the other.
std::string ATCalculateHelper::formatFloat(float value) {
    const char* format = "%.2f";
    if (std::fmod(value, 1.0f) == 0.0f) {
        format = "%.0f";
    } else if (std::fmod(value * 10.0f, 1.0f) == 0.0f) {
        // 2.5 times 10 leaves no remainder and stops here, while 1.23 times 10 leaves about 0.3
        // and keeps two decimals.
        format = "%.1f";
    }
    char out[64];
    std::snprintf(out, sizeof out, format, static_cast<double>(value));
    return out;
}

CGSize ATCalculateHelper::calculateTextSize(std::string_view text, CGSize size, double fontSize) {
    return calculateTextSize(text, size, UIFont::systemFontOfSize(fontSize));
}

CGSize ATCalculateHelper::calculateTextSize(std::string_view text, CGSize size, const UIFont& font) {
    NSAttributes attributes;
    attributes.font = font;
    const NSAttributedString string(Utf16::sanitize(text), attributes);
    return string.boundingRectWithSize(size, NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading)
        .size;
}
