// The app's colours: hexadecimal colour texts and numbers, and the palette every screen uses instead of literal
// values. Class-level additions to the colour class, as free functions named UIColor_<operation>. Each palette
// colour is built anew on every call. Any thread.
#pragma once

#include "uikit/drawing/UIColor.h"

#include <cstdint>
#include <optional>
#include <string>

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (also without "#", or with "0X"), any case. White space and line breaks
// around the text are trimmed (Unicode's, U+3000 included), and the length is counted in UTF-16 units: nothing for
// any other length. A part that is not hexadecimal reads up to its first bad character (0 if first).
std::optional<UIColor> UIColor_colorWithHexString(const std::string& text);
// Six hexadecimal digits (after an optional "0X" and then "#") with the given alpha; the clear colour otherwise.
UIColor UIColor_colorWithHexString(const std::string& text, double alpha);
UIColor UIColor_colorWithHex(std::uint32_t hex);
UIColor UIColor_colorWithHex(std::uint32_t hex, float alpha);
// The same colour with a new alpha: white and black become grey levels 1 and 0, others keep red, green, blue.
UIColor UIColor_colorWithColor(const UIColor& color, float alpha);
// Red, green and blue each a whole number 0-254 (a random value modulo 255) over 255; opaque.
UIColor UIColor_randomColor();

UIColor UIColor_mainColor();
UIColor UIColor_commonBackgroundColor();
UIColor UIColor_navBottomLineColor();
UIColor UIColor_chatTopBackgroundColor();
UIColor UIColor_chatBackgroundColor();
UIColor UIColor_tableViewSeparatorColor();
UIColor UIColor_badgeBackgroundColor();
UIColor UIColor_buttonNormalBackgroundColor();
UIColor UIColor_buttonHighlightedBackgroundColor();
UIColor UIColor_buttonGrayNormalBackgroundColor();
UIColor UIColor_buttonGrayHighlightedBackgroundColor();
UIColor UIColor_buttonDisableBackgroundColor();
UIColor UIColor_redPointColor();
UIColor UIColor_layerBorderColor();
UIColor UIColor_textYellowColor();
UIColor UIColor_textDarkYellowColor();
UIColor UIColor_textBlackColor();
UIColor UIColor_textLightBlackColor();
UIColor UIColor_textDarkGrayColor();
UIColor UIColor_textLightGrayColor();
UIColor UIColor_textPlaceholderColor();
UIColor UIColor_textRedColor();
UIColor UIColor_textGreenColor();
UIColor UIColor_textOrangeColor();
UIColor UIColor_textLinkColor();
