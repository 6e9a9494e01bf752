// ATChatListCell: one row of the message tab (avatar, name, time, preview with the draft marker, send state,
// unread badge or red dot); ATChatListHeader: the card with the three notice-group entries and their red dots.
//
// Main thread only. Both read chat-list rows and write nothing; every configuration step sets everything it owns,
// so a reused cell shows nothing of its previous row. Avatars load through the image service, tied to the image view.
#pragma once

#include "Classes/Model/ATChatListItem.h"
#include "MainMudule/MessageModule/ChatList/IDBubbleButton.h"
#include "packages/swipecell/SwipeTableCell.h"
#include "uikit/controls/UIButton.h"
#include "uikit/views/ConstraintMaker.h"

#include <functional>

class ATChatListCell : public SwipeTableCell {
public:
    ATChatListCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATChatListCell"; }

    void configForChatItem(const ATChatListItem& item);

    std::shared_ptr<UIImageView> avatarView() const { return avatarView_.lock(); }
    std::shared_ptr<UILabel> nameLabel() const { return nameLabel_.lock(); }
    std::shared_ptr<UILabel> dateLabel() const { return dateLabel_.lock(); }
    std::shared_ptr<UILabel> contentLabel() const { return contentLabel_.lock(); }
    const std::shared_ptr<UIImageView>& sendStateView();
    const std::shared_ptr<UIView>& redPointView();
    const std::shared_ptr<IDBubbleButton>& bombButton();
    // The preview's current leading gap after the avatar and trailing offset (for tests and layout checks).
    double contentLeadingGap() const { return contentLeading_; }
    double contentTrailingOffset() const { return contentTrailing_; }
    // The avatar address asked of the image service last (empty for none).
    const std::string& avatarURL() const { return avatarURL_; }

private:
    void configBgColorForItem(const ATChatListItem& item);
    void configAvatorAndNameForItem(const ATChatListItem& item);
    void configContentAndDateForItem(const ATChatListItem& item);
    void configSendStateForItem(const ATChatListItem& item);
    void configUnReadCountForItem(const ATChatListItem& item);

    std::weak_ptr<UIImageView> avatarView_;
    std::weak_ptr<UILabel> nameLabel_;
    std::weak_ptr<UILabel> dateLabel_;
    std::weak_ptr<UILabel> contentLabel_;
    std::shared_ptr<UIImageView> sendStateView_;
    std::shared_ptr<UIView> redPointView_;
    std::shared_ptr<IDBubbleButton> bombButton_;
    std::shared_ptr<MASConstraint> contentLeft_;
    std::shared_ptr<MASConstraint> contentRight_;
    double contentLeading_ = 12;
    double contentTrailing_ = -15;
    std::string avatarURL_;
};

class ATChatListHeader : public UIView {
public:
    explicit ATChatListHeader(CGRect frame);
    static std::shared_ptr<ATChatListHeader> initWithFrame(CGRect frame) {
        return std::make_shared<ATChatListHeader>(frame);
    }
    const char* className() const override { return "ATChatListHeader"; }

    std::function<void()> orderBtnClickBlock;
    std::function<void()> recommandBtnClickBlock;
    std::function<void()> prizeBtnClickBlock;

    // Shows each dot whose notice group (6 order, 4 recommendation, 5 bonus) has a stored unread count of 1 or more.
    void reloadHeader();
    void orderBtnClick();
    void recommandBtnClick();
    void prizeBtnClick();

    std::shared_ptr<UIView> orderRedView() const { return orderRedView_.lock(); }
    std::shared_ptr<UIView> recommandRedView() const { return recommandRedView_.lock(); }
    std::shared_ptr<UIView> prizeRedView() const { return prizeRedView_.lock(); }
    const std::vector<std::shared_ptr<UIButton>>& entryButtons() const { return buttons_; }

private:
    std::weak_ptr<UIView> orderRedView_;
    std::weak_ptr<UIView> recommandRedView_;
    std::weak_ptr<UIView> prizeRedView_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
};
