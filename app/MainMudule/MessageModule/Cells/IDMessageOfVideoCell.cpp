// The video row.
#include "MainMudule/MessageModule/Cells/IDMessageOfVideoCell.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/Cells/IDTableViewCellUtility.h"
#include "Shared/UIColor+ATAdditions.h"
#include "media/video/AVAsset.h"
#include "uikit/views/ConstraintMaker.h"

// Shows a video message as a thumbnail with a play icon, which gives way to an upload display
// while the message is being sent. configChateMessageCell takes the picture from the device or
// else from the server, sizes the bubble and ends in configMessageStatus, which picks the overlay
// from the message's status. setProgress moves the pie between configurations and remembers the
// last figure in progress. The pie and the ring are created on first use and reset when dropped,
// so a null pointer means that the overlay is not on screen.
void IDMessageOfVideoCell::commonInit() {
    IDBaseMessageCell::commonInit();
    video_ = UIImageView::create();
    video_->setBackgroundColor(UIColor_colorWithHex(0xDEDFE1));
    video_->setClipsToBounds(true);
    video_->layer().setCornerRadius(12.5);
    video_->setContentMode(UIViewContentMode::scaleAspectFill);
    play_ = UIImageView::create(UIImage::imageNamed("icon_message_cell_videoPlay_gray"));
    messageBackgroudView()->addSubview(video_);
    video_->addSubview(play_);
    play_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size().mas_equalTo(CGSizeMake(40, 40));
        make.center().equalTo(video_);
    });
}

void IDMessageOfVideoCell::prepareForReuse() {
    IDBaseMessageCell::prepareForReuse();
    video_->setImage(nullptr);
    // setProgress refuses lower figures, so a row reused after reaching 0.8 would ignore a new
    // upload until it passed 0.8.
    progress = 0;
    dropPie();
    dropRing();
}

std::string IDMessageOfVideoCell::thumbnailAddress(const ATMessageItem& m, CGSize d) {
    // The sizes are cut to whole numbers: a display size of 120.7 x 90 ends in "_120x90.jpg".
    return m.fileurl + "_" + std::to_string(int(d.width)) + "x" + std::to_string(int(d.height)) + ".jpg";
}

std::optional<UIImagePtr> IDMessageOfVideoCell::localThumbnail(const ATMessageItem& m) {
    std::string thumb = m.filename;
    // The search resumes behind each replacement, so "a.mp4.mp4" becomes "a.PNG.PNG". The match is
    // case-sensitive, and a name without ".mp4" is looked up unchanged.
    for (std::size_t at = thumb.find(".mp4"); at != std::string::npos; at = thumb.find(".mp4", at + 4))
        thumb.replace(at, 4, ".PNG");
    if (!thumb.empty())
        if (UIImagePtr cached = ATFileManagerHelper::readFileOfCurrentUserAsImageWithFilename(thumb))
            return cached;
    const std::string path = m.filepath();
    if (path.empty() || !ATFileManagerHelper::existsItemAtPath(path))
        return std::nullopt;
    auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(AVURLAsset::URLAssetWithURL(path));
    // The transform applies the track's rotation, so a portrait recording is not drawn on its
    // side. Zero tolerances ask for the exact frame, not a nearby key frame.
    generator->appliesPreferredTrackTransform = true;
    generator->requestedTimeToleranceBefore = kCMTimeZero;
    generator->requestedTimeToleranceAfter = kCMTimeZero;
    auto frame = generator->copyCGImageAtTime(CMTimeMake(60, 600));
    // A null picture returned here still counts as a value, unlike nullopt, so the caller does not
    // turn to the server thumbnail.
    return frame ? frame.value() : nullptr;
}

void IDMessageOfVideoCell::configChateMessageCell(const ATMessageItemPtr& msg, NSIndexPath indexPath, std::int64_t type,
                                                  bool editing) {
    IDBaseMessageCell::configChateMessageCell(msg, indexPath, type, editing);
    messageBackgroudView()->setImage(nullptr);
    messageBackgroudView()->setHighlightedImage(nullptr);
    if (!msg)
        return;
    CGSize d = IDTableViewCellUtility::displaySize(*msg);
    const auto& services = context();
    if (auto local = localThumbnail(*msg)) {
        video_->setImage(*local);
        if (services.setThumbnail)
            services.setThumbnail(*msg, *local);
    } else if (services.loadImage) {
        auto w =
            std::weak_ptr<IDMessageOfVideoCell>(std::static_pointer_cast<IDMessageOfVideoCell>(shared_from_this()));
        // The weak pointer lets the result arrive after the cell is gone, in which case nothing
        // happens; a null image is not passed on either.
        services.loadImage(video_, thumbnailAddress(*msg, d), nullptr, [w](UIImagePtr image) {
            auto self = w.lock();
            if (self && self->message && image && self->context().setThumbnail)
                self->context().setThumbnail(*self->message, image);
        });
    }
    pinContentInsideBubble(video_);
    placeBubble(d.width + 10);
    // This runs on every configuration with a message, so a row that goes from sending to sent
    // loses its overlay and gets the play icon back.
    configMessageStatus();
}

