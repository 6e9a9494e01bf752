// The self-drawn top bar.
#include "Shared/ATCustomNavigationView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "uikit/views/ConstraintMaker.h"

// Builds a bar whose title and two buttons are created by their accessors at first use, so the
// other methods can call those accessors in any order. The factory stores the style before
// applyStyle reads it, and adds the subviews before installConstraints ties them to the bar and to
// each other. Taps go through actions that look up the stored blocks.
std::shared_ptr<ATCustomNavigationView> ATCustomNavigationView::initWithTitle(const std::string& title, long style) {
    auto bar = std::make_shared<ATCustomNavigationView>();
    bar->style_ = style;
    bar->addSubview(bar->titleLabel());
    bar->addSubview(bar->backBtn());
    bar->addSubview(bar->rightBtn());
    bar->applyStyle();
    bar->installConstraints();
    bar->setTitle(title);
    return bar;
}

const std::shared_ptr<UILabel>& ATCustomNavigationView::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = UILabel::create();
        titleLabel_->setFont(UIFont::boldSystemFontOfSize(18));
        titleLabel_->setTextAlignment(NSTextAlignment::center);
        titleLabel_->setTextColor(UIColor_textBlackColor());
    }
    return titleLabel_;
}

const std::shared_ptr<UIButton>& ATCustomNavigationView::backBtn() {
    if (!backBtn_) {
        backBtn_ = UIButton::buttonWithType(UIButtonType::custom);
        backBtn_->setImage(UIImage::imageNamed("icon_nav_back_normal"), UIControlStateNormal);
        backBtn_->setImage(UIImage::imageNamed("icon_nav_back_high"), UIControlStateHighlighted);
        // The bar owns the button, so the bar outlives every call of its action.
        backBtn_->addAction(
            [this](UIControl&) {
                // The block is looked up at tap time, so the owner may set, replace or clear it
                // after the bar is built.
                if (back_)
                    back_();
            },
            UIControlEventTouchUpInside);
    }
    return backBtn_;
}

const std::shared_ptr<UIButton>& ATCustomNavigationView::rightBtn() {
    if (!rightBtn_) {
        rightBtn_ = UIButton::buttonWithType(UIButtonType::custom);
        // Hiding does not remove the button's constraints, so the title keeps the same room on
        // both sides.
        rightBtn_->setHidden(true);
        rightBtn_->addAction(
            [this](UIControl&) {
                if (right_)
                    right_();
            },
            UIControlEventTouchUpInside);
    }
    return rightBtn_;
}

void ATCustomNavigationView::applyStyle() {
    bool light = style_ == 1;
    // This replaces the dark colour and icons that the accessors set at creation, so both styles
    // are assigned in full here.
    titleLabel()->setTextColor(light ? UIColor::whiteColor() : UIColor_textBlackColor());
    backBtn()->setImage(UIImage::imageNamed(light ? "icon_nav_back_white_normal" : "icon_nav_back_normal"),
                        UIControlStateNormal);
    backBtn()->setImage(UIImage::imageNamed(light ? "icon_nav_back_white_high" : "icon_nav_back_high"),
                        UIControlStateHighlighted);
}

void ATCustomNavigationView::installConstraints() {
    auto self = strongSelf(this);
    backBtn()->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(self).offset(5);
        make.width().height().equalTo(44.0);
        // Both buttons hang from the bottom edge, so extra bar height, as under a status bar,
        // stays empty above them.
        make.bottom().equalTo(self);
    });
    rightBtn()->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(self).offset(-5);
        make.width().height().equalTo(44.0);
        make.bottom().equalTo(self);
    });
    titleLabel()->mas_makeConstraints([&](ConstraintMaker& make) {
        make.height().equalTo(25.0);
        // Each side takes 5 + 44 + 5 = 54 points, so a bar 375 wide leaves the title 267, centred
        // in the bar.
        make.left().equalTo(backBtn()->mas_right()).offset(5);
        make.right().equalTo(rightBtn()->mas_left()).offset(-5);
        make.centerY().equalTo(backBtn()->mas_centerY());
    });
}

void ATCustomNavigationView::setTitle(const std::string& title) {
    // The copy backs title(); text set directly on the label would not show up there.
    title_ = title;
    titleLabel()->setText(title);
}

void ATCustomNavigationView::setupRightBtnWithNormalImage(const std::string& normal, const std::string& high) {
    rightBtn()->setImage(UIImage::imageNamed(normal), UIControlStateNormal);
    rightBtn()->setImage(UIImage::imageNamed(high), UIControlStateHighlighted);
    // Nothing in this class hides the button again once it has been given images.
    rightBtn()->setHidden(false);
}
