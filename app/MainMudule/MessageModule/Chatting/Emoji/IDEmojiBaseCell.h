// IDEmojiBaseCell: the common base of the emoji panel's item tiles: the item shown and a background picture view
// filling the content view that shows `highlightImage` while `showHighlightImage` is on. Main thread only.
#pragma once

#include "Classes/Model/IDEmoji.h"

#include "uikit/controls/UICollectionViewCell.h"
#include "uikit/controls/UIImageView.h"

#include <memory>

class IDEmojiBaseCell : public UICollectionViewCell {
public:
    explicit IDEmojiBaseCell(const std::string& reuseIdentifier);
    const char* className() const override { return "IDEmojiBaseCell"; }

    const std::shared_ptr<IDEmoji>& emojiItem() const { return emojiItem_; }
    virtual void setEmojiItem(const std::shared_ptr<IDEmoji>& item) { emojiItem_ = item; }
    bool showHighlightImage() const { return showHighlightImage_; }
    void setShowHighlightImage(bool show);
    const std::shared_ptr<UIImageView>& bgView() const { return bgView_; }
    UIImagePtr highlightImage;

    void layoutSubviews() override;

protected:
    std::shared_ptr<IDEmoji> emojiItem_;

private:
    bool showHighlightImage_ = false;
    std::shared_ptr<UIImageView> bgView_;
};
