// The brand detail's top bar and its two looks.
#include "MainMudule/HomePageModule/ATBrandDetaiNavView.h"

#include "uikit/drawing/UIImage.h"

// Holds three icon buttons and redraws them from two flags, clearColor_ and isCollected_. The
// configure methods store their flag and call applyIcons, which picks the pictures from both, so
// the order of those calls does not matter. Taps go out through the callback members, and
// layoutSubviews ties the buttons to the bottom edge.
ATBrandDetaiNavView::ATBrandDetaiNavView() : UIView(CGRectZero) {
    auto make = [this](std::function<void()> ATBrandDetaiNavView::*block) {
        auto button = UIButton::buttonWithType(UIButtonType::custom);
        button->addAction(
            [this, block](UIControl&) {
                // The member pointer is followed at the tap, so a callback set or replaced after
                // construction is the one called, and an empty one is skipped. The view is
                // captured as a plain pointer because no shared owner exists yet inside the
                // constructor.
                if (this->*block)
                    (this->*block)();
            },
            UIControlEventTouchUpInside);
        addSubview(button);
        return button;
    };
    backBtn_ = make(&ATBrandDetaiNavView::navBackClickBlock);
    msgBtn_ = make(&ATBrandDetaiNavView::navMsgClickBlock);
    collectBtn_ = make(&ATBrandDetaiNavView::navCollectClickBlock);
    setBackgroundColor(UIColor::clearColor());
    // Needs the three buttons made above, since it sets an image on each of them.
    applyIcons();
}

std::shared_ptr<ATBrandDetaiNavView> ATBrandDetaiNavView::create() {
    return std::make_shared<ATBrandDetaiNavView>();
}

void ATBrandDetaiNavView::configStateWithClearColor(bool clear) {
    clearColor_ = clear;
    setBackgroundColor(clear ? UIColor::clearColor() : UIColor::whiteColor());
    applyIcons();
}

void ATBrandDetaiNavView::configCollectStatus(bool collected) {
    isCollected_ = collected;
    applyIcons();
}

void ATBrandDetaiNavView::setCollectEnabled(bool enabled) {
    collectBtn_->setEnabled(enabled);
}

void ATBrandDetaiNavView::applyIcons() {
    // Back, message, collected, not collected; the clear look's circled icons, then the opaque look's plain ones.
    static const char* const kClear[] = {"icon_nav_round_back_normal", "icon_nav_round_msg_normal",
                                         "icon_nav_round_collected_normal", "icon_nav_round_un_collect_normal"};
    static const char* const kOpaque[] = {"icon_nav_back_normal", "icon_nav_msg_normal", "icon_nav_collected_normal",
                                          "icon_nav_un_collect_normal"};
    const char* const* look = clearColor_ ? kClear : kOpaque;
    backBtn_->setImage(UIImage::imageNamed(look[0]), UIControlStateNormal);
    msgBtn_->setImage(UIImage::imageNamed(look[1]), UIControlStateNormal);
    const UIImagePtr collect = UIImage::imageNamed(look[isCollected_ ? 2 : 3]);
    collectBtn_->setImage(collect, UIControlStateNormal);
    // The same picture is set for the disabled state, so the icon does not dim while the button
    // takes no taps.
    collectBtn_->setImage(collect, UIControlStateDisabled);
}

void ATBrandDetaiNavView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    // A bar 88 high puts the buttons at 44, which leaves the space above them free. At a width of
    // 375 message starts at 328 and collect at 228.
    const double top = size.height - 44;
    backBtn_->setFrame(CGRectMake(5, top, 42, 44));
    msgBtn_->setFrame(CGRectMake(size.width - 5 - 42, top, 42, 44));
    collectBtn_->setFrame(CGRectMake(size.width - 5 - 42 - 8 - 92, top, 92, 44));
}
