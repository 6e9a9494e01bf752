// QLVideoPreviewAdapter: the one place where the preview meets video. It plays a local video file through the
// shared video layer: an AVPlayer for the file shows its pictures in an AVPlayerLayer that fills the view (the first
// frame shows as soon as the item is ready), under a play mark with the running time. A tap anywhere plays or
// pauses; at the end the player pauses, the mark comes back and the next tap plays from the start.
//
// A file that does not open shows the error text instead. stop() (also run when the view goes) pauses the player and
// releases it. Views and player: main thread only.
#pragma once

#include "media/video/AVPlayer.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <memory>
#include <string>

class QLVideoPreviewAdapter : public UIView {
public:
    explicit QLVideoPreviewAdapter(CGRect frame);
    ~QLVideoPreviewAdapter() override;
    const char* className() const override { return "QLVideoPreviewAdapter"; }

    // Makes the player for the file (once); the adapter must be owned by a shared_ptr.
    void loadFile(const std::string& path);
    // Plays, or pauses while playing; from the start when the movie had ended. Nothing before the item is ready.
    void togglePlay();
    void pause();
    // Pauses and releases the player; the adapter shows its last picture and plays no more.
    void stop();

    bool isLoaded() const { return loaded_; }
    bool didFail() const { return failed_; }
    bool isPlaying() const;
    const AVPlayerRef& player() const { return player_; }
    const std::shared_ptr<AVPlayerLayer>& playerLayer() const { return playerLayer_; }
    const std::shared_ptr<UIImageView>& playMark() const { return playMark_; }
    const std::shared_ptr<UILabel>& durationLabel() const { return durationLabel_; }
    const std::shared_ptr<UIButton>& tapArea() const { return tapArea_; }
    void layoutSubviews() override;

private:
    void itemStatusChanged();
    void didPlayToEnd();
    void showPaused(bool paused);
    AVPlayerRef player_;
    std::shared_ptr<AVPlayerLayer> playerLayer_;
    std::shared_ptr<UIImageView> playMark_;
    std::shared_ptr<UILabel> durationLabel_;
    std::shared_ptr<UIButton> tapArea_;
    bool loaded_ = false, failed_ = false, started_ = false, ended_ = false;
};
