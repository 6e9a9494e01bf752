// IDEmojiFaceItemCell: a tile of the face page: a Unicode emoji as 35-point text, or a face as its picture
// (36 x 36, centred). A face without a picture in the bundle shows an empty tile. Main thread only.
#pragma once

#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiBaseCell.h"

#include "uikit/controls/UILabel.h"

class IDEmojiFaceItemCell : public IDEmojiBaseCell {
public:
    static constexpr const char* kReuseIdentifier = "IDEmojiFaceItemCell";
    IDEmojiFaceItemCell();
    const char* className() const override { return "IDEmojiFaceItemCell"; }

    void setEmojiItem(const std::shared_ptr<IDEmoji>& item) override;
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& emojiLabel() const { return emojiLabel_; }
    void layoutSubviews() override;

    // The bundle picture of a face: by its bare name, else "<name>.png"; nullptr when neither exists.
    static UIImagePtr facePicture(const std::string& name);

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> emojiLabel_;
};
