// PHLivePhotoView: shows a live photo: its still picture, and on request its movie played once over it through the
// video layer, after which the still shows again. The still and the movie fill the view by its content mode (aspect
// fill by default) and are clipped to it. The delegate hears when a playback begins and ends (also when it is stopped).
// Main thread only.
#pragma once

#include "foundation/NSNotificationCenter.h"
#include "media/photos/PHImageManager.h"
#include "media/video/AVPlayer.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/views/UIView.h"

#include <memory>

enum class PHLivePhotoViewPlaybackStyle { undefined = 0, full = 1, hint = 2 };

class PHLivePhotoView;

class PHLivePhotoViewDelegate {
public:
    virtual ~PHLivePhotoViewDelegate() = default;
    virtual void livePhotoViewWillBeginPlaybackWithPlaybackStyle(PHLivePhotoView&, PHLivePhotoViewPlaybackStyle) {}
    virtual void livePhotoViewDidEndPlaybackWithPlaybackStyle(PHLivePhotoView&, PHLivePhotoViewPlaybackStyle) {}
};

class PHLivePhotoView : public UIView {
public:
    explicit PHLivePhotoView(CGRect frame = CGRectZero);
    ~PHLivePhotoView() override;
    static std::shared_ptr<PHLivePhotoView> create(CGRect frame = CGRectZero) {
        return std::make_shared<PHLivePhotoView>(frame);
    }
    const char* className() const override { return "PHLivePhotoView"; }

    std::weak_ptr<PHLivePhotoViewDelegate> delegate;

    const std::shared_ptr<PHLivePhoto>& livePhoto() const { return livePhoto_; }
    // A new live photo (or none) stops any playback and shows its still.
    void setLivePhoto(std::shared_ptr<PHLivePhoto> livePhoto);
    // Plays the movie once from its start; nothing without a movie.
    void startPlaybackWithStyle(PHLivePhotoViewPlaybackStyle style);
    void stopPlayback();
    bool isPlaying() const { return player_ != nullptr; }

    const std::shared_ptr<UIImageView>& stillView() const { return stillView_; }
    const std::shared_ptr<AVPlayerLayer>& playerLayer() const { return playerLayer_; }
    void layoutSubviews() override;

private:
    void endPlayback();

    std::shared_ptr<PHLivePhoto> livePhoto_;
    std::shared_ptr<UIImageView> stillView_;
    std::shared_ptr<AVPlayerLayer> playerLayer_;
    AVPlayerRef player_;
    NSNotificationToken endToken_{};
    PHLivePhotoViewPlaybackStyle style_ = PHLivePhotoViewPlaybackStyle::undefined;
};
