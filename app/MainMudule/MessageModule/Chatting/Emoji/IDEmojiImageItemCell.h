// IDEmojiImageItemCell: a sticker tile of a picture page: the picture inset 3 points, aspect fit. The add tile
// shows "ID_收藏表情加号"; a sticker with a local file shows it; one without is fetched through
// IDEmojiPictureLoader and takes touches only once its picture has arrived (a new tile takes them at once).
// IDEmojiImageTitleItemCell: a 40 x 40 picture over a grey 12-point title. Main thread only.
#pragma once

#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiBaseCell.h"

#include "uikit/controls/UILabel.h"

class IDEmojiImageItemCell : public IDEmojiBaseCell {
public:
    static constexpr const char* kReuseIdentifier = "IDEmojiImageItemCell";
    IDEmojiImageItemCell();
    const char* className() const override { return "IDEmojiImageItemCell"; }
    void configEmoji(const std::shared_ptr<IDEmoji>& item);
    void prepareForReuse() override;
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> imageView_;
    std::uint64_t load_ = 0; // identifies the latest picture request
};

class IDEmojiImageTitleItemCell : public IDEmojiBaseCell {
public:
    static constexpr const char* kReuseIdentifier = "IDEmojiImageTitleItemCell";
    IDEmojiImageTitleItemCell();
    const char* className() const override { return "IDEmojiImageTitleItemCell"; }
    void setEmojiItem(const std::shared_ptr<IDEmoji>& item) override;
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& label() const { return label_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> label_;
};
