// IDMessageOfFileCell: the row of a file message: the type icon (or the picture of an image file), the name, the
// size and a state text in a 200-point bubble, and while my own file is sent a thin green upload bar (moving only
// forward) and "发送中" or "排队" beside the bubble. Main thread only.
#pragma once

#include "MainMudule/MessageModule/Cells/IDBaseMessageCell.h"
#include "uikit/controls/UIProgressView.h"

class IDMessageOfFileCell : public IDBaseMessageCell {
public:
    using IDBaseMessageCell::IDBaseMessageCell;
    const char* className() const override { return "IDMessageOfFileCell"; }
    void commonInit() override;
    void prepareForReuse() override;
    void configChateMessageCell(const ATMessageItemPtr& message, NSIndexPath indexPath, std::int64_t chatType,
                                bool isEditing) override;
    void configMessageStatus();
    void setProgress(double progress, bool animated) override;
    const std::shared_ptr<UIImageView>& messageOfImageCellImageView() const { return icon_; }

    const std::shared_ptr<UILabel>& titleLabel() const { return title_; }
    const std::shared_ptr<UILabel>& sizeLabel() const { return size_; }
    const std::shared_ptr<UILabel>& statusLabel() const { return status_; }
    std::shared_ptr<UIProgressView> uploadProgressViewIfAny() const { return bar_; }
    std::shared_ptr<UILabel> sendStatusLabelIfAny() const { return sendStatus_; }

private:
    void placeIcon(double raise);
    const std::shared_ptr<UIProgressView>& uploadProgressView();
    void dropUpload();

    std::shared_ptr<UIImageView> icon_;
    std::shared_ptr<UILabel> title_, size_, status_, sendStatus_;
    std::shared_ptr<UIProgressView> bar_;
};
