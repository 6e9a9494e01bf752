// A live photo on screen: the still, and its movie played once on request.
#include "media/photos/PHLivePhotoView.h"

#include "foundation/Dispatch.h"
#include "foundation/WeakSelf.h"

PHLivePhotoView::PHLivePhotoView(CGRect frame) : UIView(frame) {
    setClipsToBounds(true);
    setContentMode(UIViewContentMode::scaleAspectFill);
    stillView_ = std::make_shared<UIImageView>(bounds());
    stillView_->setContentMode(UIViewContentMode::scaleAspectFill);
    stillView_->setClipsToBounds(true);
    addSubview(stillView_);
    playerLayer_ = std::make_shared<AVPlayerLayer>();
    playerLayer_->setVideoGravity(AVLayerVideoGravityResizeAspectFill);
    playerLayer_->setHidden(true);
    layer().addSublayer(playerLayer_);
}

PHLivePhotoView::~PHLivePhotoView() {
    if (endToken_)
        NSNotificationCenter::defaultCenter().removeObserver(endToken_);
    if (player_)
        player_->pause();
}

void PHLivePhotoView::layoutSubviews() {
    UIView::layoutSubviews();
    stillView_->setFrame(bounds());
    playerLayer_->setFrame(bounds());
}

void PHLivePhotoView::setLivePhoto(std::shared_ptr<PHLivePhoto> livePhoto) {
    if (player_)
        stopPlayback();
    livePhoto_ = std::move(livePhoto);
    stillView_->setImage(livePhoto_ ? livePhoto_->still : nullptr);
}

void PHLivePhotoView::startPlaybackWithStyle(PHLivePhotoViewPlaybackStyle style) {
    if (!livePhoto_ || livePhoto_->moviePath.empty())
        return;
    if (player_)
        stopPlayback();
    style_ = style;
    player_ = AVPlayer::playerWithURL(livePhoto_->moviePath);
    player_->setMuted(true);
    playerLayer_->setPlayer(player_);
    playerLayer_->setHidden(false);
    auto weak = weakSelf(this);
    endToken_ = NSNotificationCenter::defaultCenter().addObserver(
        strongSelf(this), AVPlayerItemDidPlayToEndTimeNotification, player_->currentItem(),
        [weak, player = std::weak_ptr<AVPlayer>(player_)](const NSNotification&) {
            // The player is inside its own end step: it is let go afterwards.
            dispatch_async(dispatch_get_main_queue(), [weak, player] {
                auto self = weak.lock();
                if (self && self->player_ && self->player_ == player.lock())
                    self->stopPlayback();
            });
        });
    if (auto d = delegate.lock())
        d->livePhotoViewWillBeginPlaybackWithPlaybackStyle(*this, style);
    player_->play();
}

void PHLivePhotoView::stopPlayback() {
    if (!player_)
        return;
    endPlayback();
    if (auto d = delegate.lock())
        d->livePhotoViewDidEndPlaybackWithPlaybackStyle(*this, style_);
}

void PHLivePhotoView::endPlayback() {
    if (endToken_) {
        NSNotificationCenter::defaultCenter().removeObserver(endToken_);
        endToken_ = {};
    }
    player_->pause();
    playerLayer_->setPlayer(nullptr);
    playerLayer_->setHidden(true);
    player_.reset();
}
