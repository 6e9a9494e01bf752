// The large-title bar.
#include "Shared/ATBigTitleNavigationView.h"

#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/ConstraintMaker.h"

// Builds a title bar whose buttons depend on naviType_ and whose clear button follows the title.
// The order of the calls matters: the type is stored before build reads it, and the title is set
// after build has made the label. The bar must already be held by a shared pointer when build
// runs, because the constraints refer to it through one. The label is held weakly, since the bar
// keeps it as a subview.
std::shared_ptr<ATBigTitleNavigationView> ATBigTitleNavigationView::initWithTitle(const std::string& title,
                                                                                  unsigned long naviType) {
    auto bar = std::make_shared<ATBigTitleNavigationView>();
    bar->naviType_ = naviType;
    bar->setBackgroundColor(UIColor_mainColor());
    bar->build();
    bar->setTitle(title);
    return bar;
}

void ATBigTitleNavigationView::build() {
    auto self = strongSelf(this);
    double screenWidth = UIScreen::mainScreen().bounds().size.width;
    auto label = UILabel::create();
    label->setTextAlignment(NSTextAlignment::center);
    label->setFont(UIFont::boldSystemFontOfSize(17));
    label->setTextColor(UIColor_textBlackColor());
    addSubview(label);
    titleLabel_ = label;
    // The title sits 24 points lower when there is a home indicator inset.
    double top = ATHasHomeIndicatorInset() ? 51 : 27;
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        // On a 375-point screen the title grows to 235 at most. The clear button is tied to its
        // right edge and moves with it.
        make.width().lessThanOrEqualTo(screenWidth - 140);
        make.centerX().equalTo(self).offset(-8);
        make.top().equalTo(self).offset(top);
        make.height().equalTo(30.0);
    });
    // The bar owns its buttons, so it outlives every call of their actions.
    clearBtn_ = UIButton::buttonWithType(UIButtonType::system);
    clearBtn_->setImage(UIImage::imageNamed("icon_nav_message_top_clear"), UIControlStateNormal);
    clearBtn_->addAction(
        [this](UIControl&) {
            if (clear_)
                clear_();
        },
        UIControlEventTouchUpInside);
    addSubview(clearBtn_);
    clearBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerY().equalTo(label->mas_centerY());
        make.left().equalTo(label->mas_right()).offset(-6);
        make.width().height().equalTo(44.0);
    });
    // Takes the address of a member such as scan_, not a copy, so a tap runs the block stored at
    // that moment, even one set after the button was made. The address is valid as long as the bar
    // lives.
    auto makeButton = [&](const std::string& normal, const std::string& high, std::function<void()>* block) {
        auto b = UIButton::buttonWithType(UIButtonType::custom);
        b->setImage(UIImage::imageNamed(normal), UIControlStateNormal);
        b->setImage(UIImage::imageNamed(high), UIControlStateHighlighted);
        b->addAction(
            [block](UIControl&) {
                if (*block)
                    (*block)();
            },
            UIControlEventTouchUpInside);
        addSubview(b);
        return b;
    };
    if (naviType_ == 0 || naviType_ == 2) {
        scanBtn_ = makeButton("icon_nav_scan_normal", "icon_nav_scan_high", &scan_);
        scanBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.width().height().equalTo(44.0);
            make.bottom().equalTo(self);
            make.right().equalTo(self).offset(-4);
        });
    }
    if (naviType_ <= 2) {
        searchBtn_ = makeButton("icon_nav_search_normal", "icon_nav_search_high", &search_);
        // The scan button must be made first, as it decides the anchor. On a 375-point bar the
        // search button spans 283 to 327 beside a scan button, and 327 to 371 without one.
        auto anchor = scanBtn_ ? scanBtn_->mas_left() : self->mas_right();
        double offset = scanBtn_ ? 0 : -4;
        searchBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.width().height().equalTo(44.0);
            make.bottom().equalTo(self);
            make.right().equalTo(anchor).offset(offset);
        });
    }
}

void ATBigTitleNavigationView::setTitle(const std::string& title) {
    title_ = title;
    // The text is also kept in title_, so title() answers without the label.
    if (auto l = titleLabel_.lock())
        l->setText(title);
}

void ATBigTitleNavigationView::configTitle(const std::string&, bool) {}
