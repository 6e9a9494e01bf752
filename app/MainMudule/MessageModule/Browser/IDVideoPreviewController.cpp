/*
 * Asks the asset for a URL, wraps it in a player item and drives one AVPlayer from page, app,
 * network and control bar events. The URL arrives through a callback, so the player may appear
 * before or after the page does; viewDidAppear_ decides whether playerWithItem() or
 * viewDidAppear() starts it. A null mPlayer_ means nothing is playable yet or the item failed, and
 * the retry paths test for it. seekToZeroBeforePlay_ makes the next play() rewind, while
 * sliderSeeking_ and sliderSeekingTime_ hold back progress updates around a seek. Callbacks
 * capture the page weakly and lock it before use.
 */
#include "MainMudule/MessageModule/Browser/IDVideoPreviewController.h"

#include "Shared/ATSafeTimer.h"
#include "foundation/Dispatch.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIApplicationNotifications.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/UIViewAnimation.h"

#include <cmath>

std::shared_ptr<IDVideoPreviewController> IDVideoPreviewController::initWithAsset(const IDAssetPtr& asset) {
    // The constructor is private, so make_shared cannot reach it and plain new is used here.
    std::shared_ptr<IDVideoPreviewController> page(new IDVideoPreviewController);
    page->setAsset(asset);
    return page;
}

IDVideoPreviewController::~IDVideoPreviewController() {
    // Observers were registered with this object's address as owner, so the same address, cast to
    // void, removes them.
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
    playControlTimer_.reset();
    if (mPlayer_) {
        // Zero means no time observer is registered. The token belongs to this player, so it is
        // handed back while the player is still held.
        if (timeObser_)
            mPlayer_->removeTimeObserver(timeObser_);
        mPlayer_->removeObserver(this);
        mPlayer_->pause();
    }
}

void IDVideoPreviewController::viewDidLoad() {
    IDPreviewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());
    auto self = strongSelf(this);
    gestureDetectingView_ = IDGestureDetectingView::create(root->bounds());
    gestureDetectingView_->gestureDetectingDelegate = std::static_pointer_cast<IDGestureDetectingViewDelegate>(self);
    root->addSubview(gestureDetectingView_);
    const UIEdgeInsets inset = root->safeAreaInsets();
    gestureDetectingView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(root).offset(inset.top);
        make.left().equalTo(root).offset(inset.left);
        make.bottom().equalTo(root).offset(-inset.bottom);
        make.right().equalTo(root).offset(-inset.right);
    });
    mPlaybackView_ = IDVideoPlaybackView::create(root->bounds());
    // The picture lies inside the gesture view; with its own interaction off, touches go to that
    // view, and taps and long presses keep working.
    mPlaybackView_->setUserInteractionEnabled(false);
    gestureDetectingView_->addSubview(mPlaybackView_);
    placeholder_ = std::make_shared<UIImageView>(root->bounds());
    placeholder_->setContentMode(UIViewContentMode::scaleAspectFit);
    placeholder_->setUserInteractionEnabled(false);
    root->addSubview(placeholder_);
    bufferingIndicator_ = ProgressRingView::create(CGRectMake(0, 0, 40, 40));
    bufferingIndicator_->setHidden(true);
    root->addSubview(bufferingIndicator_);
    root->layoutIfNeeded();
    // Comes after the views are built, because the URL callback may run at once and
    // playerWithItem() uses mPlaybackView_. The control bar does not exist yet at that point;
    // showPlayControl() catches up on the item's status when it creates the bar.
    preparePlayer();
    showPlayControl();
    auto weak = weakSelf(this);
    auto& center = NSNotificationCenter::defaultCenter();
    const auto owner = std::static_pointer_cast<const void>(self);
    center.addObserver(owner, IDAssetLoadingDidEndNotification, [weak](const NSNotification& note) {
        if (auto page = weak.lock())
            page->assetDidEndLoading(note.object.as<IDAsset>());
    });
    center.addObserver(owner, ZORVNetRebility, [weak](const NSNotification&) {
        if (auto page = weak.lock())
            page->networkCameBack();
    });
}

// Layout can run before viewDidLoad() has built all views, hence the null checks.
void IDVideoPreviewController::viewDidLayoutSubviews() {
    IDPreviewController::viewDidLayoutSubviews();
    if (mPlaybackView_)
        mPlaybackView_->setFrame(gestureDetectingView_->bounds());
    if (placeholder_)
        placeholder_->setFrame(view()->bounds());
    if (bufferingIndicator_)
        bufferingIndicator_->setCenter(CGPointMake(view()->bounds().size.width / 2, view()->bounds().size.height / 2));
    layoutPlayControl();
}

