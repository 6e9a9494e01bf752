/*
 * Builds a chat row in code, fills it from an ATChatListItem and places its parts by hand. The
 * constructor makes the subviews, and create() then calls awakeFromNib() for the badge's rounding
 * and the selection style, which a cell constructed directly lacks. configWithUser() sets avatar,
 * name and badge; the badge step only records widths and asks for layout, and layoutSubviews()
 * turns them into frames. Reuse clears the avatar and name but not the badge, which the next
 * configUnReadCount() shows or hides.
 */
#include "MainMudule/MessageModule/Chatting/IDRecentContactCell.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "packages/webimage/UIImageView+WebCache.h"

namespace {
constexpr double kAvatar = 40;
constexpr double kBackdrop = 50;
constexpr double kBadgeHeight = 13;
constexpr double kNarrowBadge = 13;
constexpr double kWideBadge = 20;
} // namespace

IDRecentContactCell::IDRecentContactCell(const std::string& reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::defaultStyle, reuseIdentifier) {
    setFrame(CGRectMake(0, 0, kWidth, kHeight));
    mPlaceView = std::make_shared<UIImageView>();
    hdIcon = std::make_shared<UIImageView>();
    mLogoImageView = std::make_shared<UIImageView>();
    nameLabel = UILabel::create();
    nameLabel->setFont(UIFont::systemFontOfSize(10));
    nameLabel->setTextColor(UIColor_textDarkGrayColor());
    nameLabel->setTextAlignment(NSTextAlignment::center);
    numberBackgroudView = std::make_shared<UIImageView>();
    numL = UILabel::create();
    numL->setFont(UIFont::systemFontOfSize(9));
    numL->setTextColor(UIColor::whiteColor());
    numL->setTextAlignment(NSTextAlignment::center);
    // This order is the stacking order: the backdrop lies at the bottom, and the count label is
    // added after its badge so that it draws on top.
    for (const std::shared_ptr<UIView>& v :
         {std::static_pointer_cast<UIView>(mPlaceView), std::static_pointer_cast<UIView>(hdIcon),
          std::static_pointer_cast<UIView>(mLogoImageView), std::static_pointer_cast<UIView>(nameLabel),
          std::static_pointer_cast<UIView>(numberBackgroudView), std::static_pointer_cast<UIView>(numL)})
        contentView()->addSubview(v);
    hdIcon->layer().setCornerRadius(kAvatar / 2);
    hdIcon->setClipsToBounds(true);
    // No count is known yet, so the badge stays hidden until configUnReadCount() shows it.
    numberBackgroudView->setHidden(true);
    numL->setHidden(true);
}

std::shared_ptr<IDRecentContactCell> IDRecentContactCell::create() {
    auto cell = std::make_shared<IDRecentContactCell>();
    cell->awakeFromNib();
    return cell;
}

void IDRecentContactCell::awakeFromNib() {
    // Half the height of 13 gives round ends: a circle at the narrow width of 13, a pill at 20.
    numL->layer().setCornerRadius(kBadgeHeight / 2);
    numL->setClipsToBounds(true);
    numberBackgroudView->layer().setCornerRadius(kBadgeHeight / 2);
    numberBackgroudView->setClipsToBounds(true);
    numberBackgroudView->setImage(UIImage::imageNamed("消息_红点"));
    // A plain white selected background: a tap leaves no highlight.
    setSelectionStyle(UITableViewCellSelectionStyle::none);
}

void IDRecentContactCell::configWithUser(const ATChatListItem& user) {
    mLogoImageView->setHidden(true);
    configCellHeadView(user);
    configUnReadCount(user);
}

void IDRecentContactCell::configCellHeadView(const ATChatListItem& user) {
    sd_setImageWithURL(hdIcon, user.avatarUrl);
    nameLabel->setText(user.nickname);
}

// A positive count shows as a number: 7 is "7" at width 13, 42 is "42" at width 20, and 250 is
// "99+" at width 20. A chat only marked unread shows "1" at the narrow width. With neither, the
// badge is hidden; a negative count is treated like zero.
void IDRecentContactCell::configUnReadCount(const ATChatListItem& user) {
    if (user.unReadCount <= 0 && !user.markUnRead) {
        numberBackgroudView->setHidden(true);
        numL->setHidden(true);
        return;
    }
    if (user.unReadCount > 0) {
        const bool wide = user.unReadCount >= 10;
        numL->setText(user.unReadCount >= 100 ? "99+" : std::to_string(user.unReadCount));
        // Both widths change together, so the label keeps covering its background exactly.
        numberBackgroudViewWidth = numLWidth = wide ? kWideBadge : kNarrowBadge;
        numberBackgroudView->setImage(UIImage_imageWithColor(UIColor_redPointColor()));
    } else {
        numL->setText("1");
        numberBackgroudViewWidth = numLWidth = kNarrowBadge;
        numberBackgroudView->setImage(UIImage::imageNamed("消息_红点"));
    }
    numberBackgroudView->setHidden(false);
    numL->setHidden(false);
    // The new widths have no effect until layoutSubviews() runs.
    contentView()->setNeedsLayout();
    setNeedsLayout();
}

void IDRecentContactCell::prepareForReuse() {
    UITableViewCell::prepareForReuse();
    // Without this the previous chat's picture would stay visible until the next one has loaded.
    hdIcon->setImage(nullptr);
    nameLabel->setText("");
}

// A header row doesn't pass the touch to the base class, so the table cell's own touch handling
// never starts for it.
void IDRecentContactCell::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    if (!isHeaderView)
        UITableViewCell::touchesBegan(touches, event);
}

void IDRecentContactCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const double w = contentView()->bounds().size.width;
    const double cx = w / 2;
    mPlaceView->setFrame(CGRectMake(cx - kBackdrop / 2, 5, kBackdrop, kBackdrop));
    hdIcon->setFrame(CGRectMake(cx - kAvatar / 2, 10, kAvatar, kAvatar));
    mLogoImageView->setFrame(CGRectMake(cx + kAvatar / 2 - 14, 10 + kAvatar - 14, 14, 14));
    nameLabel->setFrame(CGRectMake(2, 58, std::max(0.0, w - 4), 14));
    // The badge's right edge is fixed and it grows to the left. At a width of 54 the centre is 27
    // and the edge 51, so a narrow badge starts at 38 and a wide one at 31.
    const double right = cx + kAvatar / 2 + 4;
    numberBackgroudView->setFrame(
        CGRectMake(right - numberBackgroudViewWidth, 6, numberBackgroudViewWidth, kBadgeHeight));
    numL->setFrame(CGRectMake(right - numLWidth, 6, numLWidth, kBadgeHeight));
}
