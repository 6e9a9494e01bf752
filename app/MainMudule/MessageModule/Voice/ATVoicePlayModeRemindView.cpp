// The play-mode banner.
#include "MainMudule/MessageModule/Voice/ATVoicePlayModeRemindView.h"
#include "foundation/WeakSelf.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/RunLoop.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/UITapGestureRecognizer.h"

// Builds a small banner, shows it along the top of a host view and takes it away after a delay or
// a tap. The factory creates the view and lays out its parts, showWithSuperView replaces an
// earlier banner and schedules the removal, and both ways out go through dismiss. Timers,
// animations and the tap handler hold the banner weakly, so the host's view tree decides how long
// it lives.
std::shared_ptr<ATVoicePlayModeRemindView> ATVoicePlayModeRemindView::initWithImage(const std::string& imageText,
                                                                                    const std::string& titleText) {
    auto view = std::make_shared<ATVoicePlayModeRemindView>();
    view->imageText_ = imageText;
    view->titleText_ = titleText;
    // Runs after make_shared because the setup takes a strong reference to the view, which a
    // constructor could not yet do.
    view->commonInit();
    return view;
}

void ATVoicePlayModeRemindView::commonInit() {
    setBackgroundColor(UIColor::whiteColor());
    // The tag is how showWithSuperView finds a banner already on the host.
    setTag(kTag);
    statauView_ = UIImageView::create(UIImage::imageNamed(imageText_));
    titleLabel_ = UILabel::create();
    titleLabel_->setText(titleText_);
    titleLabel_->setFont(UIFont::systemFontOfSize(15));
    titleLabel_->setTextColor(UIColor_colorWithHexString("141719", 1));
    closeView_ = UIImageView::create(UIImage::imageNamed("icon_nav_close_normal"));
    addSubview(statauView_);
    addSubview(titleLabel_);
    addSubview(closeView_);
    auto self = strongSelf(this);
    statauView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(CGSizeMake(18, 18));
        make.left().equalTo(self).offset(16);
        make.centerY().equalTo(self);
    });
    titleLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(statauView_->mas_right()).offset(12);
        make.centerY().equalTo(self);
    });
    closeView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(CGSizeMake(15, 15));
        make.right().equalTo(self).offset(-15);
        make.centerY().equalTo(self);
    });
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // The view keeps the recognizer, so a strong capture in its handler would form a cycle.
    std::weak_ptr<UIView> weak = self;
    tap->addTarget(self, [weak](UIGestureRecognizer&) {
        if (auto banner = std::static_pointer_cast<ATVoicePlayModeRemindView>(weak.lock()))
            banner->didTapView();
    });
    addGestureRecognizer(tap);
}

void ATVoicePlayModeRemindView::showWithSuperView(const std::shared_ptr<UIView>& host, double duration) {
    if (!host)
        return;
    // Works on a copy of the list, since removing a child changes the host's own.
    const auto children = host->subviews();
    for (const auto& child : children)
        if (child->tag() == kTag)
            child->removeFromSuperview();
    setAlpha(0);
    host->addSubview(strongSelf(this));
    // Set after addSubview, because the constraints refer to the host and need both views in one
    // tree.
    mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(host);
        make.height().equalTo(45);
    });
    std::weak_ptr<UIView> weak = strongSelf(this);
    UIView::animateWithDuration(kFadeDuration, [weak] {
        if (auto self = weak.lock())
            self->setAlpha(1);
    });
    // The delay counts from this call and includes the fade-in: with 2, the fade-out starts two
    // seconds after showing.
    RunLoop::main().performAfter(weak, duration, [weak] {
        if (auto self = std::static_pointer_cast<ATVoicePlayModeRemindView>(weak.lock()))
            self->dismiss();
    });
}

void ATVoicePlayModeRemindView::dismiss() {
    std::weak_ptr<UIView> weak = strongSelf(this);
    UIView::animateWithDuration(
        kFadeDuration,
        [weak] {
            if (auto self = weak.lock())
                self->setAlpha(0);
        },
        [weak](bool) {
            // Removal waits for the fade to end, otherwise the banner would vanish at once.
            if (auto self = weak.lock())
                self->removeFromSuperview();
        });
}

void ATVoicePlayModeRemindView::didTapView() {
    // Blocks further taps during the fade-out, so they cannot start it again.
    setUserInteractionEnabled(false);
    dismiss();
}
