// Hexadecimal colour parsing and the palette.
#include "Shared/UIColor+ATAdditions.h"

#include "foundation/Random.h"
#include "foundation/Utf16.h"

#include <algorithm>
#include <string_view>

namespace {

// Step 1 of both readers: white space and line breaks (Unicode's, U+3000 included) trimmed from both ends, upper
// case, as UTF-16 units so that lengths and positions count what the platform counts.
std::u16string trimUpper(const std::string& text) {
    // Only a to z are raised, so the readers below need to know just "0X" and A to F. "#ffd101"
    // becomes "#FFD101"; other letters keep their code and fail later in hexDigit.
    std::u16string s = Utf16::fromUtf8(Utf16::trimWhitespaceAndNewlines(text));
    for (auto& c : s)
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    return s;
}

// The comparison clamps its count to the text's length, so a text shorter than the prefix compares
// unequal instead of being read past its end.
bool startsWith(const std::u16string& s, std::u16string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Expects upper case, as trimUpper leaves it: 'D' gives 13, while 'd' gives -1 like any other
// character that is not a digit.
int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Reads hexadecimal digits from the start of `part`, stopping at the first other character (0 when none).
unsigned readHex(std::u16string_view part) {
    unsigned v = 0;
    for (char16_t c : part) {
        int d = hexDigit(c);
        if (d < 0)
            break;
        // "D1" gives 13, then 13 * 16 + 1 = 209; "1G" stops at 1. Callers pass two characters, so
        // the value stays within 255.
        v = v * 16 + unsigned(d);
    }
    return v;
}

// Divides in float and only then widens: 153 gives the float nearest to 0.6, which does not
// compare equal to the double 0.6.
double component(unsigned v) {
    return double(float(v) / 255.0f);
}

// The result is dereferenced unchecked, so a literal given here must have 3, 4, 6 or 8 characters
// after its prefix; with another length the optional is empty. Only 3 or 6 digits give alpha 1.
UIColor opaque(const char* hex) {
    return *UIColor_colorWithHexString(hex);
}

} // namespace

std::optional<UIColor> UIColor_colorWithHexString(const std::string& text) {
    std::u16string s = trimUpper(text);
    // At most one prefix goes: "#0XFFF" leaves "0XFFF", whose five characters match no case below.
    if (startsWith(s, u"#"))
        s.erase(0, 1);
    else if (startsWith(s, u"0X"))
        s.erase(0, 2);
    auto pair = [&](std::size_t at) { return component(readHex(std::u16string_view(s).substr(at, 2))); };
    // Doubles the digit, so "8" reads as "88", 136 over 255. The parentheses choose the
    // count-and-character constructor; braces would make a list of two characters.
    auto single = [&](std::size_t at) { return component(readHex(std::u16string(2, s[at]))); };
    switch (s.size()) {
        // "FFD101" gives 255, 209 and 1 over 255, about 1, 0.82 and 0.004.
        case 6:
            return UIColor::colorWithRed(pair(0), pair(2), pair(4), 1);
        case 8:
            return UIColor::colorWithRed(pair(0), pair(2), pair(4), pair(6));
        case 3:
            return UIColor::colorWithRed(single(0), single(1), single(2), 1);
        case 4:
            return UIColor::colorWithRed(single(0), single(1), single(2), single(3));
        default:
            return std::nullopt;
    }
}

// Takes no short forms, unlike the reader that returns an optional: "#FFF" gives the clear colour,
// whatever alpha is passed.
UIColor UIColor_colorWithHexString(const std::string& text, double alpha) {
    std::u16string s = trimUpper(text);
    if (s.size() <= 5)
        return UIColor::clearColor();
    // Both prefixes can go, but only in this order: "0X#FFD101" is read, while "#0XFFD101" keeps
    // eight characters and gives the clear colour.
    if (startsWith(s, u"0X"))
        s.erase(0, 2);
    if (startsWith(s, u"#"))
        s.erase(0, 1);
    if (s.size() != 6)
        return UIColor::clearColor();
    auto pair = [&](std::size_t at) { return double(float(readHex(std::u16string_view(s).substr(at, 2))) / 255.0f); };
    return UIColor::colorWithRed(pair(0), pair(2), pair(4), alpha);
}

UIColor UIColor_colorWithHex(std::uint32_t hex) {
    return UIColor_colorWithHex(hex, 1.0f);
}

// The top eight bits are masked away: 0x80FFD101 and 0xFFD101 give the same colour, and
// transparency comes from alpha alone.
UIColor UIColor_colorWithHex(std::uint32_t hex, float alpha) {
    return UIColor::colorWithRed(component((hex >> 16) & 0xFF), component((hex >> 8) & 0xFF), component(hex & 0xFF),
                                 alpha);
}

UIColor UIColor_colorWithColor(const UIColor& color, float alpha) {
    const bool grey = color.red() == color.green() && color.green() == color.blue();
    // Only opaque white takes this path; white at alpha 0.5 reaches the last return with 1 for
    // each component.
    if (grey && color.red() == 1 && color.alpha() == 1)
        return UIColor::colorWithWhite(1, alpha);
    if (grey && color.red() == 0 && color.alpha() == 1)
        return UIColor::colorWithWhite(0, alpha);
    // Other grey levels answer their level for each of red, green and blue.
    return UIColor::colorWithRed(color.red(), color.green(), color.blue(), alpha);
}

UIColor UIColor_randomColor() {
    auto c = [] { return component(Random::next() % 255); };
    // Declarators run left to right, so the first random number is always red. Calls written as
    // arguments would have no fixed order.
    double r = c(), g = c(), b = c();
    return UIColor::colorWithRed(r, g, b, 1);
}

UIColor UIColor_mainColor() {
    return opaque("FFD101");
}
// Equal to UIColor_chatBackgroundColor today but held separately, so changing one leaves the other
// as it is.
UIColor UIColor_commonBackgroundColor() {
    return opaque("F6F6F6");
}
UIColor UIColor_navBottomLineColor() {
    return opaque("E5E5E5");
}
UIColor UIColor_chatTopBackgroundColor() {
    return opaque("EDEDED");
}
UIColor UIColor_chatBackgroundColor() {
    return opaque("F6F6F6");
}
UIColor UIColor_tableViewSeparatorColor() {
    return opaque("E5E5E5");
}
UIColor UIColor_badgeBackgroundColor() {
    return opaque("EB4D3C");
}
UIColor UIColor_buttonNormalBackgroundColor() {
    return opaque("#FFC300");
}
// Repeats the literal of UIColor_buttonNormalBackgroundColor at half alpha, so a new button colour
// has to be entered in both.
UIColor UIColor_buttonHighlightedBackgroundColor() {
    return UIColor_colorWithHexString("#FFC300", 0.5);
}
UIColor UIColor_buttonGrayNormalBackgroundColor() {
    return opaque("F5F5F5");
}
UIColor UIColor_buttonGrayHighlightedBackgroundColor() {
    return opaque("F0F0F0");
}
UIColor UIColor_buttonDisableBackgroundColor() {
    return opaque("DEDEDE");
}
UIColor UIColor_redPointColor() {
    return opaque("FA5151");
}
UIColor UIColor_layerBorderColor() {
    return opaque("EEEEEE");
}
UIColor UIColor_textYellowColor() {
    return opaque("FFAA24");
}
UIColor UIColor_textDarkYellowColor() {
    return opaque("FF8A00");
}
UIColor UIColor_textBlackColor() {
    return opaque("141719");
}
UIColor UIColor_textLightBlackColor() {
    return opaque("333333");
}
UIColor UIColor_textDarkGrayColor() {
    return opaque("666666");
}
UIColor UIColor_textLightGrayColor() {
    return opaque("999999");
}
UIColor UIColor_textPlaceholderColor() {
    return opaque("B8B8B8");
}
UIColor UIColor_textRedColor() {
    return opaque("FF4343");
}
UIColor UIColor_textGreenColor() {
    return opaque("07C160");
}
UIColor UIColor_textOrangeColor() {
    return opaque("FF7800");
}
UIColor UIColor_textLinkColor() {
    return opaque("0066CC");
}
