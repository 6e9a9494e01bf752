// IDEmojiGroupCell: one tab of the emoji panel's bottom bar: the group's icon (at most 30 x 30, centred) on the chat
// background, a white pill behind it while selected. Main thread only.
#pragma once

#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiGroup.h"

#include "uikit/controls/UICollectionViewCell.h"
#include "uikit/controls/UIImageView.h"

class IDEmojiGroupCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "IDEmojiGroupCell";
    IDEmojiGroupCell();
    const char* className() const override { return "IDEmojiGroupCell"; }

    const IDEmojiGroupPtr& emojiGroup() const { return emojiGroup_; }
    void setEmojiGroup(const IDEmojiGroupPtr& group);
    const std::shared_ptr<UIImageView>& groupIconView() const { return groupIconView_; }
    const std::shared_ptr<UIView>& selectedBackgroundView() const { return selectedBackground_; }
    void setSelected(bool selected) override;
    void layoutSubviews() override;

private:
    IDEmojiGroupPtr emojiGroup_;
    std::shared_ptr<UIImageView> groupIconView_;
    std::shared_ptr<UIView> selectedBackground_;
};
