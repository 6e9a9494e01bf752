// The face table and font construction.
#include "uikit/text/UIFont.h"

#include "uikit/text/TextEngine.h"

#include <array>

namespace {

// Builds fonts and answers questions about their metrics. System fonts turn a UIKit weight into a
// CSS weight and go straight to the CJK family, while named fonts come from a fixed table, so a
// name outside it yields nothing. The metrics are not stored in the font: each metric getter asks
// the current text engine again.
constexpr const char* kCjkFamily = "Noto Sans CJK SC";

struct FaceEntry {
    const char* name;
    const char* family;
    int weight;
};

// Every face the app names, and the installed family and weight that stand in for it.
constexpr std::array<FaceEntry, 10> kFaces{{
    {".SFUI-Regular", kCjkFamily, 400},
    {".SFUI-Bold", kCjkFamily, 700},
    {"Morvane-Regular", kCjkFamily, 400},
    {"Morvane-Blod-Bold", kCjkFamily, 700},
    {"Morvane-Light", kCjkFamily, 300},
    {"PingFangSC-Regular", kCjkFamily, 400},
    {"PingFangSC-Medium", kCjkFamily, 500},
    {"PingFangSC-Semibold", kCjkFamily, 600},
    {"PingFangSC-Light", kCjkFamily, 300},
    {"DINAlternate-Bold", "DejaVu Sans", 700},
}};

// The cut-offs lie between the named UIFontWeight constants, so each constant lands on its own CSS
// step: Medium, 0.23, passes 0.15 and stops below 0.27, giving 500. The tests run upwards and the
// first match decides, so their order matters.
int cssWeightFor(UIFontWeight w) {
    if (w <= -0.7)
        return 100;
    if (w <= -0.5)
        return 200;
    if (w <= -0.2)
        return 300;
    if (w < 0.15)
        return 400;
    if (w < 0.27)
        return 500;
    if (w < 0.35)
        return 600;
    if (w < 0.5)
        return 700;
    if (w < 0.6)
        return 800;
    return 900;
}

} // namespace

UIFont::UIFont(std::string name, std::string family, int cssWeight, double size)
    : fontName_(std::move(name)), family_(std::move(family)), cssWeight_(cssWeight), pointSize_(size) {}

UIFont UIFont::systemFontOfSize(double pointSize) {
    return systemFontOfSize(pointSize, UIFontWeightRegular);
}
UIFont UIFont::boldSystemFontOfSize(double pointSize) {
    return systemFontOfSize(pointSize, UIFontWeightBold);
}
UIFont UIFont::systemFontOfSize(double pointSize, UIFontWeight weight) {
    int css = cssWeightFor(weight);
    // The name tells only bold from regular: Semibold, 0.3, becomes 600 and keeps the regular
    // name, so at one size it differs from Regular by cssWeight alone, which operator== compares.
    return UIFont(css >= 700 ? ".SFUI-Bold" : ".SFUI-Regular", kCjkFamily, css, pointSize);
}

std::optional<UIFont> UIFont::fontWithName(const std::string& name, double pointSize) {
    for (const auto& f : kFaces) {
        if (name == f.name)
            return UIFont(f.name, f.family, f.weight, pointSize);
    }
    return std::nullopt;
}

UIFont UIFont::fontWithSize(double pointSize) const {
    UIFont f = *this;
    f.pointSize_ = pointSize;
    return f;
}

double UIFont::ascender() const {
    return TextEngine::current().metrics(*this).ascent;
}
double UIFont::descender() const {
    // Flips the sign of the engine's descent, which lineHeight() adds unflipped.
    return -TextEngine::current().metrics(*this).descent;
}
double UIFont::leading() const {
    return TextEngine::current().metrics(*this).leading;
}
double UIFont::lineHeight() const {
    auto m = TextEngine::current().metrics(*this);
    return m.ascent + m.descent + m.leading;
}
double UIFont::capHeight() const {
    return TextEngine::current().metrics(*this).capHeight;
}
