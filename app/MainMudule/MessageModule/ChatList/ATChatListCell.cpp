/*
 * Fills the rows of the message tab and the notice card above them from chat-list items. The
 * constructor builds a row's views and constraints once; configForChatItem then runs five steps
 * for each item the cell is given, and the send-state step moves two stored constraints to make
 * room beside the preview. Time texts come from one cache shared by all cells. The card reads its
 * counts from the chat-list store when reloadHeader is called, and its taps leave through blocks
 * that its owner sets.
 */
#include "MainMudule/MessageModule/ChatList/ATChatListCell.h"

#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "MainMudule/MessageModule/ChatList/ATReadableText.h"
#include "Shared/ATDateHelper.h"
#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "packages/attributed/AttributedStringBuilder.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/NSAttributedString.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

constexpr double kAvatar = 48;

// The row times as the list shows them (ATDateHelper::cellDisplayTime). A text depends on the time and on the day
// of the device time zone it is read on (today, yesterday, this week), so the texts made on one day are kept by
// their time until that day ends or the zone changes: scrolling back over rows formats nothing again. Main thread.
class RowTimeTexts {
public:
    // The reference points into the cache and holds only until a later call clears it, so a caller
    // has to use or copy the text at once.
    const std::string& textFor(std::int64_t seconds) {
        const NSDate current = NSDate::date();
        // Both bounds start equal, so no time lies between them and the first call starts a day.
        // The lower bound matters when the clock is set back past midnight.
        if (current < dayStart_ || current >= dayEnd_ || zone_ != NSTimeZone::deviceZoneGeneration())
            startDay(current);
        // Emptied before the insert, so the map never exceeds 4096 entries and the reference
        // returned below is not wiped by this same call.
        if (texts_.size() >= kMaxTexts)
            texts_.clear();
        auto [it, made] = texts_.try_emplace(seconds);
        if (made)
            it->second = ATDateHelper::cellDisplayTime(std::to_string(seconds));
        return it->second;
    }

private:
    static constexpr std::size_t kMaxTexts = 4096;

    // Drops the old texts and fixes the zone and the day for the new ones. The zone generation is
    // read before the day is worked out, so a zone change in between shows up as a mismatch on the
    // next call.
    void startDay(NSDate current) {
        texts_.clear();
        zone_ = NSTimeZone::deviceZoneGeneration();
        NSCalendar& calendar = ATDateHelper::mCalendar();
        dayStart_ = calendar.startOfDayForDate(current);
        // Steps by a calendar day instead of 86400 seconds, since a day on which the clocks change
        // can last 23 or 25 hours.
        const auto next = calendar.dateByAddingUnit(NSCalendarUnit::Day, 1, dayStart_);
        // A day the calendar cannot step past keeps nothing: every time is formatted as it comes.
        dayEnd_ = next && *next > current ? calendar.startOfDayForDate(*next) : dayStart_;
        if (dayEnd_ <= current)
            dayEnd_ = dayStart_;
    }

    NSDate dayStart_{0}, dayEnd_{0};
    std::uint64_t zone_ = 0;
    std::unordered_map<std::int64_t, std::string> texts_;
};

RowTimeTexts& rowTimeTexts() {
    static RowTimeTexts texts;
    return texts;
}

NSAttributedString draftPreview(const std::string& content) {
    AttributedStringBuilder text;
    text.append("[草稿] ").font(UIFont::systemFontOfSize(14)).color(UIColor_textRedColor());
    if (!content.empty())
        text.append(content).font(UIFont::systemFontOfSize(14)).color(UIColor_textDarkGrayColor());
    return text.build();
}

} // namespace