void IDVideoPreviewController::layoutPlayControl() {
    if (!playControl_)
        return;
    // A screen with a bottom safe area gets a 40 point gap, others 6. On a view 800 points high
    // with such an area, the bar's lower edge lies at 760.
    const double bottom = UIScreen::mainScreen().safeAreaInsets().bottom > 0 ? 40 : 6;
    const CGRect b = view()->bounds();
    playControl_->setFrame(CGRectMake(0, b.size.height - bottom - ATVideoPlayMenuView::kHeight, b.size.width,
                                      ATVideoPlayMenuView::kHeight));
}

void IDVideoPreviewController::preparePlayer() {
    if (!asset_)
        return;
    auto weak = weakSelf(this);
    // An empty URL leaves mPlayer_ null, so assetDidEndLoading() or networkCameBack() can try
    // again later.
    asset_->getVideoURL([weak](const std::string& url) {
        auto page = weak.lock();
        if (!page || url.empty())
            return;
        page->playerWithItem(AVPlayerItem::playerItemWithURL(url));
    });
}

// The first call creates the player and its observers; a later call while that player lives just
// swaps the item. mPlayerItem_ is set before itemStatusChanged() runs, since that method reads the
// status from it.
void IDVideoPreviewController::playerWithItem(const AVPlayerItemRef& item) {
    observeItem(item);
    mPlayerItem_ = item;
    seekToZeroBeforePlay_ = false;
    auto weak = weakSelf(this);
    if (!mPlayer_) {
        mPlayer_ = AVPlayer::playerWithPlayerItem(item);
        mPlayer_->actionAtItemEnd = AVPlayerActionAtItemEnd::pause;
        auto owner = std::static_pointer_cast<const void>(strongSelf(this));
        mPlayer_->addObserver(owner, "currentItem", [weak] {
            auto page = weak.lock();
            if (page && page->mPlayer_ && page->mPlayer_->currentItem()) {
                page->mPlaybackView_->setPlayer(page->mPlayer_);
                page->mPlaybackView_->setVideoFillMode(kCAGravityResizeAspect);
            }
        });
        mPlayer_->addObserver(owner, "timeControlStatus", [weak] {
            if (auto page = weak.lock())
                page->timeControlChanged();
        });
        mPlaybackView_->setPlayer(mPlayer_);
        mPlaybackView_->setVideoFillMode(kCAGravityResizeAspect);
        auto& center = NSNotificationCenter::defaultCenter();
        center.addObserver(owner, UIApplicationDidBecomeActiveNotification, [weak](const NSNotification&) {
            if (auto page = weak.lock())
                page->appDidBecomeActive();
        });
        center.addObserver(owner, UIApplicationWillResignActiveNotification, [weak](const NSNotification&) {
            if (auto page = weak.lock())
                page->appWillResignActive();
        });
        // 100000000 / 1000000000 is 0.1 s, so progressTick() runs about ten times a second during
        // playback, on the main queue.
        timeObser_ = mPlayer_->addPeriodicTimeObserverForInterval(CMTimeMake(100000000, 1000000000),
                                                                  dispatch_get_main_queue(), [weak](CMTime time) {
                                                                      if (auto page = weak.lock())
                                                                          page->progressTick(time);
                                                                  });
    }
    // A player created just above already holds the item; a reused one still has the previous
    // item.
    if (mPlayer_->currentItem() != item)
        mPlayer_->replaceCurrentItemWithPlayerItem(item);
    itemStatusChanged();
    // If the page is not on screen yet, playback waits for viewDidAppear().
    if (viewDidAppear_)
        startPlayer();
}

