// The volume indicator.
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayVolumeView.h"

#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<ATVideoPlayVolumeView> ATVideoPlayVolumeView::create(CGRect frame) {
    auto view = std::make_shared<ATVideoPlayVolumeView>(frame);
    // Makes the subviews that layout and updateVolumeView use unchecked; they do not exist after
    // the constructor alone.
    view->commonInit();
    return view;
}

void ATVideoPlayVolumeView::commonInit() {
    iconView_ = UIImageView::create(UIImage::imageNamed("icon_videoPlay_volum_horn"));
    addSubview(iconView_);
    progressView_ = std::make_shared<UIProgressView>();
    progressView_->trackTintColor = UIColor::colorWithWhite(1, 0.4);
    progressView_->progressTintColor = UIColor::whiteColor();
    progressView_->setClipsToBounds(true);
    progressView_->layer().setBorderWidth(0.5);
    progressView_->layer().setBorderColor(UIColor::clearColor());
    progressView_->layer().setCornerRadius(1);
    addSubview(progressView_);
    progressAvatorView_ = std::make_shared<UIView>();
    progressAvatorView_->setBackgroundColor(UIColor::whiteColor());
    progressAvatorView_->layer().setCornerRadius(4);
    progressAvatorView_->setClipsToBounds(true);
    progressAvatorView_->layer().setBorderColor(UIColor::clearColor());
    addSubview(progressAvatorView_);
}

void ATVideoPlayVolumeView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    iconView_->setFrame(CGRectMake((size.width - 15) / 2, size.height - 15, 15, 15));
    // The bar is laid out lying (163 x 2) and turned a quarter back, so that it stands and fills upward.
    progressView_->setTransform(CGAffineTransformIdentity);
    progressView_->setBounds(CGRectMake(0, 0, 163, 2));
    // For a height of 190 the centre is at 81, so the standing bar reaches from -0.5 to 162.5 and
    // ends above the icon, whose top is at 175.
    progressView_->setCenter(CGPointMake(size.width / 2, size.height / 2 - 14));
    progressView_->setTransform(CGAffineTransformMakeRotation(-M_PI / 2));
    // The 8 high knob plus its travel of 155 makes 163, the bar's length, so the knob stays
    // alongside the bar at both ends.
    progressAvatorView_->setFrame(CGRectMake((size.width - 8) / 2, knobTop_, 8, 8));
}

void ATVideoPlayVolumeView::updateVolumeView(double v) {
    v = std::clamp(v, 0.0, 1.0);
    RunLoop::main().cancelPerforms(this);
    // A finished hide leaves the alpha at 0 and the view hidden, so both have to be undone before
    // the new level can be seen.
    setAlpha(1);
    setHidden(false);
    iconView_->setImage(UIImage::imageNamed(v > 0 ? "icon_videoPlay_volum_horn" : "icon_videoPlay_volum_horn_silent"));
    std::weak_ptr<ATVideoPlayVolumeView> weak = strongSelf(this);
    UIView::animateWithDuration(
        0.25,
        [weak, v] {
            if (auto self = weak.lock()) {
                self->progressView_->setProgress(static_cast<float>(v));
                // A smaller top means a louder level: 1 gives 0, 0.25 gives 116.25 and 0 gives
                // 155. The frame itself is set in layoutSubviews, so the layout is marked and run
                // inside this block to make the knob move with the animation.
                self->knobTop_ = kKnobTravel * (1 - v);
                self->setNeedsLayout();
                self->layoutIfNeeded();
            }
        },
        [weak](bool) {
            // The second starts when the level animation has ended, about 1.25 s after the call.
            // The view is the target of the delayed call, which is what cancelPerforms(this) in
            // updateVolumeView matches.
            if (auto self = weak.lock())
                RunLoop::main().performAfter<ATVideoPlayVolumeView>(
                    self, 1.0, [](ATVideoPlayVolumeView& view) { view.shouldHideVolumView(); });
        });
}

void ATVideoPlayVolumeView::shouldHideVolumView() {
    std::weak_ptr<ATVideoPlayVolumeView> weak = strongSelf(this);
    UIView::animateWithDuration(
        0.25,
        [weak] {
            if (auto self = weak.lock())
                self->setAlpha(0);
        },
        [weak](bool) {
            // Hidden is set only once the fade is over; setting it together with the alpha would
            // make the indicator vanish at once.
            if (auto self = weak.lock())
                self->setHidden(true);
        });
}
