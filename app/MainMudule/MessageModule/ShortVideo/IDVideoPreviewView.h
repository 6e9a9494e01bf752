// IDVideoPreviewView: plays the video the camera page has just recorded, in an endless loop, behind the confirm
// step's buttons. Its picture layer is sized to whole multiples of 16 points: as wide as the view rounded up, as tall
// as the video's proportions allow rounded down, centred vertically (at the right edge for an upside-down video). It
// pauses when the app resigns active and resumes at the same moment when it becomes active again.
//
// A video of no known size is laid out at the view's own size (never a division by zero); the app-state observers
// are added once, at creation, and the end of only the current item is listened to. Main thread only (the end of an
// item and a seek's completion arrive there too); made by create() or the two player forms.
#pragma once

#include "foundation/NSNotificationCenter.h"
#include "media/video/AVPlayer.h"
#include "uikit/views/UIView.h"

#include <memory>

class IDVideoPreviewView : public UIView {
public:
    static std::shared_ptr<IDVideoPreviewView> create(CGRect frame = CGRectZero);
    static std::shared_ptr<IDVideoPreviewView> initWithPlayer(AVPlayerRef player);
    static std::shared_ptr<IDVideoPreviewView> initWithVideoURL(const std::string& url);
    ~IDVideoPreviewView() override;
    const char* className() const override { return "IDVideoPreviewView"; }

    void setVideoURL(const std::string& url);
    void startPlay();
    void stopPlay();

    AVPlayerRef player() const { return player_; }
    void setPlayer(AVPlayerRef player);
    const std::shared_ptr<AVPlayerLayer>& playerLayer() const { return playerLayer_; }
    CGSize currentAssetResolution() const { return currentAssetResolution_; }
    void setCurrentAssetResolution(CGSize size) { currentAssetResolution_ = size; }
    bool isUpsideDown() const { return isUpsideDown_; }
    void setIsUpsideDown(bool upsideDown) { isUpsideDown_ = upsideDown; }
    CMTime lastPlayTime() const { return lastPlayTime_; }
    void setLastPlayTime(CMTime time) { lastPlayTime_ = time; }
    bool isPlayingBeforResignActive() const { return isPlayingBeforResignActive_; }
    void setIsPlayingBeforResignActive(bool playing) { isPlayingBeforResignActive_ = playing; }

    // The handlers of the app-state and end-of-item notifications.
    void appWillResignActive();
    void appBecomeActive();
    void playReachedEnd();

    void layoutSubviews() override;

private:
    IDVideoPreviewView() = default;
    void commonSetup(AVPlayerRef player);
    void fixVideoGravityForAsset(const AVURLAssetRef& asset);
    void currentItemChanged();
    AVPlayerItemRef oldItem_;
    NSNotificationToken endToken_;
    bool isPlayingBeforResignActive_ = false;
    bool isUpsideDown_ = false;
    std::shared_ptr<AVPlayerLayer> playerLayer_;
    AVPlayerRef player_;
    CGSize currentAssetResolution_{0, 0};
    CMTime lastPlayTime_ = kCMTimeZero;
};