void IDVideoPreviewController::observeItem(const AVPlayerItemRef& item) {
    itemObserverOwner_ = std::make_shared<int>(0); // drops the observations of the previous item
    // The observations are tied to this token rather than to the page, so they can end with the
    // item while the page lives on. The token is passed weakly; the page holds the strong
    // reference.
    std::weak_ptr<const void> owner = itemObserverOwner_;
    auto weak = weakSelf(this);
    item->addObserver(owner, "status", [weak] {
        if (auto page = weak.lock())
            page->itemStatusChanged();
    });
    for (const char* key : {"playbackBufferEmpty", "playbackLikelyToKeepUp", "playbackBufferFull"})
        item->addObserver(owner, key, [weak] {
            if (auto page = weak.lock())
                page->bufferChanged();
        });
    NSNotificationCenter::defaultCenter().addObserver(owner, AVPlayerItemDidPlayToEndTimeNotification, item,
                                                      [weak](const NSNotification& note) {
                                                          auto page = weak.lock();
                                                          auto ended = note.object.as<AVPlayerItem>();
                                                          if (page)
                                                              page->playReachedEnd(ended.get());
                                                      });
}

// Returns early while the bar is missing. showPlayControl() calls it again after creating the bar,
// so a status reached before then is not lost.
void IDVideoPreviewController::itemStatusChanged() {
    if (!mPlayerItem_ || !playControl_)
        return;
    switch (mPlayerItem_->status()) {
        case AVPlayerItemStatus::readyToPlay:
            playControl_->videoReadyPlayWithTotalTime(CMTimeGetSeconds(mPlayerItem_->duration()));
            // Playback may have started before the item became ready; the bar then keeps its
            // playing state.
            if (!isPlaying())
                playControl_->videoStatusChanged(false);
            break;
        case AVPlayerItemStatus::failed:
            // Clearing the player here is what lets a returning network or a finished download
            // prepare a new one.
            dropPlayer();
            playControl_->videoPreparing();
            break;
        default:
            playControl_->videoPreparing();
            break;
    }
}

// Observers are detached before the pause, so pausing reports nothing back to the page.
// mPlayerItem_ stays set; the next playerWithItem() replaces it.
void IDVideoPreviewController::dropPlayer() {
    if (!mPlayer_)
        return;
    if (timeObser_)
        mPlayer_->removeTimeObserver(timeObser_);
    timeObser_ = 0;
    mPlayer_->removeObserver(this);
    mPlayer_->pause();
    mPlayer_.reset();
}

// When the buffer is neither empty nor likely to keep up, the ring stays as it is, so it does not
// flicker between the two states.
void IDVideoPreviewController::bufferChanged() {
    if (!mPlayerItem_)
        return;
    if (mPlayerItem_->isPlaybackBufferEmpty())
        showBuffering();
    else if (mPlayerItem_->isPlaybackLikelyToKeepUp())
        hideBuffering();
}

void IDVideoPreviewController::showBuffering() {
    bufferingIndicator_->setHidden(false);
    view()->bringSubviewToFront(bufferingIndicator_);
    bufferingIndicator_->startAnimating();
}

void IDVideoPreviewController::hideBuffering() {
    // progressTick() calls this on its regular ticks; the early return spares the view reordering
    // when the ring is already hidden.
    if (bufferingIndicator_->isHidden())
        return;
    view()->sendSubviewToBack(bufferingIndicator_);
    bufferingIndicator_->setHidden(true);
    bufferingIndicator_->setProgress(0);
    bufferingIndicator_->stopAnimating();
}

// Fades the placeholder out once the player reports that it is really playing: 0.35 s of waiting,
// then a 0.05 s fade. The hidden check runs after the wait, because an earlier change of status
// may already have hidden it.
void IDVideoPreviewController::timeControlChanged() {
    if (!mPlayer_ || mPlayer_->timeControlStatus() != AVPlayerTimeControlStatus::playing)
        return;
    auto weak = weakSelf(this);
    dispatch_after(0.35, dispatch_get_main_queue(), [weak] {
        auto page = weak.lock();
        if (!page || page->placeholder_->isHidden())
            return;
        auto placeholder = page->placeholder_;
        UIView::animateWithDuration(
            0.05, [placeholder] { placeholder->setAlpha(0); },
            [weak](bool) {
                if (auto p = weak.lock()) {
                    p->placeholder_->setHidden(true);
                    p->view()->sendSubviewToBack(p->placeholder_);
                }
            });
    });
}

// Starts from the current position; rewinding is left to play(). appDidBecomeActive() relies on
// this to resume where the video stopped.
void IDVideoPreviewController::startPlayer() {
    if (!mPlayer_)
        return;
    mPlayer_->setMuted(muted);
    isPause_ = false;
    mPlayer_->play();
    if (playControl_)
        playControl_->videoStatusChanged(true);
}

