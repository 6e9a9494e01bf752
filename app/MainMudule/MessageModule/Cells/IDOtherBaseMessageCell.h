// The centred rows that belong to no sender: IDOtherBaseMessageCell (their base), IDOtherMessageOfTimeCell (the
// time between messages: "今天 HH:mm" today, else "MM-dd HH:mm") and IDOtherMessageOfRedPacketCell (a tip such as
// a revoke notice, grey 12-point text that wraps and grows the row, see IDTableViewCellUtility::tipRowHeight).
// With the background-picture flag their backgrounds are white at 50 %. Main thread only.
#pragma once

#include "MainMudule/MessageModule/Cells/IDChatMessageCellDelegate.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

class IDOtherBaseMessageCell : public UITableViewCell {
public:
    IDOtherBaseMessageCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "IDOtherBaseMessageCell"; }
    virtual void configOtherMessage(const ATMessageItemPtr& message, std::int64_t chatType, bool isEditing,
                                    bool isChatSkinEnable);
    ATMessageItemPtr message;
    std::int64_t chatType = 1;
    bool isMyMessage = false;
    bool isEditing = false;
};

class IDOtherMessageOfTimeCell : public IDOtherBaseMessageCell {
public:
    IDOtherMessageOfTimeCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "IDOtherMessageOfTimeCell"; }
    void configOtherMessage(const ATMessageItemPtr& message, std::int64_t chatType, bool isEditing,
                            bool isChatSkinEnable) override;
    // The row's text for a time (seconds since 1970) seen at `now`.
    static std::string timeText(double time, double now);
    const std::shared_ptr<UIImageView>& timeBackgroundView() const { return background_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return label_; }

private:
    std::shared_ptr<UIImageView> background_;
    std::shared_ptr<UILabel> label_;
};

class IDOtherMessageOfRedPacketCell : public IDOtherBaseMessageCell {
public:
    IDOtherMessageOfRedPacketCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "IDOtherMessageOfRedPacketCell"; }
    void configOtherMessage(const ATMessageItemPtr& message, std::int64_t chatType, bool isEditing,
                            bool isChatSkinEnable) override;
    // The tap on a tip does nothing.
    void contentTapGes() {}
    const std::shared_ptr<UIImageView>& messageContentView() const { return content_; }
    const std::shared_ptr<UIImageView>& redPacketIconView() const { return icon_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return title_; }

private:
    std::shared_ptr<UIImageView> content_, icon_;
    std::shared_ptr<UILabel> title_;
};
