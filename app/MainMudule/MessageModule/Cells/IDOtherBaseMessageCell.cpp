// The time and tip rows.
#include "MainMudule/MessageModule/Cells/IDOtherBaseMessageCell.h"

#include "Classes/Model/ATMessageItem.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "foundation/NSDateFormatter.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/ConstraintMaker.h"

IDOtherBaseMessageCell::IDOtherBaseMessageCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    // Clear here, so that what lies behind the row shows through. The strips of the derived rows
    // bring their own colour in configOtherMessage.
    setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::none);
}

// Stores the row's state and draws nothing, which is why the background-picture flag has no name
// here. The derived rows call this first and then fill their own views. A null message is accepted
// and counts as not mine.
void IDOtherBaseMessageCell::configOtherMessage(const ATMessageItemPtr& msg, std::int64_t type, bool editing, bool) {
    message = msg;
    chatType = type;
    isMyMessage = msg && msg->isMyMsg;
    isEditing = editing;
}

IDOtherMessageOfTimeCell::IDOtherMessageOfTimeCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : IDOtherBaseMessageCell(style, reuseIdentifier) {
    background_ = UIImageView::create();
    background_->layer().setCornerRadius(10);
    background_->setClipsToBounds(true);
    label_ = UILabel::create();
    label_->setTextAlignment(NSTextAlignment::center);
    label_->setFont(UIFont::systemFontOfSize(12));
    label_->setTextColor(UIColor_textLightGrayColor());
    contentView()->addSubview(background_);
    background_->addSubview(label_);
    auto content = contentView();
    background_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(content);
        // Five points below the middle: in a 48-point time row the strip runs from 19 to 39.
        make.centerY().equalTo(content).offset(5);
        make.height().mas_equalTo(20);
        // Only an upper limit. The actual width follows from the label's side margins, text width
        // + 16, so at most 134 points are left for the text.
        make.width().lessThanOrEqualTo(150);
    });
    label_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().bottom().equalTo(background_);
        make.left().equalTo(background_).offset(8);
        make.right().equalTo(background_).offset(-8);
    });
}

// Compares calendar days as formatted text, not elapsed hours. A message of 23:59 seen at 00:01
// therefore gets the date form, though only two minutes have passed. The year is compared but not
// shown.
std::string IDOtherMessageOfTimeCell::timeText(double time, double now) {
    NSDateFormatter day("yyyy-MM-dd");
    NSDate date = NSDate::dateWithTimeIntervalSince1970(time);
    if (day.stringFromDate(date) == day.stringFromDate(NSDate::dateWithTimeIntervalSince1970(now)))
        return "今天 " + NSDateFormatter("HH:mm").stringFromDate(date);
    return NSDateFormatter("MM-dd HH:mm").stringFromDate(date);
}

void IDOtherMessageOfTimeCell::configOtherMessage(const ATMessageItemPtr& msg, std::int64_t type, bool editing,
                                                  bool skin) {
    IDOtherBaseMessageCell::configOtherMessage(msg, type, editing, skin);
    // Image and text colour are set for both values of the flag, because a reused row still
    // carries those of its previous message.
    background_->setImage(UIImage_imageWithColor(skin ? UIColor::colorWithWhite(1, 0.5) : UIColor::clearColor()));
    label_->setTextColor(skin ? UIColor::blackColor() : UIColor_textLightGrayColor());
    label_->setText(msg ? timeText(msg->date, NSDate::date().timeIntervalSince1970) : "");
}

IDOtherMessageOfRedPacketCell::IDOtherMessageOfRedPacketCell(UITableViewCellStyle style,
                                                             const std::string& reuseIdentifier)
    : IDOtherBaseMessageCell(style, reuseIdentifier) {
    content_ = UIImageView::create();
    content_->layer().setCornerRadius(10);
    content_->setClipsToBounds(true);
    content_->setUserInteractionEnabled(true);
    icon_ = UIImageView::create(UIImage::imageNamed("icon_message_cell_redPacket_logo"));
    title_ = UILabel::create();
    title_->setTextAlignment(NSTextAlignment::center);
    title_->setNumberOfLines(0);
    contentView()->addSubview(content_);
    content_->addSubview(icon_);
    content_->addSubview(title_);
    auto content = contentView();
    // IDTableViewCellUtility::tipRowHeight subtracts the same 30 and the same margins 15, 5 and 8
    // around icon and text. Change them in both places, or the measured row height no longer fits
    // the wrapped text.
    const double maxWidth = UIScreen::mainScreen().bounds().size.width - 30;
    content_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(content);
        make.height().greaterThanOrEqualTo(20);
        make.width().lessThanOrEqualTo(maxWidth);
    });
    // Without the image the icon takes no room, and the title starts at 15 + 0 + 5 = 20.
    const CGSize iconSize = icon_->image() ? icon_->image()->size() : CGSizeZero;
    icon_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content_).offset(15);
        make.centerY().equalTo(content_);
        make.size().mas_equalTo(iconSize);
    });
    title_->mas_makeConstraints([&](ConstraintMaker& make) {
        // Pinned at top and bottom, so the wrapped text sets the height of the strip: text height
        // + 10, but no less than 20.
        make.top().equalTo(content_).offset(5);
        make.bottom().equalTo(content_).offset(-5);
        make.left().equalTo(icon_->mas_right()).offset(5);
        make.right().equalTo(content_).offset(-8);
    });
}

void IDOtherMessageOfRedPacketCell::configOtherMessage(const ATMessageItemPtr& msg, std::int64_t type, bool editing,
                                                       bool skin) {
    IDOtherBaseMessageCell::configOtherMessage(msg, type, editing, skin);
    content_->setImage(UIImage_imageWithColor(skin ? UIColor::colorWithWhite(1, 0.5) : UIColor::clearColor()));
    // Written for both states, so a row reused after editing accepts touches again.
    contentView()->setUserInteractionEnabled(!editing);
    if (msg && msg->msgType == ATMessageItem::kTypeTip) {
        // Hiding the icon does not free its place. Its constraints stay, so the text still starts
        // after 15 + icon width + 5, and tipRowHeight counts on that.
        icon_->setHidden(true);
        NSAttributes a;
        // tipRowHeight measures with this same 12-point font.
        a.font = UIFont::systemFontOfSize(12);
        a.foregroundColor = UIColor_textLightGrayColor();
        title_->setAttributedText(NSAttributedString(msg->content, a));
    }
}