void IDVideoPreviewController::play() {
    // A call during playback does nothing, so viewDidAppear() and assetDidEndLoading() can both
    // call this without restarting the video.
    if (!mPlayer_ || isPlaying())
        return;
    isPause_ = false;
    if (seekToZeroBeforePlay_) {
        mPlayer_->seekToTime(kCMTimeZero);
        seekToZeroBeforePlay_ = false;
    }
    startPlayer();
}

// isPlaying() is true only with a player, so mPlayer_ needs no check of its own below. The rewind
// flag set at the end affects play() alone; the bar's play button goes straight to the player and
// continues from the current position.
void IDVideoPreviewController::pause() {
    if (!isPlaying())
        return;
    isPause_ = true;
    mPlayer_->pause();
    if (playControl_)
        playControl_->videoStatusChanged(false);
    seekToZeroBeforePlay_ = true;
}

void IDVideoPreviewController::progressTick(CMTime time) {
    if (sliderSeeking_ || !playControl_)
        return;
    const double t = mPlayerItem_ ? CMTimeGetSeconds(time) : 0;
    // After a seek to 12.7 s, ticks below 12.7 are dropped so the slider does not jump back. The
    // first tick at or past it resets the limit to 0, and updates flow again.
    if (t >= sliderSeekingTime_) {
        sliderSeekingTime_ = 0;
        hideBuffering();
        playControl_->videoDidUpldateCurrentTime(t);
    }
}

void IDVideoPreviewController::playReachedEnd(const AVPlayerItem* item) {
    if (!viewDidAppear_ || !mPlayerItem_ || item != mPlayerItem_.get())
        return;
    seekToZeroBeforePlay_ = true;
    if (playControl_)
        playControl_->videoDidUpldateCurrentTime(0);
    if (loopPlay) {
        // play() returns at once while the rate is not zero, so the player is stopped first;
        // play() then sees the flag and seeks to zero.
        if (mPlayer_)
            mPlayer_->pause();
        play();
    }
}

// Acts only on a playing video, so one the user paused stays paused on return. The position is
// read after pause(), when it no longer moves.
void IDVideoPreviewController::appWillResignActive() {
    if (!isPlaying() || mPlayer_->error())
        return;
    pause();
    playTimeBeforResignActive_ = mPlayer_->currentTime();
    isPlayingBeforResignActive_ = true;
}

void IDVideoPreviewController::appDidBecomeActive() {
    if (!isPlayingBeforResignActive_ || !mPlayer_)
        return;
    // Cleared before the seek, so a second activation does not seek again.
    isPlayingBeforResignActive_ = false;
    auto weak = weakSelf(this);
    mPlayer_->seekToTime(playTimeBeforResignActive_, kCMTimeZero, kCMTimeZero, [weak](bool finished) {
        auto page = weak.lock();
        if (page && finished) {
            // Undoes the rewind that pause() requested. An interrupted seek skips this, and the
            // next play() starts from the beginning.
            page->seekToZeroBeforePlay_ = false;
            page->startPlayer();
        }
    });
}

void IDVideoPreviewController::assetDidEndLoading(const IDAssetPtr& asset) {
    if (!asset || asset != asset_)
        return;
    // Loading ended without an asset: the ring goes away and an existing stream is left alone.
    if (!asset->underlyingAsset()) {
        hideBuffering();
        return;
    }
    if (!mPlayer_)
        preparePlayer(); // the downloaded file plays where the stream could not start
    if (viewDidAppear_)
        play();
}

void IDVideoPreviewController::networkCameBack() {
    if (!mPlayer_) {
        preparePlayer();
        return;
    }
    isPause_ = false;
    mPlayer_->play();
}

// The order matters: loading is requested before loadingInProgress() is read, and the placeholder
// comes to the front before the ring and the control bar, which must lie above it. Its alpha is
// reset because the earlier fade left it at 0.
void IDVideoPreviewController::viewWillAppear(bool animated) {
    IDPreviewController::viewWillAppear(animated);
    if (!asset_)
        return;
    placeholder_->setImage(asset_->placeholderImage());
    if (!asset_->underlyingAsset())
        asset_->loadUnderlyingAssetAndNotify();
    view()->bringSubviewToFront(placeholder_);
    placeholder_->setHidden(false);
    placeholder_->setAlpha(1);
    if (asset_->loadingInProgress())
        showBuffering();
    showPlayControl();
}

