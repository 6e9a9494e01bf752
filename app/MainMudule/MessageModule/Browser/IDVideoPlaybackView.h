// IDVideoPlaybackView: the video page's picture, a view whose player layer fills it. Main thread only.
#pragma once

#include "media/video/AVPlayer.h"
#include "uikit/views/UIView.h"

class IDVideoPlaybackView : public UIView {
public:
    static std::shared_ptr<IDVideoPlaybackView> create(CGRect frame = CGRectZero);
    const char* className() const override { return "IDVideoPlaybackView"; }
    AVPlayerRef player() const { return playerLayer_->player(); }
    void setPlayer(AVPlayerRef player) { playerLayer_->setPlayer(std::move(player)); }
    const std::shared_ptr<AVPlayerLayer>& playerLayer() const { return playerLayer_; }
    void setVideoFillMode(const std::string& gravity) { playerLayer_->setVideoGravity(gravity); }
    // A sublayer does not follow its host view's size, so the layer takes the new bounds at each
    // layout pass.
    void layoutSubviews() override { playerLayer_->setFrame(bounds()); }
    // Leaves playerLayer_ null, which create() then fills; views are therefore made through
    // create(), whose make_shared needs this constructor public.
    explicit IDVideoPlaybackView(CGRect frame) : UIView(frame) {}

private:
    std::shared_ptr<AVPlayerLayer> playerLayer_;
};