// The result refers to the member itself, so a caller that keeps the reference sees it become null
// after dropPie.
const std::shared_ptr<SBPieChartView>& IDMessageOfVideoCell::indicatorView() {
    if (!pie_) {
        pie_ = SBPieChartView::create(CGRectZero);
        pie_->setPieChartType(3);
        pie_->setRadiusOffset(2);
        pie_->setProgressColor(UIColor::colorWithWhite(1, 0.8));
        pie_->setCircleBackgroundColor(UIColor::whiteColor());
        pie_->setProgressBackgroundColor(UIColor::colorWithWhite(0, 0.2));
        video_->addSubview(pie_);
        pie_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.size().mas_equalTo(CGSizeMake(40, 40));
            make.center().equalTo(video_);
        });
    }
    return pie_;
}

const std::shared_ptr<ATRoundAnimationView>& IDMessageOfVideoCell::roundAnimationView() {
    if (!ring_) {
        ring_ = ATRoundAnimationView::create(CGRectMake(0, 0, 40, 40));
        ring_->updateWithConfigure([](ATRoundAnimationViewConfigure& c) {
            c.outBackgroundColor = UIColor::clearColor();
            c.inBackgroundColor = UIColor::whiteColor();
            c.duration = 1;
            c.strokeStart = 0;
            c.strokeEnd = 0.8;
            c.inLineWidth = c.outLineWidth = 1;
            c.position = 1;
        });
        video_->addSubview(ring_);
        ring_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.size().mas_equalTo(CGSizeMake(40, 40));
            make.center().equalTo(video_);
        });
        ring_->startAnimation();
    }
    return ring_;
}

void IDMessageOfVideoCell::dropPie() {
    if (pie_)
        pie_->removeFromSuperview();
    pie_.reset();
}

void IDMessageOfVideoCell::dropRing() {
    if (ring_)
        ring_->removeFromSuperview();
    ring_.reset();
}

void IDMessageOfVideoCell::statusText(const char* text) {
    // sendStatus_ may be null at this point, as it is reset once sending ends;
    // placeSendStatusLabel has to leave a label in it for the next line.
    placeSendStatusLabel(sendStatus_);
    sendStatus_->setText(text);
}

void IDMessageOfVideoCell::configMessageStatus() {
    const auto& services = context();
    const auto status = message->status;
    // Both guids must match and be non-empty. Without the empty check, a message with no guid
    // could match an uploader that reports an empty one.
    const bool current = services.uploadGuid && !message->guid.empty() && message->guid == services.uploadGuid();
    if (status == ATMessageItem::kStatusSending || status == ATMessageItem::kStatusCreated) {
        play_->setHidden(true);
        if (!message->fileurl.empty())
            setProgress(0.99, false);
        else if (current)
            setProgress(services.uploadPercent ? services.uploadPercent() : 0, false);
        else if (status == ATMessageItem::kStatusSending && progress > 0) {
            // The uploader is not reporting on this message now, but an earlier figure is known,
            // so the pie is kept instead of falling back to the ring.
            dropRing();
            indicatorView()->updateDownloadedBytes(progress);
        } else {
            // Called for its side effect: it creates the ring and starts it spinning if there is
            // none yet.
            roundAnimationView();
            dropPie();
        }
        statusText(status == ATMessageItem::kStatusSending ? "发送中" : "排队");
        return;
    }
    dropPie();
    dropRing();
    play_->setHidden(false);
    if (sendStatus_)
        sendStatus_->removeFromSuperview();
    sendStatus_.reset();
}

void IDMessageOfVideoCell::setProgress(double p, bool) {
    // An equal figure passes, so a repeated value can bring back a dropped pie. After 0.6, a call
    // with 0.5 is ignored, while 0.95 is stored but drawn as 0.9.
    if (progress > p || !message || message->status != ATMessageItem::kStatusSending)
        return;
    progress = p;
    indicatorView()->updateDownloadedBytes(std::min(p, 0.9));
}
