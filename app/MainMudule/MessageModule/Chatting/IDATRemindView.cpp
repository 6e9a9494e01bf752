/*
 * Builds a banner button whose content is settled once, by the type given to create. After the
 * backgrounds are set, create calls one of three builders, and these place the label themselves
 * and use addAvatar and addArrow for the pictures. The builders work with fixed points and the
 * width at that moment, so the frame needs its final width beforehand. They add views without
 * removing earlier ones, so a banner should get one builder call.
 */
#include "MainMudule/MessageModule/Chatting/IDATRemindView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/views/UIPanGestureRecognizer.h"

#include <algorithm>

namespace {
// Cap for the shown number: 1500 new messages read as 999, with no plus sign.
constexpr int kMaxCount = 999;
constexpr const char* kOrange = "FF8343";
} // namespace

IDATRemindView::IDATRemindView(CGRect frame) : UIButton(frame) {}

std::shared_ptr<IDATRemindView> IDATRemindView::create(CGRect frame, unsigned type, const std::string& avatarUrl,
                                                       int num) {
    auto banner = std::make_shared<IDATRemindView>(frame);
    banner->setBackgroundImage(UIImage::imageNamed("icon_chat_remind_at_normal"), UIControlStateNormal);
    banner->setBackgroundImage(UIImage::imageNamed("icon_chat_remind_at_high"), UIControlStateHighlighted);
    switch (type) {
        case 1:
            banner->createATView(avatarUrl);
            break;
        case 2:
            banner->createApplyView(avatarUrl, "全体成员");
            break;
        case 3:
            banner->createApplyView(avatarUrl, "回复了我");
            break;
        default:
            banner->createScrollTopView(num);
            break;
    }
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    // The banner holds the recognizer and the recognizer holds this closure, so a strong pointer
    // here would keep the banner alive forever.
    std::weak_ptr<IDATRemindView> weak = banner;
    pan->addTarget(banner, [weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->didClickPan();
    });
    banner->addGestureRecognizer(pan);
    return banner;
}

void IDATRemindView::addAvatar(const std::string& avatarUrl) {
    avatarView_ = std::make_shared<UIImageView>(CGRectMake(5, 5, 30, 30));
    avatarView_->setBackgroundColor(UIColor::whiteColor());
    avatarView_->layer().setBorderColor(UIColor::clearColor());
    avatarView_->layer().setBorderWidth(0.5);
    // Half of the 30-point side, so the avatar is a circle; clipsToBounds makes the picture follow
    // it.
    avatarView_->layer().setCornerRadius(15);
    avatarView_->setClipsToBounds(true);
    sd_setImageWithURL(avatarView_, avatarUrl);
    addSubview(avatarView_);
}

void IDATRemindView::addArrow(CGRect frame, const std::string& image) {
    arrowView_ = std::make_shared<UIImageView>(frame);
    arrowView_->setImage(UIImage::imageNamed(image));
    addSubview(arrowView_);
}

void IDATRemindView::createATView(const std::string& avatarUrl) {
    const double w = bounds().size.width;
    addAvatar(avatarUrl);
    textLabel_ = std::make_shared<UILabel>(CGRectMake(40, 10, 35, 20));
    textLabel_->setText("@我");
    textLabel_->setFont(UIFont::systemFontOfSize(14));
    textLabel_->setTextColor(UIColor_colorWithHexString(kOrange, 1));
    addSubview(textLabel_);
    // Leaves 15 points to the right of the 8.5-point arrow: in a banner 120 wide it starts at
    // 96.5.
    addArrow(CGRectMake(w - 15 - 8.5, 16, 8.5, 8), "icon_chat_remind_at_jump");
}

void IDATRemindView::createApplyView(const std::string& avatarUrl, const std::string& title) {
    const double w = bounds().size.width;
    addAvatar(avatarUrl);
    // The label grows with the banner, for example 92 points at a width of 150. Below 58 the
    // difference would turn negative, so it is held at 0.
    textLabel_ = std::make_shared<UILabel>(CGRectMake(40, 10, std::max(0.0, w - 23 - 35), 20));
    textLabel_->setText(title);
    textLabel_->setFont(UIFont::systemFontOfSize(14));
    textLabel_->setTextColor(UIColor_colorWithHexString(kOrange, 1));
    addSubview(textLabel_);
    addArrow(CGRectMake(w - 15 - 8.5, 16, 8.5, 8), "icon_chat_remind_at_jump");
}

// Unlike the other two builders this one ignores the banner's width. The label ends at 89.5 and
// the arrow starts 7 points later at 96.5, the place the other kinds reach at a width of 120.
void IDATRemindView::createScrollTopView(int count) {
    textLabel_ = std::make_shared<UILabel>(CGRectMake(10, 10, 79.5, 20));
    textLabel_->setTextAlignment(NSTextAlignment::right);
    textLabel_->setTextColor(UIColor_textDarkGrayColor());
    // Three digits take the smaller font to fit the 79.5-point label; the cap rules out a fourth
    // digit.
    textLabel_->setFont(UIFont::systemFontOfSize(count >= 100 ? 13 : 14));
    textLabel_->setText(std::to_string(std::min(count, kMaxCount)) + "条新消息");
    addSubview(textLabel_);
    addArrow(CGRectMake(96.5, 16, 8.5, 8), "icon_chat_remind_new_jump");
}
