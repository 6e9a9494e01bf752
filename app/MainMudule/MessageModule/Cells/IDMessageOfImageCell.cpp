// The picture row: layout, loading, upload shade and percentage.
#include "MainMudule/MessageModule/Cells/IDMessageOfImageCell.h"

#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/Cells/IDTableViewCellUtility.h"
#include "Shared/UIColor+ATAdditions.h"
#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <cmath>

// Shows a picture message, loads it, and draws the upload shade with its percentage.
// configChateMessageCell sizes the bubble, then calls loadImageViewContent, which ends in loaded()
// when the cache has no picture, and configMessageStatus, which feeds setProgress or drops the
// upload views. The labels, shade and spinner are built on first use, so their pointers may be
// null. current_ is the percentage last set and target_ the one the timer counts to; both return
// to 0 when the upload views are dropped.
std::shared_ptr<UIImageView> IDMessageOfImageCell::makePictureView() {
    return UIImageView::create();
}

void IDMessageOfImageCell::commonInit() {
    IDBaseMessageCell::commonInit();
    msgImageView_ = makePictureView();
    msgImageView_->setBackgroundColor(UIColor::whiteColor());
    msgImageView_->setClipsToBounds(true);
    msgImageView_->layer().setCornerRadius(12.5);
    msgImageView_->setContentMode(UIViewContentMode::scaleAspectFill);
    messageBackgroudView()->addSubview(msgImageView_);
}

CGSize IDMessageOfImageCell::pictureSize() const {
    return message ? IDTableViewCellUtility::displaySize(*message) : CGSizeZero;
}

const std::shared_ptr<UILabel>& IDMessageOfImageCell::progressLabel() {
    if (!progressLabel_) {
        progressLabel_ = UILabel::create();
        progressLabel_->setTextAlignment(NSTextAlignment::center);
        progressLabel_->setTextColor(UIColor::whiteColor());
        progressLabel_->setFont(UIFont::systemFontOfSize(17));
        msgImageView_->addSubview(progressLabel_);
        progressLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.center().equalTo(msgImageView_);
            make.height().mas_equalTo(20);
            make.width().lessThanOrEqualTo(40);
        });
    }
    return progressLabel_;
}

const std::shared_ptr<UIView>& IDMessageOfImageCell::progressShadowView() {
    if (!shadow_) {
        shadow_ = UIView::create();
        shadow_->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
        shadow_->setUserInteractionEnabled(false);
        msgImageView_->addSubview(shadow_);
        // A shade added after the label would cover it, so the label is brought forward; a label
        // added later lies on top anyway.
        if (progressLabel_)
            msgImageView_->bringSubviewToFront(progressLabel_);
        // setShade does nothing while shadow_ is null, so this has to follow the assignment above.
        // 0 percent covers the whole picture.
        setShade(0);
    }
    return shadow_;
}

void IDMessageOfImageCell::setShade(int percent) {
    if (!shadow_)
        return;
    // The shade is the part still to upload: 25 percent gives 0.75 of the picture's height, 100
    // gives 0. It hangs from the top edge, so the picture clears from the bottom up.
    const float f = std::max(0.0f, float(100 - percent) / 100.0f);
    shadow_->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left().top().right().equalTo(msgImageView_);
        make.height().equalTo(msgImageView_->mas_height()).multipliedBy(f);
    });
}

const std::shared_ptr<UIActivityIndicatorView>& IDMessageOfImageCell::loadIndicatorView() {
    if (!loadIndicator_) {
        loadIndicator_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::gray);
        loadIndicator_->hidesWhenStopped = true;
        msgImageView_->addSubview(loadIndicator_);
        loadIndicator_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.center().equalTo(msgImageView_);
            make.size().mas_equalTo(CGSizeMake(20, 20));
        });
    }
    return loadIndicator_;
}

const std::shared_ptr<UILabel>& IDMessageOfImageCell::sendStatusLabel() {
    placeSendStatusLabel(sendStatus_);
    return sendStatus_;
}

const std::shared_ptr<UILabel>& IDMessageOfImageCell::loadFailLabel() {
    if (!loadFail_) {
        loadFail_ = UILabel::create();
        loadFail_->setBackgroundColor(UIColor::clearColor());
        loadFail_->setText("点击加载");
        loadFail_->setFont(UIFont::systemFontOfSize(10));
        loadFail_->setTextAlignment(NSTextAlignment::center);
        loadFail_->setTextColor(UIColor_colorWithHex(0xF2F2F7));
        loadFail_->setUserInteractionEnabled(true);
        auto tap = std::make_shared<UITapGestureRecognizer>();
        // The cell owns the label, the label its recognizer and the recognizer this closure; a
        // strong pointer in it would close a cycle and keep the cell alive.
        auto w =
            std::weak_ptr<IDMessageOfImageCell>(std::static_pointer_cast<IDMessageOfImageCell>(shared_from_this()));
        tap->addTarget(shared_from_this(), [w](UIGestureRecognizer&) {
            if (auto self = w.lock())
                self->didTapLoadFailLabel();
        });
        loadFail_->addGestureRecognizer(tap);
        messageBackgroudView()->addSubview(loadFail_);
    }
    auto bubble = messageBackgroudView();
    loadFail_->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.top().bottom().equalTo(bubble);
        make.left().equalTo(bubble).offset(isMyMessage ? 0 : 6);
        make.right().equalTo(bubble).offset(isMyMessage ? -6 : 0);
    });
    return loadFail_;
}

