// The device screen: its size in points, its scale and the safe-area insets of a full-screen window.
// One process-wide screen, main thread only. Tests change it through ScopedScreen so that it is always restored.
#pragma once

#include "uikit/drawing/CGGeometry.h"

struct ScreenProfile {
    CGSize size{375, 812};
    double scale = 3;
    UIEdgeInsets safeAreaInsets{44, 0, 34, 0};
    double brightness = 0.5;

    // The common phone sizes: 320 x 568 @2x, 375 x 667 @2x and 414 x 736 @3x without a home indicator;
    // 375 x 812 @3x and 414 x 896 @3x with one.
    static ScreenProfile phone(double width, bool homeIndicator);
};

class UIScreen {
public:
    static UIScreen& mainScreen();

    CGRect bounds() const { return {{0, 0}, profile_.size}; }
    double scale() const { return profile_.scale; }
    // The insets a full-screen window reports; the view layer hands them down to the views that overlap them.
    UIEdgeInsets safeAreaInsets() const { return profile_.safeAreaInsets; }
    double brightness() const { return profile_.brightness; }
    void setBrightness(double value);

    const ScreenProfile& profile() const { return profile_; }
    void setProfile(const ScreenProfile& p) { profile_ = p; }

private:
    ScreenProfile profile_;
};

// Installs a screen profile for a scope and puts the previous one back.
class ScopedScreen {
public:
    explicit ScopedScreen(const ScreenProfile& p) : saved_(UIScreen::mainScreen().profile()) {
        UIScreen::mainScreen().setProfile(p);
    }
    ~ScopedScreen() { UIScreen::mainScreen().setProfile(saved_); }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

private:
    ScreenProfile saved_;
};
