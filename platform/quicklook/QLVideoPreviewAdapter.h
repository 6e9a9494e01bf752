// QLVideoPreviewAdapter: the one place where the preview meets video. It shows a video file's first frame, decoded
// with FFmpeg here, under a play mark with the running time; the shared video layer's player takes over playback
// through this class alone.
//
// The frame is read on a background queue and shown on the main thread. A file that does not decode shows the
// error text instead. Views: main thread only.
#pragma once

#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UIView.h"

#include <memory>
#include <optional>
#include <string>

struct QLVideoFirstFrame {
    UIImagePtr image;
    double duration = 0; // seconds; 0 when the container does not say
};

class QLVideoPreviewAdapter : public UIView {
public:
    explicit QLVideoPreviewAdapter(CGRect frame);
    const char* className() const override { return "QLVideoPreviewAdapter"; }

    // Starts reading the first frame of the file (once).
    void loadFile(const std::string& path);
    // The first frame and duration of a video file, or nothing when it holds no decodable video. Any thread.
    static std::optional<QLVideoFirstFrame> readFirstFrame(const std::string& path);

    bool isLoaded() const { return loaded_; }
    bool didFail() const { return failed_; }
    const std::shared_ptr<UIImageView>& frameView() const { return frameView_; }
    const std::shared_ptr<UILabel>& durationLabel() const { return durationLabel_; }
    void layoutSubviews() override;

private:
    void show(const std::optional<QLVideoFirstFrame>& frame);
    std::shared_ptr<UIImageView> frameView_;
    std::shared_ptr<UIImageView> playMark_;
    std::shared_ptr<UILabel> durationLabel_;
    bool loaded_ = false, failed_ = false, started_ = false;
};