void IDMessageOfImageCell::configChateMessageCell(const ATMessageItemPtr& msg, NSIndexPath indexPath, std::int64_t type,
                                                  bool editing) {
    IDBaseMessageCell::configChateMessageCell(msg, indexPath, type, editing);
    messageBackgroudView()->setImage(nullptr);
    messageBackgroudView()->setHighlightedImage(nullptr);
    if (!msg)
        return;
    // size_ has to be set before placeBubble uses it. The bubble is 10 points wider than the
    // picture, so a 150-point picture gets 160.
    size_ = pictureSize();
    pinContentInsideBubble(msgImageView_);
    placeBubble(size_.width + 10);
    loadImageViewContent();
    configMessageStatus();
}

void IDMessageOfImageCell::loaded(UIImagePtr image) {
    if (loadIndicator_)
        loadIndicator_->stopAnimating();
    // A null image is the failure report: the retry label appears and the thumbnail is left alone.
    if (!image) {
        loadFailLabel()->setHidden(false);
        return;
    }
    if (message && context().setThumbnail)
        context().setThumbnail(*message, image);
}

void IDMessageOfImageCell::loadImageViewContent() {
    const auto& services = context();
    if (auto image = services.imageCache ? services.imageCache(*message) : nullptr) {
        msgImageView_->setImage(image);
        if (services.setThumbnail)
            services.setThumbnail(*message, image);
        return;
    }
    // Started before the load, because a hook that completes at once would otherwise stop the
    // spinner first and leave it turning.
    loadIndicatorView()->startAnimating();
    auto w = std::weak_ptr<IDMessageOfImageCell>(std::static_pointer_cast<IDMessageOfImageCell>(shared_from_this()));
    if (services.loadImage)
        services.loadImage(msgImageView_, message->sdCacheURL(), nullptr, [w](UIImagePtr image) {
            if (auto self = w.lock())
                self->loaded(image);
        });
}

void IDMessageOfImageCell::didTapLoadFailLabel() {
    if (loadFail_)
        loadFail_->setHidden(true);
    // The call is virtual, so a GIF row retries through its own sources. Another failure shows the
    // same label again through loaded().
    loadImageViewContent();
}

void IDMessageOfImageCell::dropUploadViews() {
    if (sendStatus_)
        sendStatus_->removeFromSuperview();
    if (shadow_)
        shadow_->removeFromSuperview();
    if (progressLabel_)
        progressLabel_->removeFromSuperview();
    sendStatus_.reset();
    shadow_.reset();
    progressLabel_.reset();
    timer_.reset();
    // setProgress drops values not above current_, so a leftover 99 would block the next upload's
    // 30.
    current_ = target_ = 0;
}

void IDMessageOfImageCell::configMessageStatus() {
    const auto status = message->status;
    if (status != ATMessageItem::kStatusSending && status != ATMessageItem::kStatusCreated) {
        dropUploadViews();
        return;
    }
    const auto& services = context();
    // An address already set while the status is still sending or created holds the count at 99.
    // The guid must be non-empty to match, since uploadGuid is empty when nothing uploads.
    if (!message->fileurl.empty())
        setProgress(0.99, false);
    else if (services.uploadGuid && !message->guid.empty() && message->guid == services.uploadGuid())
        setProgress(services.uploadPercent ? services.uploadPercent() : 0, false);
    else {
        // No figure is known for this message yet: the shade shows in both states, the label only
        // once the status is sending.
        progressLabel()->setText("0%");
        progressLabel()->setHidden(status == ATMessageItem::kStatusCreated);
        progressShadowView()->setHidden(false);
    }
    sendStatusLabel()->setText(status == ATMessageItem::kStatusSending ? "发送中" : "排队");
}

void IDMessageOfImageCell::setProgress(double progress, bool animated) {
    // Never 100 before the message is sent; a report of 0 is always taken.
    int p = std::min(99, int(std::trunc(std::clamp(progress, 0.0, 1.0) * 100)));
    // Truncation turns 0.426 into 42, and 1.0 is cut from 100 to 99. A value equal to current_ is
    // dropped too, unless it is 0.
    if (p != 0 && current_ >= p)
        return;
    progressLabel()->setHidden(false);
    progressShadowView()->setHidden(false);
    // An animated report only moves target_, and the timer's ticks then raise current_. A direct
    // report sets current_ at once and leaves a running timer alone.
    if (animated) {
        target_ = p;
        timer_ = ATSafeTimer::at_scheduledTimerWithTimeInterval(
            0.016,
            std::weak_ptr<IDMessageOfImageCell>(std::static_pointer_cast<IDMessageOfImageCell>(shared_from_this())),
            &IDMessageOfImageCell::updateShadowViewHeightContraint, {}, true, NSRunLoopCommonModes);
        return;
    }
    current_ = p;
    progressLabel()->setText(std::to_string(p) + "%");
    setShade(p);
}

void IDMessageOfImageCell::updateShadowViewHeightContraint() {
    // Ticks at or past the target do nothing. Each earlier one adds a single percent, so 0 to 42
    // takes 42 ticks, about 0.67 s at 0.016 s each.
    if (current_ >= target_)
        return;
    ++current_;
    progressLabel()->setText(std::to_string(current_) + "%");
    setShade(current_);
}

void IDMessageOfImageCell::prepareForReuse() {
    IDBaseMessageCell::prepareForReuse();
    msgImageView_->setImage(nullptr);
    if (loadFail_)
        loadFail_->removeFromSuperview();
    loadFail_.reset();
    if (shadow_)
        shadow_->removeFromSuperview();
    if (progressLabel_)
        progressLabel_->removeFromSuperview();
    shadow_.reset();
    progressLabel_.reset();
    timer_.reset();
    current_ = target_ = 0;
}

void IDMessageOfImageCell::removeFromSuperview() {
    // A row taken out of its parent gives up its timer; the next animated setProgress that is
    // accepted creates a new one.
    timer_.reset();
    UIView::removeFromSuperview();
}