ATChatListCell::ATChatListCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : SwipeTableCell(style, reuseIdentifier) {
    const auto& content = contentView();
    auto avatar = UIImageView::create();
    avatar->setContentMode(UIViewContentMode::scaleAspectFill);
    avatar->layer().setCornerRadius(6);
    avatar->setClipsToBounds(true);
    auto name = UILabel::create();
    name->setFont(UIFont::systemFontOfSize(17));
    name->setTextColor(UIColor_textBlackColor());
    auto date = UILabel::create();
    date->setFont(UIFont::systemFontOfSize(11));
    date->setTextColor(UIColor_textLightGrayColor());
    date->setTextAlignment(NSTextAlignment::right);
    // The time keeps the full width of its text; a long name gives way and is cut 2 pt before it.
    date->setContentCompressionResistancePriority(UILayoutPriorityRequired, UILayoutConstraintAxis::horizontal);
    date->setContentHuggingPriority(UILayoutPriorityRequired, UILayoutConstraintAxis::horizontal);
    auto preview = UILabel::create();
    preview->setFont(UIFont::systemFontOfSize(14));
    preview->setTextColor(UIColor_textLightGrayColor());
    preview->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>>{avatar, name, date, preview})
        content->addSubview(v);
    avatar->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(CGSizeMake(kAvatar, kAvatar));
        make.left().equalTo(content).offset(15);
        make.centerY().equalTo(content);
    });
    date->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-15);
        make.centerY().equalTo(name);
    });
    name->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(avatar->mas_right()).offset(12);
        make.top().equalTo(content).offset(13);
        make.right().lessThanOrEqualTo(date->mas_left()).offset(-2);
    });
    preview->mas_makeConstraints([&](ConstraintMaker& make) {
        make.bottom().equalTo(content).offset(-13);
        make.height().equalTo(18);
        // These two handles are kept because configSendStateForItem moves them; 12 and -15 match
        // the initial contentLeading_ and contentTrailing_.
        contentLeft_ = make.left().equalTo(avatar->mas_right()).offset(12).handle();
        contentRight_ = make.right().equalTo(content).offset(-15).handle();
    });
    avatarView_ = avatar;
    nameLabel_ = name;
    dateLabel_ = date;
    contentLabel_ = preview;
    // Must follow the assignments above: sendStateView reads avatarView() and redPointView reads
    // contentLabel(), which would be null earlier.
    sendStateView();
    redPointView();
    bombButton();
}

const std::shared_ptr<UIImageView>& ATChatListCell::sendStateView() {
    if (!sendStateView_) {
        sendStateView_ = UIImageView::create();
        sendStateView_->setHidden(true);
        contentView()->addSubview(sendStateView_);
        auto avatar = avatarView();
        sendStateView_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.size().equalTo(CGSizeMake(15, 15));
            make.left().equalTo(avatar->mas_right()).offset(12);
            make.bottom().equalTo(contentView()).offset(-15);
        });
    }
    return sendStateView_;
}

const std::shared_ptr<UIView>& ATChatListCell::redPointView() {
    if (!redPointView_) {
        redPointView_ = UIView::create();
        redPointView_->setBackgroundColor(UIColor_redPointColor());
        redPointView_->layer().setCornerRadius(5);
        redPointView_->setClipsToBounds(true);
        redPointView_->setHidden(true);
        contentView()->addSubview(redPointView_);
        auto preview = contentLabel();
        redPointView_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.size().equalTo(CGSizeMake(10, 10));
            make.centerY().equalTo(preview);
            make.right().equalTo(contentView()).offset(-15);
        });
    }
    return redPointView_;
}

const std::shared_ptr<IDBubbleButton>& ATChatListCell::bombButton() {
    if (!bombButton_) {
        // The centre is a fixed point taken from the screen width, as a cell under construction
        // has no final width yet: on a 375 pt screen x is 346.
        const double width = UIScreen::mainScreen().bounds().size.width;
        bombButton_ = IDBubbleButton::initWithLocationCenter(CGPointMake(width - 29, 48), 18, 0, nullptr);
        bombButton_->switchBubbleBlueColor(false);
        contentView()->addSubview(bombButton_);
    }
    return bombButton_;
}

