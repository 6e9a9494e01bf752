// IDEmojiMenuView: the emoji panel under the input bar: one page per group in a horizontally paged area 203 points
// high (the face page, or a picture page for other kinds) above the 37-point bottom bar of group tabs and "发送".
// It keeps no text: tapped items, the delete button and the send button go to its delegate (the input bar
// controller). Widths follow the main screen. Main thread only; the delegate is weak. Make it with create().
#pragma once

#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiMenuBottomBar.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiScrollFaceCell.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiScrollImageCell.h"

class IDEmojiMenuView;

class IDEmojiMenuViewDelegate {
public:
    virtual ~IDEmojiMenuViewDelegate() = default;
    // didSelectedEmojiItem: an item of any page was tapped.
    virtual void emojiKeyboard(IDEmojiMenuView&, const std::shared_ptr<IDEmoji>& /*item*/) {}
    virtual void emojiKeyboardDidClickDeleteBtn() {}
    virtual void emojiKeyboardSendButtonDown() {}
    // Part of the interface; the panel never sends these.
    virtual void emojiKeyboard(IDEmojiMenuView&, const std::shared_ptr<IDEmoji>& /*touched*/, CGRect /*atRect*/) {}
    virtual void emojiKeyboardCancelTouchEmojiItem(IDEmojiMenuView&) {}
    virtual void emojiKeyboardEmojiEditButtonDown() {}
    virtual void emojiKeyboardMyEmojiEditButtonDown() {}
    virtual void emojiKeyboard(IDEmojiMenuView&, std::int64_t /*selectedEmojiGroupType*/) {}
};

class IDEmojiMenuView : public UIView,
                        public UICollectionViewDataSource,
                        public UICollectionViewDelegateFlowLayout,
                        public IDEmojiScrollFaceCellDelegate,
                        public IDEmojiScrollImageCellDelegate,
                        public IDEmojiMenuBottomBarDelegate {
public:
    static constexpr double kPageHeight = 203;
    static constexpr double kBarHeight = 37;

    explicit IDEmojiMenuView(CGRect frame = CGRectZero);
    static std::shared_ptr<IDEmojiMenuView> create(CGRect frame = CGRectZero);
    const char* className() const override { return "IDEmojiMenuView"; }

    std::weak_ptr<IDEmojiMenuViewDelegate> delegate;
    std::int64_t shouldScrollToTopIndex = 0;

    const IDEmojiGroupList& emojiGroupData() const { return emojiGroupData_; }
    void setEmojiGroupData(const IDEmojiGroupList& groups);
    // Shows or hides the face page's delete button; nothing while no face page exists.
    void configEmojiDeleteBtnShow(bool show);
    // Back to the first page, without animation.
    void reset();

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<IDEmojiMenuBottomBar>& emojiMenuBottomBar() const { return bottomBar_; }
    std::shared_ptr<IDEmojiScrollFaceCell> emojiCell() const { return emojiCell_.lock(); }

    // Page area.
    long numberOfSectionsInCollectionView(UICollectionView&) override { return long(emojiGroupData_.size()); }
    long numberOfItemsInSection(UICollectionView&, long) override { return 1; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, NSIndexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, NSIndexPath) override;
    std::optional<double> minimumLineSpacingForSectionAtIndex(UICollectionView&, long) override { return 0.0; }
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(UICollectionView&, long) override { return 0.0; }
    void scrollViewWillEndDragging(UIScrollView&, CGPoint velocity, CGPoint* targetContentOffset) override;

    // Pages and bar.
    void didClickEmojiFace(const std::shared_ptr<IDEmoji>& item) override;
    void didClickDeleteBtn() override;
    void emojiMenuBottomBar(IDEmojiMenuBottomBar&, const IDEmojiGroupPtr& group, long index) override;
    void emojiMenuBottomBarSendButtonDown(IDEmojiMenuBottomBar&) override;

private:
    void wire();
    IDEmojiGroupList emojiGroupData_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<IDEmojiMenuBottomBar> bottomBar_;
    std::weak_ptr<IDEmojiScrollFaceCell> emojiCell_;
};
