// IDEmojiScrollImageCell: the page of a picture group: a vertically scrolling grid of sticker tiles, titled ones
// for group types 2 and 6. A tapped tile is reported to the delegate (the panel). Main thread only; the delegate
// is weak.
#pragma once

#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiGroup.h"

#include "uikit/controls/UICollectionView.h"

class IDEmojiScrollImageCellDelegate {
public:
    virtual ~IDEmojiScrollImageCellDelegate() = default;
    virtual void didClickEmojiFace(const std::shared_ptr<IDEmoji>&) {}
};

class IDEmojiScrollImageCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "IDEmojiScrollImageCell";
    IDEmojiScrollImageCell();
    const char* className() const override { return "IDEmojiScrollImageCell"; }

    std::weak_ptr<IDEmojiScrollImageCellDelegate> delegate;
    // Shows a group; the group already shown changes nothing (not even the move to the top).
    void configCollect(const IDEmojiGroupPtr& group, bool scrollToTop);
    void reset();

    const IDEmojiGroupPtr& emojiGroup() const { return emojiGroup_; }
    const IDEmojiList& dataSource() const { return dataSource_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    void layoutSubviews() override;

    CGSize cellSize;
    double minimumLineSpacing = 0;
    double minimumInteritemSpacing = 0;
    UIEdgeInsets sectionInsets;

private:
    class Grid;
    std::shared_ptr<Grid> grid_;
    IDEmojiGroupPtr emojiGroup_;
    IDEmojiList dataSource_;
    std::shared_ptr<UICollectionView> collectionView_;
};
