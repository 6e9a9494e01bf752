// IDMessageOfImageCell: the row of a picture message: the picture inside a bubble without artwork, sized by
// IDTableViewCellUtility::displaySize, a loading spinner, "点击加载" to retry a failed load, and for my own picture
// while it uploads or waits a dark shade that shrinks as the percentage counts up (one percent per 0.016 s towards
// the last value reported; never backwards except to 0, never above 99 before the message is sent), with "发送中"
// or "排队" beside the bubble. IDMessageOfGifImageCell derives from it. Main thread only.
#pragma once

#include "MainMudule/MessageModule/Cells/IDBaseMessageCell.h"
#include "Shared/ATSafeTimer.h"

class IDMessageOfImageCell : public IDBaseMessageCell {
public:
    using IDBaseMessageCell::IDBaseMessageCell;
    const char* className() const override { return "IDMessageOfImageCell"; }
    void commonInit() override;
    void prepareForReuse() override;
    void removeFromSuperview();
    void configChateMessageCell(const ATMessageItemPtr& message, NSIndexPath indexPath, std::int64_t chatType,
                                bool isEditing) override;
    void setProgress(double progress, bool animated) override;
    const std::shared_ptr<UIImageView>& messageOfImageCellImageView() const { return msgImageView_; }
    virtual void loadImageViewContent();
    void configMessageStatus();
    void updateShadowViewHeightContraint();
    void didTapLoadFailLabel();

    int currentPercentCount() const { return current_; }
    int setToPercentCount() const { return target_; }
    std::shared_ptr<UILabel> progressLabelIfAny() const { return progressLabel_; }
    std::shared_ptr<UIView> progressShadowViewIfAny() const { return shadow_; }
    std::shared_ptr<UILabel> sendStatusLabelIfAny() const { return sendStatus_; }
    std::shared_ptr<UILabel> loadFailLabelIfAny() const { return loadFail_; }
    const std::shared_ptr<UIActivityIndicatorView>& loadIndicatorView();
    bool isCounting() const { return timer_ != nullptr; }

protected:
    virtual std::shared_ptr<UIImageView> makePictureView();
    // The display size of the picture.
    virtual CGSize pictureSize() const;
    const std::shared_ptr<UILabel>& progressLabel();
    const std::shared_ptr<UIView>& progressShadowView();
    const std::shared_ptr<UILabel>& sendStatusLabel();
    const std::shared_ptr<UILabel>& loadFailLabel();
    void setShade(int percent);
    void dropUploadViews();
    void loaded(UIImagePtr image);

    std::shared_ptr<UIImageView> msgImageView_;
    std::shared_ptr<UILabel> progressLabel_, sendStatus_, loadFail_;
    std::shared_ptr<UIView> shadow_;
    std::shared_ptr<UIActivityIndicatorView> loadIndicator_;
    std::shared_ptr<ATSafeTimer> timer_;
    int current_ = 0, target_ = 0;
    CGSize size_;
};
