// ATCalculateHelper: the short text of a number, and the size a text takes in a font within a limit.
//
// Class-level. formatFloat runs on any thread; the size measures use the current text engine and run on the main
// thread, like all text layout.
#pragma once

#include <string>
#include <string_view>

#include "uikit/drawing/CGGeometry.h"
#include "uikit/text/UIFont.h"

class ATCalculateHelper {
public:
    // "3" for a whole number, "2.5" when one decimal is exact, else two decimals ("1.23"); the tests are done in
    // single precision, the printing from the double-precision widening.
    static std::string formatFloat(float value);

    // The unrounded bounding size of the text in the system font of `fontSize` points, laid out within `size`
    // (line-fragment origin, font leading).
    static CGSize calculateTextSize(std::string_view text, CGSize size, double fontSize);
    // The same in `font`.
    static CGSize calculateTextSize(std::string_view text, CGSize size, const UIFont& font);
};
