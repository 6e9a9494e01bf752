// Sticker tiles: local file, add tile or remote picture.
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiImageItemCell.h"

#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiPictureLoader.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "foundation/NSFileManager.h"

// Fills two kinds of picture tile, whose remote pictures arrive through a shared loader after the
// tile may have moved on to another item. Each tile therefore checks in the callback that the
// answer still belongs to it: the plain tile compares a request number, the titled tile compares
// the item itself. Callbacks hold the tile weakly, so a pending load does not keep it alive.
IDEmojiImageItemCell::IDEmojiImageItemCell() : IDEmojiBaseCell(kReuseIdentifier) {
    imageView_ = UIImageView::create();
    imageView_->setContentMode(UIViewContentMode::scaleAspectFit);
    contentView()->addSubview(imageView_);
    highlightImage = UIImage_imageWithColor(UIColor_chatBackgroundColor());
}

void IDEmojiImageItemCell::prepareForReuse() {
    IDEmojiBaseCell::prepareForReuse();
    // Without this, configEmoji would take the same item as already shown and leave the reused
    // tile blank.
    emojiItem_.reset();
    imageView_->setImage(nullptr);
    // Makes the answer to a request still under way stale, so it cannot fill the emptied tile.
    ++load_;
    // Touches stay off until configEmoji has a picture to show for the next item.
    setUserInteractionEnabled(false);
}

void IDEmojiImageItemCell::configEmoji(const std::shared_ptr<IDEmoji>& item) {
    // The same item again keeps the picture and any request under way, so nothing is loaded twice.
    if (!item || item == emojiItem_)
        return;
    setEmojiItem(item);
    if (item->type == IDEmoji::kTypeAddTile) {
        imageView_->setImage(UIImage::imageNamed("ID_收藏表情加号"));
        setUserInteractionEnabled(true);
        return;
    }
    const std::string path = item->emojiPath();
    if (!path.empty() && NSFileManager::defaultManager().fileExistsAtPath(path)) {
        imageView_->setImage(UIImage::imageWithContentsOfFile(path));
        setUserInteractionEnabled(true);
        return;
    }
    auto& loader = IDEmojiPictureLoader::shared();
    // With load_ at 0, item A gets ticket 1, reuse raises load_ to 2 and item B gets ticket 3; A's
    // late answer still carries 1 and is dropped.
    const std::uint64_t ticket = ++load_;
    std::weak_ptr<IDEmojiImageItemCell> weak = std::static_pointer_cast<IDEmojiImageItemCell>(shared_from_this());
    loader.load(loader.address(*item), [weak, ticket](UIImagePtr image, bool failed) {
        auto self = weak.lock();
        if (!self || self->load_ != ticket)
            return;
        self->imageView_->setImage(image);
        // A failed load may still deliver an image, which is shown, but it does not turn touches
        // on.
        if (image && !failed)
            self->setUserInteractionEnabled(true);
    });
}

void IDEmojiImageItemCell::layoutSubviews() {
    IDEmojiBaseCell::layoutSubviews();
    imageView_->setFrame(CGRectInset(contentView()->bounds(), 3, 3));
}

IDEmojiImageTitleItemCell::IDEmojiImageTitleItemCell() : IDEmojiBaseCell(kReuseIdentifier) {
    highlightImage = UIImage_imageWithColor(UIColor_chatBackgroundColor());
    imageView_ = UIImageView::create();
    contentView()->addSubview(imageView_);
    label_ = UILabel::create();
    label_->setFont(UIFont::systemFontOfSize(12));
    label_->setTextColor(UIColor::grayColor());
    label_->setTextAlignment(NSTextAlignment::center);
    contentView()->addSubview(label_);
}

void IDEmojiImageTitleItemCell::setEmojiItem(const std::shared_ptr<IDEmoji>& item) {
    IDEmojiBaseCell::setEmojiItem(item);
    label_->setText(item ? item->emojiName : std::string());
    // Set before the request starts, so a reused tile does not show its former picture while
    // loading; it also stays when the load fails.
    imageView_->setImage(UIImage::imageNamed("icon_imageLoad_placeholder"));
    if (!item)
        return;
    auto& loader = IDEmojiPictureLoader::shared();
    std::weak_ptr<IDEmojiImageTitleItemCell> weak =
        std::static_pointer_cast<IDEmojiImageTitleItemCell>(shared_from_this());
    // Capturing the item keeps it alive, so the pointer comparison below cannot match a different
    // item created at the same address.
    loader.load(item->emojiURL, [weak, item](UIImagePtr image, bool failed) {
        auto self = weak.lock();
        if (self && self->emojiItem_ == item && image && !failed)
            self->imageView_->setImage(image);
    });
}

void IDEmojiImageTitleItemCell::layoutSubviews() {
    IDEmojiBaseCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    bgView()->setFrame(CGRectMake(0, 0, b.size.width, b.size.width));
    const double labelHeight = label_->font().lineHeight();
    label_->setFrame(CGRectMake(0, b.size.height - labelHeight, b.size.width, labelHeight));
    // The picture's lower edge touches the top of the title: in an 80-point tile with a 15-point
    // line the title starts at 65 and the picture at 25.
    imageView_->setFrame(CGRectMake(CGRectGetMidX(b) - 20, label_->frame().origin.y - 40, 40, 40));
}
