// A font: a face name, a point size and the installed family and weight that render it. Value type, any thread.
// Every face name maps to an installed family through one table (docs/uikit.md, "Fonts"); a name the table lacks
// gives no font, as a missing face does on the device. Metrics come from the current text engine.
#pragma once

#include <optional>
#include <string>

using UIFontWeight = double;
constexpr UIFontWeight UIFontWeightUltraLight = -0.8;
constexpr UIFontWeight UIFontWeightThin = -0.6;
constexpr UIFontWeight UIFontWeightLight = -0.4;
constexpr UIFontWeight UIFontWeightRegular = 0;
constexpr UIFontWeight UIFontWeightMedium = 0.23;
constexpr UIFontWeight UIFontWeightSemibold = 0.3;
constexpr UIFontWeight UIFontWeightBold = 0.4;
constexpr UIFontWeight UIFontWeightHeavy = 0.56;
constexpr UIFontWeight UIFontWeightBlack = 0.62;

class UIFont {
public:
    UIFont() : UIFont(systemFontOfSize(17)) {}
    static UIFont systemFontOfSize(double pointSize);
    static UIFont boldSystemFontOfSize(double pointSize);
    static UIFont systemFontOfSize(double pointSize, UIFontWeight weight);
    // The face of that name, or nothing when the name is not one of the installed faces.
    static std::optional<UIFont> fontWithName(const std::string& name, double pointSize);

    UIFont fontWithSize(double pointSize) const;

    const std::string& fontName() const { return fontName_; }
    // The installed family that draws this face ("Noto Sans CJK SC").
    const std::string& familyName() const { return family_; }
    double pointSize() const { return pointSize_; }
    // CSS-style weight 100-900 handed to fontconfig.
    int cssWeight() const { return cssWeight_; }

    double ascender() const;
    // Negative, as on the device.
    double descender() const;
    double leading() const;
    double lineHeight() const;
    double capHeight() const;

    bool operator==(const UIFont& o) const {
        return fontName_ == o.fontName_ && pointSize_ == o.pointSize_ && cssWeight_ == o.cssWeight_;
    }

private:
    UIFont(std::string name, std::string family, int cssWeight, double size);
    std::string fontName_;
    std::string family_;
    int cssWeight_ = 400;
    double pointSize_ = 17;
};
