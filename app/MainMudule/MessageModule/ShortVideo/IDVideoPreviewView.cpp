/*
 * Shows a player's picture in a layer behind the view's content and restarts the item when it
 * ends. The factories lead to commonSetup(), which installs the layer before the player, because
 * setPlayer() writes to the layer. From then on a change of the player's item moves the
 * end-of-item listening to the new item, and a new video URL also updates the size that
 * layoutSubviews() works from. Callbacks hold the view weakly, and the destructor removes the
 * registrations.
 */
#include "MainMudule/MessageModule/ShortVideo/IDVideoPreviewView.h"

#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIApplicationNotifications.h"

#include <cmath>

std::shared_ptr<IDVideoPreviewView> IDVideoPreviewView::create(CGRect frame) {
    std::shared_ptr<IDVideoPreviewView> v(new IDVideoPreviewView);
    // The frame comes before commonSetup(), which takes the view's size as the first picture size.
    v->setFrame(frame);
    v->commonSetup(nullptr);
    return v;
}

std::shared_ptr<IDVideoPreviewView> IDVideoPreviewView::initWithPlayer(AVPlayerRef player) {
    std::shared_ptr<IDVideoPreviewView> v(new IDVideoPreviewView);
    v->commonSetup(std::move(player));
    return v;
}

std::shared_ptr<IDVideoPreviewView> IDVideoPreviewView::initWithVideoURL(const std::string& url) {
    return initWithPlayer(AVPlayer::playerWithURL(url));
}