void ATChatListCell::configForChatItem(const ATChatListItem& item) {
    configBgColorForItem(item);
    configAvatorAndNameForItem(item);
    configContentAndDateForItem(item);
    configSendStateForItem(item);
    configUnReadCountForItem(item);
}

void ATChatListCell::configBgColorForItem(const ATChatListItem& item) {
    const UIColor colour = item.sort ? *UIColor_colorWithHexString("F6F6F6") : UIColor::whiteColor();
    setBackgroundColor(colour);
    contentView()->setBackgroundColor(colour);
}

void ATChatListCell::configAvatorAndNameForItem(const ATChatListItem& item) {
    const bool notice = item.categoryType == 1;
    std::string name = item.nickname;
    // A nickname "Ann" with community "East" becomes "Ann(East)"; a notice row keeps its nickname
    // alone.
    if (!notice && !item.community.empty())
        name = item.nickname + "(" + item.community + ")";
    nameLabel()->setText(name);
    avatarURL_ = item.avatarUrl;
    // A new request for the same image view replaces the one before, so a late avatar of the
    // previous row does not land in a reused cell.
    sd_setImageWithURL(avatarView(), item.avatarUrl,
                       UIImage::imageNamed(notice ? "icon_avatar_notice" : "icon_avatar_default"));
}

void ATChatListCell::configContentAndDateForItem(const ATChatListItem& item) {
    auto preview = contentLabel();
    if (item.remindState == 1) {
        preview->setAttributedText(draftPreview(ATReadableText::fromPieces(item.content)));
    } else {
        // An attributed draft also changes the label's own font and colour, so a reused cell has
        // to drop it and set both again, or a normal preview would keep the draft's look.
        preview->setAttributedText(std::nullopt);
        preview->setFont(UIFont::systemFontOfSize(14));
        preview->setTextColor(UIColor_textLightGrayColor());
        // A text message's pieces read as a person reads them, never as their JSON.
        preview->setText(ATReadableText::fromPieces(item.content));
    }
    dateLabel()->setText(rowTimeTexts().textFor(item.lastMsgTime));
}

void ATChatListCell::configSendStateForItem(const ATChatListItem& item) {
    auto& icon = sendStateView();
    if (item.msgStatus == 1) {
        icon->setImage(UIImage::imageNamed("icon_chatlist_message_status_fail"));
        icon->setHidden(false);
        // The icon spans 12 to 27 pt after the avatar, so a preview starting at 36 clears it by 9.
        contentLeading_ = 36;
    } else if (item.msgStatus == 2 || item.msgStatus == 3) {
        icon->setImage(UIImage::imageNamed("icon_chatlist_message_status_sending"));
        icon->setHidden(false);
        contentLeading_ = 36;
    } else {
        icon->setHidden(true);
        contentLeading_ = 12;
    }
    // With unread messages the preview ends 45 pt from the edge, not 15; the red dot takes the
    // strip from 15 to 25.
    contentTrailing_ = item.unReadCount != 0 ? -45 : -15;
    // Existing constraints are shifted, because adding new ones for each row would pile up
    // conflicting constraints in a reused cell.
    contentLeft_->setOffset(contentLeading_);
    contentRight_->setOffset(contentTrailing_);
}

void ATChatListCell::configUnReadCountForItem(const ATChatListItem& item) {
    // A notice row shows the dot and a zero badge, any other row the badge and no dot, so each
    // branch also resets the other's mark.
    if (item.categoryType == 1) {
        bombButton()->setBagdeNumber(0);
        redPointView()->setHidden(!(item.unReadCount != 0 || item.markUnRead));
        return;
    }
    redPointView()->setHidden(true);
    std::int32_t count = item.unReadCount;
    // A row marked unread with no unread messages shows 1; a real count of 5 stays 5, marked or
    // not.
    if (count == 0 && item.markUnRead)
        count = 1;
    bombButton()->setBagdeNumber(count);
}

