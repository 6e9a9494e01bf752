/*
 * Shows the state of a video and turns taps and drags into delegate calls. State comes in through
 * the video... methods, which set the play flag, the total time, the slider and the labels. A drag
 * goes the other way: ATVideoSlider reports a fraction to the bar, which multiplies it by
 * totalTime_ and hands seconds to its own delegate. The total time has to be set by
 * videoReadyPlayWithTotalTime before time updates can move the slider, since a total of 0 holds it
 * at the left end.
 */
#include "MainMudule/MessageModule/Browser/ATVideoPlayMenuView.h"

#include "MainMudule/MessageModule/Browser/IDMenuBarActions.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/UIFont.h"
#include "uikit/views/UIViewAnimation.h"

#include <cmath>
#include <cstdio>

std::shared_ptr<ATVideoSlider> ATVideoSlider::create(CGRect frame) {
    auto view = std::make_shared<ATVideoSlider>(frame);
    view->slider_ = std::make_shared<UISlider>(view->bounds());
    auto& s = *view->slider_;
    s.minimumValue = 0;
    s.maximumValue = 1;
    s.setValue(0);
    s.minimumTrackTintColor = UIColor::whiteColor();
    s.maximumTrackTintColor = UIColor::grayColor();
    s.setThumbImage(UIImage::imageNamed("icon_asset_browser_menu_round"), UIControlStateNormal);
    s.setThumbImage(UIImage::imageNamed("icon_asset_browser_menu_round"), UIControlStateHighlighted);
    forwardToDelegate(s, view, UIControlEventTouchDown,
                      [](ATVideoSliderDelegate& d, UIControl&) { d.sliderValueDidBegin(); });
    // Passes on the control's own value between 0 and 1; value_ is not touched by a drag.
    forwardToDelegate(s, view, UIControlEventValueChanged, [](ATVideoSliderDelegate& d, UIControl& c) {
        d.sliderValueDidChanged(static_cast<UISlider&>(c).value());
    });
    forwardToDelegate(s, view, UIControlEventTouchUpInside,
                      [](ATVideoSliderDelegate& d, UIControl&) { d.sliderValueDidEnd(); });
    view->addSubview(view->slider_);
    return view;
}

void ATVideoSlider::setValue(double value) {
    value_ = value;
    // Any value but 0 is set with animation, while a reset to 0 jumps there directly.
    slider_->setValue(static_cast<float>(value), value != 0);
}

std::string ATVideoPlayMenuView::timeText(double seconds) {
    // NaN, infinity and negative times count as 0, because converting NaN or infinity to an
    // integer is undefined. Fractions are cut off: 59.9 shows as "00:59".
    const long long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
    char text[16];
    // Whole hours are dropped: 3725 s is 62 minutes and 5 seconds, shown as "02:05". Both fields
    // stay below 60, so the text fits the buffer.
    std::snprintf(text, sizeof text, "%02lld:%02lld", (whole / 60) % 60, whole % 60);
    return text;
}

std::shared_ptr<ATVideoPlayMenuView> ATVideoPlayMenuView::create() {
    auto bar = std::make_shared<ATVideoPlayMenuView>();
    bar->build();
    return bar;
}

void ATVideoPlayMenuView::build() {
    auto weak = weakSelf(this);
    auto self = strongSelf(this);
    auto button = [&](const char* image) {
        auto b = menuButton(image);
        addSubview(b);
        return b;
    };
    playBtn_ = button("icon_asset_browser_menu_pause");
    closeBtn_ = button("icon_asset_browser_menu_close");
    moreBtn_ = button("icon_asset_browser_menu_more");
    auto label = [&] {
        auto l = std::make_shared<UILabel>();
        l->setFont(UIFont::systemFontOfSize(14));
        l->setTextAlignment(NSTextAlignment::center);
        l->setTextColor(UIColor::whiteColor());
        l->setAdjustsFontSizeToFitWidth(true);
        l->setText("00:00");
        addSubview(l);
        return l;
    };
    currentTimeLabel_ = label();
    totalTimeLabel_ = label();
    slider_ = ATVideoSlider::create(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width - 195, 40));
    // The slider holds its delegate weakly, so the bar can own the slider and be its delegate
    // without a reference cycle.
    slider_->delegate = std::static_pointer_cast<ATVideoSliderDelegate>(self);
    addSubview(slider_);
    playBtn_->addTarget(
        self,
        [weak](UIControl&) {
            auto bar = weak.lock();
            if (!bar)
                return;
            // The flag and picture change before the delegate is told, so it receives the wanted
            // new state, not the old one. They change even when no delegate is set.
            bar->isPlayStatus_ = !bar->isPlayStatus_;
            bar->showPlayImage();
            if (auto d = bar->delegate.lock())
                d->playMenuDidClickPlayBtn(bar->isPlayStatus_);
        },
        UIControlEventTouchUpInside);
    forwardTapToDelegate(*closeBtn_, self, &ATVideoPlayMenuViewDelegate::playMenuDidClickCloseBtn);
    forwardTapToDelegate(*moreBtn_, self, &ATVideoPlayMenuViewDelegate::playMenuDidClickMoreBtn);
}

