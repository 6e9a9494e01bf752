// IDEmojiScrollFaceCell: the face page of the emoji panel: one vertically scrolling list of three sections (the
// recent items, the named faces, the Unicode emoji, each under its title) seven 45-point tiles to a row, and a
// floating delete button at the bottom right. Taps go to the delegate (the panel). Main thread only; the delegate
// is weak.
#pragma once

#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiGroup.h"

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UICollectionView.h"

class IDEmojiScrollFaceCellDelegate {
public:
    virtual ~IDEmojiScrollFaceCellDelegate() = default;
    virtual void didClickEmojiFace(const std::shared_ptr<IDEmoji>&) {}
    virtual void didClickDeleteBtn() {}
};

class IDEmojiScrollFaceCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "IDEmojiScrollFaceCell";
    IDEmojiScrollFaceCell();
    const char* className() const override { return "IDEmojiScrollFaceCell"; }

    std::weak_ptr<IDEmojiScrollFaceCellDelegate> delegate;
    const IDEmojiGroupPtr& emojiGroup() const { return emojiGroup_; }
    // Shows the group's recent, face and emoji lists as sections; a missing recent list shows none.
    void setEmojiGroup(const IDEmojiGroupPtr& group);
    void configDeleteBtnShow(bool show);
    void deleteButtonClick();
    // Back to the top of the list, without animation.
    void reset();

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<UIButton>& deleteButton() const { return deleteButton_; }
    const std::vector<IDEmojiList>& dataSource() const { return dataSource_; }
    void layoutSubviews() override;

    // The section titles, by section.
    static std::string titleForSection(long section);

private:
    class Lists;
    std::shared_ptr<Lists> lists_; // data source and delegate of the list
    IDEmojiGroupPtr emojiGroup_;
    std::vector<IDEmojiList> dataSource_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<UIButton> deleteButton_;
};
