// IDVideoPreviewController: the media browser's page for a video. It plays the local file when the asset has one,
// else streams the remote address while the asset downloads the file into the member's video folder; shows the
// placeholder until the player really plays, a ring while the buffer is empty, and the control bar (play / pause,
// time, seek, close, more) which hides 5 s after it was shown (not while the slider is dragged). The video loops,
// starts muted when the browser was opened muted, pauses when the page leaves the screen or the app resigns
// active (the next play starts from the beginning, except after the app comes back), and prepares a new player
// when the network comes back (ZORVNetRebility) after an item failed. Main thread only; made by the factory.
#pragma once

#include "Classes/Network/ATNetworkReachabilityManager.h"
#include "MainMudule/MessageModule/Browser/ATVideoPlayMenuView.h"
#include "MainMudule/MessageModule/Browser/IDGestureDetectingView.h"
#include "MainMudule/MessageModule/Browser/IDPreviewController.h"
#include "MainMudule/MessageModule/Browser/IDVideoPlaybackView.h"
#include "packages/progressring/ProgressRingView.h"
#include "uikit/controls/UIImageView.h"

class IDVideoPreviewController : public IDPreviewController,
                                 public IDGestureDetectingViewDelegate,
                                 public ATVideoPlayMenuViewDelegate {
public:
    static constexpr double kMenuSeconds = 5;
    static std::shared_ptr<IDVideoPreviewController> initWithAsset(const IDAssetPtr& asset);
    ~IDVideoPreviewController() override;
    const char* className() const override { return "IDVideoPreviewController"; }

    bool muted = false;
    bool loopPlay = true;
    std::shared_ptr<UIView> assetPreviewView() const override { return mPlaybackView_; }
    void play();
    void pause();
    bool isPlaying() const { return mPlayer_ && mPlayer_->rate() != 0; }

    const AVPlayerRef& player() const { return mPlayer_; }
    const std::shared_ptr<ATVideoPlayMenuView>& playControl() const { return playControl_; }
    const std::shared_ptr<UIImageView>& placeholder() const { return placeholder_; }
    const std::shared_ptr<ProgressRingView>& bufferingIndicator() const { return bufferingIndicator_; }
    const std::shared_ptr<IDGestureDetectingView>& gestureDetectingView() const { return gestureDetectingView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void viewSingleTapDetected(UIView&, UIGestureRecognizer&) override;
    void viewLongPressDetected(UIView&, UIGestureRecognizer&) override;
    void playMenuDidClickPlayBtn(bool play) override;
    void playMenuSliderValueDidBegin() override;
    void playMenuDidPlayToTime(double seconds) override;
    void playMenuSliderValueDidEnd() override;
    void playMenuDidClickListBtn() override {}
    void playMenuDidClickCloseBtn() override { closeBrowser(); }
    void playMenuDidClickMoreBtn() override { showShareSheetHandle(); }
    void showPlayControl();
    void hidePlayControl();

private:
    IDVideoPreviewController() = default;
    void preparePlayer();
    // Plays `item`, which reads its movie's header on a global queue: a slow server never holds the main thread.
    void playerWithItem(const AVPlayerItemRef& item);
    void observeItem(const AVPlayerItemRef& item);
    void itemStatusChanged();
    void bufferChanged();
    void timeControlChanged();
    void progressTick(CMTime time);
    void playReachedEnd(const AVPlayerItem* item);
    void appWillResignActive();
    void appDidBecomeActive();
    void assetDidEndLoading(const IDAssetPtr& asset);
    void networkCameBack();
    void layoutPlayControl();
    void showBuffering();
    void hideBuffering();
    void dropPlayer();
    void startPlayer();

    bool seekToZeroBeforePlay_ = false, sliderSeeking_ = false, isPlayPreSeeking_ = false;
    double sliderSeekingTime_ = 0;
    bool isPlayingBeforResignActive_ = false, viewDidAppear_ = false, isPause_ = false;
    AVPlayerRef mPlayer_;
    AVPlayerItemRef mPlayerItem_;
    std::shared_ptr<IDGestureDetectingView> gestureDetectingView_;
    std::shared_ptr<IDVideoPlaybackView> mPlaybackView_;
    std::shared_ptr<ProgressRingView> bufferingIndicator_;
    std::shared_ptr<UIImageView> placeholder_;
    std::shared_ptr<ATSafeTimer> playControlTimer_;
    std::uint64_t timeObser_ = 0;
    std::shared_ptr<ATVideoPlayMenuView> playControl_;
    CMTime playTimeBeforResignActive_ = kCMTimeZero;
    std::shared_ptr<int> itemObserverOwner_; // owns the current item's observations
};