void ATVideoPlayMenuView::layoutSubviews() {
    const double W = bounds().size.width;
    playBtn_->setFrame(CGRectMake(10, 0, 50, 50));
    closeBtn_->setFrame(CGRectMake(10, 54, 50, 50));
    moreBtn_->setFrame(CGRectMake(W - 10 - 50, 54, 50, 50));
    currentTimeLabel_->setFrame(CGRectMake(62, 25 - 10, 55, 20));
    totalTimeLabel_->setFrame(CGRectMake(W - 19 - 55, 25 - 10, 55, 20));
    const double sliderX = 62 + 55 + 2;
    // At a width of 375 the slider runs from 119 to 299, that is 180 wide, the same as build()
    // gives it on such a screen. The lower limit of 0 prevents a negative width on bars narrower
    // than 195.
    slider_->setFrame(CGRectMake(sliderX, 5, std::max(0.0, W - 19 - 55 - 2 - sliderX), 40));
}

// The picture does not follow isPlayStatus_ by itself; code that changes the flag has to call this
// afterwards.
void ATVideoPlayMenuView::showPlayImage() {
    playBtn_->setImage(
        UIImage::imageNamed(isPlayStatus_ ? "icon_asset_browser_menu_play" : "icon_asset_browser_menu_pause"),
        UIControlStateNormal);
}

void ATVideoPlayMenuView::videoPreparing() {
    // With no total time, later time updates keep the slider at 0 until
    // videoReadyPlayWithTotalTime supplies a length.
    totalTime_ = 0;
    isPlayStatus_ = false;
    showPlayImage();
    slider_->setValue(0);
    slider_->setSliderEnabel(false);
    currentTimeLabel_->setText("00:00");
    totalTimeLabel_->setText("00:00");
}

void ATVideoPlayMenuView::videoReadyPlayWithTotalTime(double seconds) {
    // An unknown length, such as NaN or infinity, is stored as 0, so totalTime_ is 0 or a positive
    // finite number. The exact comparison with 0 in videoDidUpldateCurrentTime relies on that.
    totalTime_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    isPlayStatus_ = true;
    slider_->setSliderEnabel(true);
    showPlayImage();
    totalTimeLabel_->setText(timeText(totalTime_));
}

void ATVideoPlayMenuView::videoDidUpldateCurrentTime(double seconds) {
    if (totalTime_ == 0)
        slider_->setValue(0);
    else
        slider_->setValue(std::clamp(seconds / totalTime_, 0.0, 1.0));
    currentTimeLabel_->setText(timeText(seconds));
}

// For changes that come from the player: it updates the button without calling the delegate, so
// the report does not come back as a command.
void ATVideoPlayMenuView::videoStatusChanged(bool playing) {
    isPlayStatus_ = playing;
    showPlayImage();
}

void ATVideoPlayMenuView::sliderValueDidBegin() {
    if (auto d = delegate.lock())
        d->playMenuSliderValueDidBegin();
}

void ATVideoPlayMenuView::sliderValueDidChanged(double value) {
    // A value of 0.25 in a video of 120 s becomes 30 s. The elapsed-time label is left for the
    // next videoDidUpldateCurrentTime.
    if (auto d = delegate.lock())
        d->playMenuDidPlayToTime(totalTime_ * value);
}

void ATVideoPlayMenuView::sliderValueDidEnd() {
    if (auto d = delegate.lock())
        d->playMenuSliderValueDidEnd();
}
