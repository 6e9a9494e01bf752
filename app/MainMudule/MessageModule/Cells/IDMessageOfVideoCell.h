// IDMessageOfVideoCell: the row of a short video: its thumbnail in a rounded frame with a play icon, and for a
// message being sent a pie of the upload (never above 90 % while it runs) or a spinning ring while no progress is
// known, with "发送中" or "排队" beside the bubble. Progress never goes back. Main thread only.
#pragma once

#include "MainMudule/MessageModule/Cells/IDBaseMessageCell.h"
#include "Shared/ATRoundAnimationView.h"
#include "Shared/SBPieChartView.h"

#include <optional>

class IDMessageOfVideoCell : public IDBaseMessageCell {
public:
    using IDBaseMessageCell::IDBaseMessageCell;
    const char* className() const override { return "IDMessageOfVideoCell"; }
    void commonInit() override;
    void prepareForReuse() override;
    void configChateMessageCell(const ATMessageItemPtr& message, NSIndexPath indexPath, std::int64_t chatType,
                                bool isEditing) override;
    void configMessageStatus();
    void setProgress(double progress, bool animated) override;
    const std::shared_ptr<UIImageView>& messageOfImageCellImageView() const { return video_; }
    // The address of the server thumbnail: fileurl + "_<w>x<h>.jpg".
    static std::string thumbnailAddress(const ATMessageItem& message, CGSize display);
    // The picture the device itself holds for the video: the cached still named like the file with ".PNG" for
    // ".mp4", else the frame at 0.1 s of the local file (nullptr when that frame cannot be made). None when neither
    // exists, so the server thumbnail is loaded. Decodes on the calling thread.
    static std::optional<UIImagePtr> localThumbnail(const ATMessageItem& message);

    double progress = 0;
    std::shared_ptr<SBPieChartView> indicatorViewIfAny() const { return pie_; }
    std::shared_ptr<ATRoundAnimationView> roundAnimationViewIfAny() const { return ring_; }
    std::shared_ptr<UILabel> sendStatusLabelIfAny() const { return sendStatus_; }
    const std::shared_ptr<UIImageView>& playImageView() const { return play_; }

private:
    const std::shared_ptr<SBPieChartView>& indicatorView();
    const std::shared_ptr<ATRoundAnimationView>& roundAnimationView();
    void dropPie();
    void dropRing();
    void statusText(const char* text);

    std::shared_ptr<UIImageView> video_, play_;
    std::shared_ptr<SBPieChartView> pie_;
    std::shared_ptr<ATRoundAnimationView> ring_;
    std::shared_ptr<UILabel> sendStatus_;
};
