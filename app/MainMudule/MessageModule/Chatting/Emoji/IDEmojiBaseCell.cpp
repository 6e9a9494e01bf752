// Base tile: the background picture view.
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiBaseCell.h"

// Adds a picture view on construction, stretches it over the content view at each layout, and sets
// or clears its image through the highlight flag.
IDEmojiBaseCell::IDEmojiBaseCell(const std::string& reuseIdentifier) : UICollectionViewCell(reuseIdentifier) {
    bgView_ = UIImageView::create();
    contentView()->addSubview(bgView_);
}

void IDEmojiBaseCell::setShowHighlightImage(bool show) {
    showHighlightImage_ = show;
    // `highlightImage` is read only here, so assign it before switching the flag on.
    bgView_->setImage(show ? highlightImage : nullptr);
}

void IDEmojiBaseCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    bgView_->setFrame(contentView()->bounds());
}
