// Face tile: emoji text or face picture.
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiFaceItemCell.h"

// Keeps a picture view and a text label in nearly the same spot and shows one of them, chosen by
// the item's type in setEmojiItem. The view not chosen is emptied as well as hidden, so a reused
// tile keeps nothing of its former item.
IDEmojiFaceItemCell::IDEmojiFaceItemCell() : IDEmojiBaseCell(kReuseIdentifier) {
    imageView_ = UIImageView::create();
    imageView_->setContentMode(UIViewContentMode::scaleAspectFit);
    contentView()->addSubview(imageView_);
    emojiLabel_ = UILabel::create();
    emojiLabel_->setFont(UIFont::systemFontOfSize(35));
    emojiLabel_->setTextColor(UIColor::blackColor());
    emojiLabel_->setTextAlignment(NSTextAlignment::center);
    emojiLabel_->setAdjustsFontSizeToFitWidth(true);
    contentView()->addSubview(emojiLabel_);
}

UIImagePtr IDEmojiFaceItemCell::facePicture(const std::string& name) {
    if (name.empty())
        return nullptr;
    // A placeholder image counts as missing, so the search moves on to the ".png" name.
    for (const std::string& candidate : {name, name + ".png"})
        if (auto image = UIImage::imageNamed(candidate); image && !image->isPlaceholder())
            return image;
    return nullptr;
}

void IDEmojiFaceItemCell::setEmojiItem(const std::shared_ptr<IDEmoji>& item) {
    IDEmojiBaseCell::setEmojiItem(item);
    // A null item counts as not text, so the picture view is shown with a null image.
    const bool text = item && item->type == IDEmoji::kTypeUnicode;
    emojiLabel_->setHidden(!text);
    imageView_->setHidden(text);
    emojiLabel_->setText(text ? item->emojiPath() : std::string());
    imageView_->setImage(!text && item ? facePicture(item->emojiName) : nullptr);
}

void IDEmojiFaceItemCell::layoutSubviews() {
    IDEmojiBaseCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double cx = CGRectGetMidX(b), cy = CGRectGetMidY(b);
    imageView_->setFrame(CGRectMake(cx - 18, cy - 18, 36, 36));
    // The label sits one point above the picture: in a 40 x 40 tile its top is 20 - 1 - 18 = 1,
    // the picture's 2.
    emojiLabel_->setFrame(CGRectMake(cx - 18, cy - 1 - 18, 36, 36));
}
