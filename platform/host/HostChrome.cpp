// The status bar, home indicator and keyboard panel of the desktop host.
#include "host/HostChrome.h"

#include "foundation/Clock.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIKeyboard.h"

#include <ctime>

namespace {
// Height in points of the bar on screens with a smaller top inset or none; a taller bar also moves
// its content down.
constexpr double kStatusBarMinimum = 20;
const UIColor kKeyboardColour = UIColor::colorWithRed(0.82, 0.83, 0.85, 1);
} // namespace

HostChrome::HostChrome(CGSize screen) {
    root_ = UIView::create(CGRectMake(0, 0, screen.width, screen.height));
    // Touches must reach the app beneath, as this view covers the whole screen.
    root_->setUserInteractionEnabled(false);
    const UIEdgeInsets insets = UIScreen::mainScreen().safeAreaInsets();
    const double barHeight = std::max(kStatusBarMinimum, insets.top);

    statusBar_ = UIView::create(CGRectMake(0, 0, screen.width, barHeight));
    root_->addSubview(statusBar_);
    // In a tall bar the 20-point row ends 10 points above the bar's lower edge: a top inset of 47
    // gives rowY 17. At the minimum height the row fills the bar from 0.
    const double rowY = barHeight > kStatusBarMinimum ? barHeight - 30 : 0;
    time_ = std::make_shared<UILabel>(CGRectMake(16, rowY, 70, 20));
    time_->setFont(UIFont::boldSystemFontOfSize(15));
    time_->setTextAlignment(NSTextAlignment::center);
    statusBar_->addSubview(time_);
    for (int i = 0; i < 4; ++i) {
        // The bars grow from 4 to 11.5 points in steps of 2.5; subtracting h from the top puts all
        // their feet on the same line, rowY + 15.
        const double h = 4 + 2.5 * i;
        signal_[i] = UIView::create(CGRectMake(screen.width - 78 + 5 * i, rowY + 15 - h, 3, h));
        signal_[i]->layer().setCornerRadius(1);
        statusBar_->addSubview(signal_[i]);
    }
    battery_ = UIView::create(CGRectMake(screen.width - 44, rowY + 4, 24, 12));
    battery_->layer().setCornerRadius(3);
    battery_->layer().setBorderWidth(1);
    statusBar_->addSubview(battery_);
    // A fixed picture, not a reading: 16 of the 20 points inside the outline, and update() changes
    // only its colour.
    batteryLevel_ = UIView::create(CGRectMake(2, 2, 16, 8));
    batteryLevel_->layer().setCornerRadius(1.5);
    battery_->addSubview(batteryLevel_);

    keyboard_ = UIView::create(UIKeyboard::shared().frame());
    keyboard_->setBackgroundColor(kKeyboardColour);
    keyboard_->setHidden(true);
    root_->addSubview(keyboard_);
    // Without a bottom inset homeIndicator_ stays null, so later uses must test it.
    if (insets.bottom > 0) { // above the keyboard, as on the phone
        homeIndicator_ = UIView::create(CGRectMake((screen.width - 134) / 2, screen.height - 13, 134, 5));
        homeIndicator_->layer().setCornerRadius(2.5);
        homeIndicator_->setBackgroundColor(UIColor::blackColor());
        root_->addSubview(homeIndicator_);
    }

    light_ = true; // forces the first colouring below
    // Must come last, because update() uses the views built above.
    update(currentTimeText());
}

std::string HostChrome::currentTimeText() {
    const std::time_t now = static_cast<std::time_t>(Clock::wallTimeNow());
    std::tm local{};
    localtime_r(&now, &local);
    // 24-hour clock with only the minutes padded, so five past nine reads 9:05 and midnight 0:00.
    return std::to_string(local.tm_hour) + ":" + (local.tm_min < 10 ? "0" : "") + std::to_string(local.tm_min);
}

void HostChrome::update(const std::string& hhmm) {
    UIApplication& app = UIApplication::sharedApplication();
    statusBar_->setHidden(app.isStatusBarHidden());
    const bool light = app.statusBarStyle() == UIStatusBarStyle::lightContent;
    // Colours, text and frame are set only when they differ, so a repeated call with nothing new
    // leaves them untouched.
    if (light != light_) {
        light_ = light;
        const UIColor ink = light ? UIColor::whiteColor() : UIColor::blackColor();
        time_->setTextColor(ink);
        for (auto& bar : signal_)
            bar->setBackgroundColor(ink);
        battery_->layer().setBorderColor(ink.colorWithAlphaComponent(0.5));
        batteryLevel_->setBackgroundColor(ink);
        if (homeIndicator_)
            homeIndicator_->setBackgroundColor(ink);
    }
    if (time_->text() != hhmm)
        time_->setText(hhmm);

    UIKeyboard& keyboard = UIKeyboard::shared();
    keyboard_->setHidden(!keyboard.isVisible());
    // While hidden, the panel keeps its last frame; it takes the model's current one when the
    // keyboard is visible again.
    if (keyboard.isVisible() && keyboard_->frame() != keyboard.frame())
        keyboard_->setFrame(keyboard.frame());
}
