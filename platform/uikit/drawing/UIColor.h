// A colour: red, green, blue and alpha from 0 to 1, in device RGB or as a grey level (the two spaces the app makes).
// Value type, usable from any thread. A missing colour is std::optional<UIColor> without a value.
#pragma once

#include <string>

class UIColor {
public:
    enum class Space { rgb, gray };

    UIColor() = default;
    static UIColor colorWithRed(double red, double green, double blue, double alpha);
    static UIColor colorWithWhite(double white, double alpha);

    static UIColor clearColor() { return colorWithWhite(0, 0); }
    static UIColor blackColor() { return colorWithWhite(0, 1); }
    static UIColor whiteColor() { return colorWithWhite(1, 1); }
    static UIColor darkGrayColor() { return colorWithWhite(1.0 / 3, 1); }
    static UIColor lightGrayColor() { return colorWithWhite(2.0 / 3, 1); }
    static UIColor grayColor() { return colorWithWhite(0.5, 1); }
    static UIColor redColor() { return colorWithRed(1, 0, 0, 1); }
    static UIColor greenColor() { return colorWithRed(0, 1, 0, 1); }
    static UIColor blueColor() { return colorWithRed(0, 0, 1, 1); }
    static UIColor yellowColor() { return colorWithRed(1, 1, 0, 1); }
    static UIColor orangeColor() { return colorWithRed(1, 0.5, 0, 1); }
    static UIColor purpleColor() { return colorWithRed(0.5, 0, 0.5, 1); }
    static UIColor brownColor() { return colorWithRed(0.6, 0.4, 0.2, 1); }
    static UIColor cyanColor() { return colorWithRed(0, 1, 1, 1); }
    static UIColor magentaColor() { return colorWithRed(1, 0, 1, 1); }

    // The same colour with another alpha (the colour space is kept).
    UIColor colorWithAlphaComponent(double alpha) const;

    Space space() const { return space_; }
    double red() const { return r_; }
    double green() const { return g_; }
    double blue() const { return b_; }
    double alpha() const { return a_; }
    // The grey level; for an RGB colour, the mean of the three components.
    double white() const { return space_ == Space::gray ? r_ : (r_ + g_ + b_) / 3; }
    // Fills the components and returns true; a grey colour answers with its level in all three.
    bool getRed(double* red, double* green, double* blue, double* alpha) const;
    bool getWhite(double* white, double* alpha) const;

    // Equal components within 1/1000, whatever the space (colours go through float arithmetic on the way).
    bool operator==(const UIColor& other) const;
    // "UIColor(r g b a)" with 3 decimals, for test messages.
    std::string description() const;

private:
    Space space_ = Space::rgb;
    double r_ = 0, g_ = 0, b_ = 0, a_ = 0;
};