// --- the header -------------------------------------------------------------------------------------------------

ATChatListHeader::ATChatListHeader(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    auto card = UIView::create(CGRectMake(15, 6, frame.size.width - 30, 107));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer().setCornerRadius(9);
    card->setClipsToBounds(true);
    addSubview(card);
    // Takes off the card's margins (30) and 17 pt on each side inside it: on a 375 pt screen 311 /
    // 3 = 103.67, rounded up to 104, so the three buttons run from 17 to 329 in a 345 pt card.
    const float width =
        std::ceil((static_cast<float>(UIScreen::mainScreen().bounds().size.width) - 30.0f - 34.0f) / 3.0f);
    struct Entry {
        const char* image;
        const char* title;
        void (ATChatListHeader::*action)();
        std::weak_ptr<UIView>* dot;
    };
    const Entry entries[] = {
        {"icon_chatlist_order", "发单通知", &ATChatListHeader::orderBtnClick, &orderRedView_},
        {"icon_chatlist_recomand", "推荐通知", &ATChatListHeader::recommandBtnClick, &recommandRedView_},
        {"icon_chatlist_prize", "奖金通知", &ATChatListHeader::prizeBtnClick, &prizeRedView_},
    };
    double x = 17;
    for (const auto& entry : entries) {
        auto button = UIButton::buttonWithType(UIButtonType::system);
        button->setFrame(CGRectMake(x, 0, width, 107));
        button->setImage(UIImage::imageNamed(entry.image), UIControlStateNormal);
        button->setTitle(std::string(entry.title), UIControlStateNormal);
        button->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        setImagePositionWithType(*button, 2, 11);
        // The member pointer is copied because entries ends with the constructor. The raw this
        // below relies on the buttons not outliving the header, which holds them.
        auto action = entry.action;
        button->addAction([this, action](UIControl&) { (this->*action)(); }, UIControlEventTouchUpInside);
        auto dot = UIView::create(CGRectMake(width / 2 + 12, 17, 10, 10));
        dot->setBackgroundColor(UIColor_colorWithHexString("#EC5132"));
        dot->layer().setCornerRadius(5);
        dot->setClipsToBounds(true);
        dot->setHidden(true);
        button->addSubview(dot);
        card->addSubview(button);
        *entry.dot = dot;
        buttons_.push_back(button);
        x += width;
    }
}

void ATChatListHeader::reloadHeader() {
    // Counts start at 0, so a group without a stored row hides its dot.
    std::int32_t order = 0, recommend = 0, prize = 0;
    for (const auto& row : ATChatListDBHelper::selectChatList()) {
        if (!row || row->categoryType != 1)
            continue;
        // Groups 6, 4 and 5 have to match the ids in the controller's isHeaderGroup and
        // openNoticeGroup, or a dot would stand for another list than its button opens.
        if (row->groupId == 6)
            order = row->unReadCount;
        else if (row->groupId == 4)
            recommend = row->unReadCount;
        else if (row->groupId == 5)
            prize = row->unReadCount;
    }
    if (auto dot = orderRedView())
        dot->setHidden(order < 1);
    if (auto dot = recommandRedView())
        dot->setHidden(recommend < 1);
    if (auto dot = prizeRedView())
        dot->setHidden(prize < 1);
}

// An empty std::function throws when called, so a tap before the owner has set its block is
// ignored; the other two entries do the same.
void ATChatListHeader::orderBtnClick() {
    if (orderBtnClickBlock)
        orderBtnClickBlock();
}
void ATChatListHeader::recommandBtnClick() {
    if (recommandBtnClickBlock)
        recommandBtnClickBlock();
}
void ATChatListHeader::prizeBtnClick() {
    if (prizeBtnClickBlock)
        prizeBtnClickBlock();
}
