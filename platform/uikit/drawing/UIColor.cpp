// Colour construction and comparison.
#include "uikit/drawing/UIColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// NaN needs its own case because std::clamp would pass it through. Otherwise 1.4 becomes 1 and
// -0.2 becomes 0.
double clamp01(double v) {
    return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
}
} // namespace

UIColor UIColor::colorWithRed(double red, double green, double blue, double alpha) {
    UIColor c;
    c.space_ = Space::rgb;
    c.r_ = clamp01(red);
    c.g_ = clamp01(green);
    c.b_ = clamp01(blue);
    c.a_ = clamp01(alpha);
    return c;
}

UIColor UIColor::colorWithWhite(double white, double alpha) {
    UIColor c;
    c.space_ = Space::gray;
    c.r_ = c.g_ = c.b_ = clamp01(white);
    c.a_ = clamp01(alpha);
    return c;
}

// Replaces the alpha rather than scaling it; a caller that wants to fade a colour multiplies by
// its current alpha first, as the shadow drawing does.
UIColor UIColor::colorWithAlphaComponent(double alpha) const {
    UIColor c = *this;
    c.a_ = clamp01(alpha);
    return c;
}

// Null pointers are skipped. A gray colour gives its white value for all three components, so this
// succeeds in either space.
bool UIColor::getRed(double* red, double* green, double* blue, double* alpha) const {
    if (red)
        *red = r_;
    if (green)
        *green = g_;
    if (blue)
        *blue = b_;
    if (alpha)
        *alpha = a_;
    return true;
}

bool UIColor::getWhite(double* w, double* alpha) const {
    if (w)
        *w = white();
    if (alpha)
        *alpha = a_;
    return true;
}

bool UIColor::operator==(const UIColor& o) const {
    // The tolerance is below one 8-bit step (about 0.0039), so neighbouring byte values stay
    // different. The colour space is not compared: white 0.5 equals an rgb of three 0.5s.
    auto near = [](double x, double y) { return std::fabs(x - y) < 1e-3; };
    return near(r_, o.r_) && near(g_, o.g_) && near(b_, o.b_) && near(a_, o.a_);
}

std::string UIColor::description() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "UIColor(%s %.3f %.3f %.3f %.3f)", space_ == Space::gray ? "gray" : "rgb", r_, g_,
                  b_, a_);
    return buf;
}