void IDVideoPreviewController::viewDidAppear(bool animated) {
    IDPreviewController::viewDidAppear(animated);
    // Set before play(), since playReachedEnd() ignores the end of a video while this is false and
    // looping would stop.
    viewDidAppear_ = true;
    play();
}

void IDVideoPreviewController::viewWillDisappear(bool animated) {
    IDPreviewController::viewWillDisappear(animated);
    pause();
}

void IDVideoPreviewController::viewDidDisappear(bool animated) {
    IDPreviewController::viewDidDisappear(animated);
    viewDidAppear_ = false;
}

void IDVideoPreviewController::showPlayControl() {
    auto root = view();
    if (!playControl_) {
        playControl_ = ATVideoPlayMenuView::create();
        playControl_->delegate = std::static_pointer_cast<ATVideoPlayMenuViewDelegate>(strongSelf(this));
        playControl_->setBackgroundColor(UIColor::clearColor());
        root->addSubview(playControl_);
        layoutPlayControl();
        playControl_->videoPreparing();
        itemStatusChanged();
    }
    // Dropping the old timer restarts the full delay, so a bar shown again at 4 s does not vanish
    // 1 s later.
    playControlTimer_.reset();
    root->bringSubviewToFront(playControl_);
    playControl_->setHidden(false);
    // The timer refers to the page weakly and does not keep it alive. The common modes let it fire
    // while the run loop is tracking touches.
    playControlTimer_ = ATSafeTimer::at_scheduledTimerWithTimeInterval(
        kMenuSeconds, weakSelf(this), &IDVideoPreviewController::hidePlayControl, {}, false, NSRunLoopCommonModes);
}

void IDVideoPreviewController::hidePlayControl() {
    playControlTimer_.reset();
    // During a drag the bar stays and the check is repeated one delay later.
    if (sliderSeeking_) {
        playControlTimer_ = ATSafeTimer::at_scheduledTimerWithTimeInterval(
            kMenuSeconds, weakSelf(this), &IDVideoPreviewController::hidePlayControl, {}, false, NSRunLoopCommonModes);
        return;
    }
    if (playControl_)
        playControl_->setHidden(true);
}

void IDVideoPreviewController::viewSingleTapDetected(UIView&, UIGestureRecognizer&) {
    if (playControl_ && playControl_->isHidden())
        showPlayControl();
    else
        hidePlayControl();
}

void IDVideoPreviewController::viewLongPressDetected(UIView&, UIGestureRecognizer&) {
    if (asset_ && !asset_->loadingInProgress())
        showShareSheetHandle();
}

void IDVideoPreviewController::playMenuDidClickPlayBtn(bool play) {
    isPause_ = !play;
    if (!mPlayer_)
        return;
    if (play) {
        mPlayer_->setMuted(muted);
        mPlayer_->play();
    } else {
        mPlayer_->pause();
    }
}

// Pauses the player directly: the page's own pause() would set isPause_ and request a rewind.
// isPause_ records what the user wants, so it tells whether to resume after the drag.
void IDVideoPreviewController::playMenuSliderValueDidBegin() {
    isPlayPreSeeking_ = !isPause_;
    if (mPlayer_)
        mPlayer_->pause();
    sliderSeeking_ = true;
}

void IDVideoPreviewController::playMenuDidPlayToTime(double seconds) {
    // Converting NaN or infinity to an integer is undefined, so such times are rejected first.
    if (!mPlayer_ || !std::isfinite(seconds))
        return;
    auto weak = weakSelf(this);
    // The cast drops the fraction: 12.7 seeks to 12 s, with zero tolerance on both sides.
    mPlayer_->seekToTime(CMTimeMake(static_cast<std::int64_t>(seconds), 1), kCMTimeZero, kCMTimeZero,
                         [weak, seconds](bool) {
                             auto page = weak.lock();
                             if (!page || !page->mPlayer_)
                                 return;
                             page->sliderSeekingTime_ = seconds;
                             // The seek may finish during the drag or after it. During the drag
                             // the player stays paused; afterwards it resumes if it was meant to
                             // play before.
                             if (page->sliderSeeking_ || !page->isPlayPreSeeking_)
                                 page->mPlayer_->pause();
                             else
                                 page->mPlayer_->play();
                         });
}

void IDVideoPreviewController::playMenuSliderValueDidEnd() {
    if (isPlayPreSeeking_ && mPlayer_) {
        mPlayer_->setMuted(muted);
        mPlayer_->play();
    }
    sliderSeeking_ = false;
}
