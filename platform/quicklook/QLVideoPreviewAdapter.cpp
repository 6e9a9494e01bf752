// A video file played through the shared video layer's player.
#include "quicklook/QLVideoPreviewAdapter.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIColor.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/text/UIFont.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Plays one video file in a layer under a play mark, a length label and a button covering the
// whole view. loadFile starts the opening and returns; a status change later settles the item once
// as playable or failed, and until then taps do nothing. After that, taps switch between playing
// and paused, and reaching the end makes the next tap start over. stop undoes the wiring for good,
// and the destructor calls it as well.
std::string durationText(double seconds) {
    long total = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", total / 60, total % 60);
    return text;
}

// A white play mark in a dark disc.
UIImagePtr playMarkImage() {
    const double d = 64;
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(d, d), false, 0);
    auto* ctx = UIGraphicsGetCurrentContext();
    if (ctx) {
        ctx->setFillColor(UIColor::colorWithWhite(0, 0.45));
        ctx->fillEllipseInRect(CGRectMake(0, 0, d, d));
        ctx->setFillColor(UIColor::whiteColor());
        // The triangle has corners near (25.6, 19.2), (46.1, 32) and (25.6, 44.8). Its centre of
        // mass lies at about x = 32.4, so it looks centred in the 64-point disc.
        ctx->moveToPoint(d * 0.4, d * 0.3);
        ctx->addLineToPoint(d * 0.72, d * 0.5);
        ctx->addLineToPoint(d * 0.4, d * 0.7);
        ctx->closePath();
        ctx->fillPath();
    }
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

} // namespace

QLVideoPreviewAdapter::QLVideoPreviewAdapter(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::blackColor());
    playerLayer_ = std::make_shared<AVPlayerLayer>();
    playerLayer_->setVideoGravity(AVLayerVideoGravityResizeAspect);
    playerLayer_->setFrame(bounds());
    // Added before the subviews, so the picture lies beneath the mark and the label.
    layer().addSublayer(playerLayer_);
    playMark_ = std::make_shared<UIImageView>(CGRectMake(0, 0, 64, 64));
    playMark_->setImage(playMarkImage());
    // Hidden until the item is known to be playable, since a tap has no effect before then.
    playMark_->setHidden(true);
    addSubview(playMark_);
    durationLabel_ = std::make_shared<UILabel>(CGRectZero);
    durationLabel_->setTextColor(UIColor::whiteColor());
    durationLabel_->setFont(UIFont::systemFontOfSize(14));
    durationLabel_->setTextAlignment(NSTextAlignment::center);
    addSubview(durationLabel_);
    // Added last and sized to the whole view, so it lies on top and a tap anywhere counts.
    tapArea_ = std::make_shared<UIButton>(bounds());
    tapArea_->addAction([this](UIControl&) { togglePlay(); }, UIControlEventTouchUpInside);
    addSubview(tapArea_);
}

QLVideoPreviewAdapter::~QLVideoPreviewAdapter() {
    stop();
}

void QLVideoPreviewAdapter::layoutSubviews() {
    UIView::layoutSubviews();
    CGRect b = bounds();
    playerLayer_->setFrame(b);
    tapArea_->setFrame(b);
    playMark_->setFrame(CGRectMake((b.size.width - 64) / 2, (b.size.height - 64) / 2, 64, 64));
    // Sits 8 points below the mark: in a view 400 high the mark spans 168 to 232 and the label
    // starts at 240.
    durationLabel_->setFrame(CGRectMake(0, (b.size.height + 64) / 2 + 8, b.size.width, 20));
}

void QLVideoPreviewAdapter::loadFile(const std::string& path) {
    // An adapter takes one file in its life. stop doesn't reset this flag, so a later call does
    // nothing.
    if (started_)
        return;
    started_ = true;
    // The observers below are registered with a shared pointer to this view, so loadFile can't do
    // its work from the constructor or on an object no shared pointer owns.
    auto self = strongSelf(this);
    if (!self)
        return;
    auto item = AVPlayerItem::playerItemWithURL(path);
    player_ = AVPlayer::playerWithPlayerItem(item);
    player_->actionAtItemEnd = AVPlayerActionAtItemEnd::pause;
    playerLayer_->setPlayer(player_);
    // The callbacks hold the adapter weakly, so they neither keep it alive nor run on it once it
    // is gone.
    std::weak_ptr<QLVideoPreviewAdapter> weak = self;
    item->addObserver(self, "status", [weak] {
        if (auto adapter = weak.lock())
            adapter->itemStatusChanged();
    });
    NSNotificationCenter::defaultCenter().addObserver(self, AVPlayerItemDidPlayToEndTimeNotification, item,
                                                      [weak](const NSNotification&) {
                                                          if (auto adapter = weak.lock())
                                                              adapter->didPlayToEnd();
                                                      });
    // The status may have settled before the observer was added, in which case no change would be
    // reported. If both routes fire, loaded_ makes the second one return early.
    if (item->status() != AVPlayerItemStatus::unknown)
        itemStatusChanged();
}

void QLVideoPreviewAdapter::itemStatusChanged() {
    if (!player_ || loaded_)
        return;
    auto item = player_->currentItem();
    if (!item || item->status() == AVPlayerItemStatus::unknown)
        return;
    // Set for failure as well as success: it means the outcome is known, and failed_ tells the two
    // apart.
    loaded_ = true;
    // An item without a picture width, such as a file holding only sound, is treated as failed
    // too.
    if (item->status() == AVPlayerItemStatus::failed || item->presentationSize().width <= 0) {
        failed_ = true;
        durationLabel_->setText("视频无法打开");
        return;
    }
    durationLabel_->setText(durationText(CMTimeGetSeconds(item->duration())));
    showPaused(true);
    setNeedsLayout();
}

bool QLVideoPreviewAdapter::isPlaying() const {
    return player_ && player_->rate() != 0;
}

void QLVideoPreviewAdapter::togglePlay() {
    if (!player_ || !loaded_ || failed_)
        return;
    if (isPlaying()) {
        pause();
        return;
    }
    // The item rests at its end after playing through, so it must go back to the start before
    // play. Zero tolerances ask for the exact beginning rather than a nearby frame.
    if (ended_) {
        ended_ = false;
        player_->seekToTime(kCMTimeZero, kCMTimeZero, kCMTimeZero);
    }
    player_->play();
    showPaused(false);
}

void QLVideoPreviewAdapter::pause() {
    if (player_)
        player_->pause();
    showPaused(true);
}

void QLVideoPreviewAdapter::didPlayToEnd() {
    // The player pauses itself at the end, as loadFile set it to, so only the mark and the rewind
    // flag need updating.
    ended_ = true;
    showPaused(true);
}

void QLVideoPreviewAdapter::showPaused(bool paused) {
    playMark_->setHidden(!paused);
    durationLabel_->setHidden(!paused);
}

void QLVideoPreviewAdapter::stop() {
    // Makes repeated calls harmless: the controller stops the adapter when removing it, and the
    // destructor then stops it again.
    if (!player_)
        return;
    // Observers go first, so that the pause below can't call back into a view being taken down.
    // They are removed by plain pointer, because no shared pointer can be had during destruction.
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
    if (auto item = player_->currentItem())
        item->removeObserver(this);
    player_->pause();
    // The layer was given the player too, so it has to be cleared along with player_ for the
    // player to be released.
    playerLayer_->setPlayer(nullptr);
    player_.reset();
    showPaused(true);
}
