// IDEmojiMenuBottomBar: the strip under the emoji pages: one 45 x 30 tab per group and the yellow "发送" button.
// A tapped tab is selected and reported to the delegate (the panel); scrollToIndex follows the pages without
// reporting. Main thread only; the delegate is weak.
#pragma once

#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiGroup.h"

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UICollectionView.h"

#include <optional>

class IDEmojiMenuBottomBar;

class IDEmojiMenuBottomBarDelegate {
public:
    virtual ~IDEmojiMenuBottomBarDelegate() = default;
    virtual void emojiMenuBottomBar(IDEmojiMenuBottomBar&, const IDEmojiGroupPtr& /*group*/, long /*index*/) {}
    virtual void emojiMenuBottomBarSendButtonDown(IDEmojiMenuBottomBar&) {}
};

class IDEmojiMenuBottomBar : public UIView {
public:
    explicit IDEmojiMenuBottomBar(CGRect frame = CGRectZero);
    static std::shared_ptr<IDEmojiMenuBottomBar> create(CGRect frame);
    const char* className() const override { return "IDEmojiMenuBottomBar"; }

    std::weak_ptr<IDEmojiMenuBottomBarDelegate> delegate;
    std::int64_t sendButtonStatus = 0;

    const IDEmojiGroupList& emojiGroupData() const { return emojiGroupData_; }
    // A list equal to the current one element by element changes nothing; a first non-empty list selects tab 0.
    void setEmojiGroupData(const IDEmojiGroupList& groups);
    const std::optional<NSIndexPath>& curIndexPath() const { return curIndexPath_; }
    // Selects the tab; a tab other than the selected one is stored and reported to the delegate.
    void setCurIndexPath(NSIndexPath path);
    // Selects tab `index` without reporting; an index out of range is ignored.
    void scrollToIndex(long index);
    void sendButtonClick();

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<UIButton>& sendButton() const { return sendButton_; }
    void layoutSubviews() override;

private:
    class Tabs;
    void initUI();
    std::shared_ptr<Tabs> tabs_;
    IDEmojiGroupList emojiGroupData_;
    std::optional<NSIndexPath> curIndexPath_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<UIButton> sendButton_;
};