IDVideoPreviewView::~IDVideoPreviewView() {
    if (player_)
        player_->removeObserver(this);
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void IDVideoPreviewView::commonSetup(AVPlayerRef player) {
    setBackgroundColor(UIColor::blackColor());
    playerLayer_ = std::make_shared<AVPlayerLayer>();
    playerLayer_->setVideoGravity(AVLayerVideoGravityResizeAspectFill);
    layer().insertSublayerAtIndex(playerLayer_, 0);
    // A null argument becomes a new, empty player, so the next line has a player to configure.
    setPlayer(player ? std::move(player) : AVPlayer::player());
    // The player does nothing by itself at the end of an item; playReachedEnd() rewinds and plays,
    // which makes the loop.
    player_->actionAtItemEnd = AVPlayerActionAtItemEnd::none;
    setClipsToBounds(true);
    setNeedsLayout();
    currentAssetResolution_ = bounds().size;
    // The app-state observers, once for the view's life.
    auto self = strongSelf(this);
    auto weak = weakSelf(this);
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(self, UIApplicationWillResignActiveNotification, [weak](const NSNotification&) {
        if (auto v = weak.lock())
            v->appWillResignActive();
    });
    center.addObserver(self, UIApplicationDidBecomeActiveNotification, [weak](const NSNotification&) {
        if (auto v = weak.lock())
            v->appBecomeActive();
    });
}

void IDVideoPreviewView::setPlayer(AVPlayerRef player) {
    if (player == player_)
        return;
    if (player_)
        player_->removeObserver(this);
    player_ = std::move(player);
    playerLayer_->setPlayer(player_);
    if (!player_)
        return;
    // "player.currentItem" of the view: a change of item re-targets the end-of-item listening.
    auto weak = weakSelf(this);
    player_->addObserver(strongSelf(this), "currentItem", [weak] {
        if (auto v = weak.lock())
            v->currentItemChanged();
    });
    // The observer reports later changes; this call picks up an item the player already holds.
    currentItemChanged();
}

void IDVideoPreviewView::setVideoURL(const std::string& url) {
    auto asset = AVURLAsset::URLAssetWithURL(url);
    auto item = AVPlayerItem::playerItemWithAsset(asset);
    fixVideoGravityForAsset(asset);
    player_->replaceCurrentItemWithPlayerItem(item);
}

void IDVideoPreviewView::fixVideoGravityForAsset(const AVURLAssetRef& asset) {
    auto tracks = asset ? asset->tracksWithMediaType(AVMediaTypeVideo) : std::vector<AVAssetTrackRef>{};
    if (!tracks.empty()) {
        const auto& t = tracks.front()->preferredTransform;
        isUpsideDown_ = t == CGAffineTransformMake(0, -1, 1, 0, 0, 0);
        CGSize natural = tracks.front()->naturalSize;
        // The stored size is the size as shown. With an identity or half-turn transform the
        // natural size stands; otherwise its sides are swapped, so a 1920 by 1080 track with a
        // quarter turn becomes 1080 by 1920.
        const bool keep = t == CGAffineTransformMake(-1, 0, 0, -1, 0, 0) || CGAffineTransformIsIdentity(t);
        currentAssetResolution_ = keep ? natural : CGSizeMake(natural.height, natural.width);
    } else {
        currentAssetResolution_ = bounds().size;
    }
    setNeedsLayout();
    playerLayer_->setPlayer(player_);
}

void IDVideoPreviewView::layoutSubviews() {
    const double w = bounds().size.width, h = bounds().size.height;
    const double rw = currentAssetResolution_.width, rh = currentAssetResolution_.height;
    // The comparisons are negated so that NaN is caught together with zero and negative sizes.
    if (!(rw > 0) || !(rh > 0) || !std::isfinite(rw) || !std::isfinite(rh)) {
        playerLayer_->setFrame(bounds()); // no known size: the view's own
        return;
    }
    // For a view of 375 by 667 and a video of 1080 by 1920, W is 384 and H is 672 (682.67 rounded
    // down), and the layer's y is -2.5. What sticks out is cut off, as the view clips to its
    // bounds.
    const double W = std::ceil(w / 16) * 16;
    const double H = std::floor(W * (rh / rw) / 16) * 16;
    playerLayer_->setFrame(CGRectMake(isUpsideDown_ ? w - W : 0, (h - H) / 2, W, H));
}

void IDVideoPreviewView::currentItemChanged() {
    auto& center = NSNotificationCenter::defaultCenter();
    if (oldItem_) {
        // The old item's registration goes first; otherwise its end would still rewind the player
        // after a switch to another item.
        center.removeObserver(endToken_);
        endToken_ = {};
        oldItem_.reset();
    }
    auto item = player_ ? player_->currentItem() : nullptr;
    if (!item)
        return;
    auto weak = weakSelf(this);
    endToken_ = center.addObserver(strongSelf(this), AVPlayerItemDidPlayToEndTimeNotification, item,
                                   [weak](const NSNotification&) {
                                       if (auto v = weak.lock())
                                           v->playReachedEnd();
                                   });
    oldItem_ = item;
}

void IDVideoPreviewView::startPlay() {
    player_->play();
}

void IDVideoPreviewView::stopPlay() {
    player_->pause();
}

void IDVideoPreviewView::playReachedEnd() {
    player_->seekToTime(kCMTimeZero);
    player_->play();
}

void IDVideoPreviewView::appWillResignActive() {
    // The flag is set for a video that was really running, so one the user had stopped does not
    // start when the app comes back.
    if (player_->rate() > 0 && !player_->error()) {
        player_->pause();
        lastPlayTime_ = player_->currentTime();
        isPlayingBeforResignActive_ = true;
    }
}

void IDVideoPreviewView::appBecomeActive() {
    if (!isPlayingBeforResignActive_)
        return;
    // Cleared before the seek, so a second activation does not seek again.
    isPlayingBeforResignActive_ = false;
    auto weak = weakSelf(this);
    // Zero tolerance on both sides asks for the exact moment instead of a nearby key frame. A seek
    // that was interrupted reports false and does not start playback.
    player_->seekToTime(lastPlayTime_, kCMTimeZero, kCMTimeZero, [weak](bool finished) {
        if (auto v = weak.lock(); v && finished)
            v->player_->play();
    });
}
