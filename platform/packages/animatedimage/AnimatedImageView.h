// AnimatedImageView: an image view that plays an AnimatedImage on the clock, each frame for its own delay, for ever.
// The frame shown is worked out from the clock; a timer marks the view for redrawing at every frame change while it
// plays. Without an animated image it is a plain image view. Main thread only; the timer holds the view weakly.
#pragma once

#include "packages/animatedimage/AnimatedImage.h"
#include "uikit/controls/UIImageView.h"

#include "foundation/NSTimer.h"

class AnimatedImageView : public UIImageView {
public:
    explicit AnimatedImageView(CGRect frame = CGRectZero) : UIImageView(frame) {}
    ~AnimatedImageView() override;
    static std::shared_ptr<AnimatedImageView> create(CGRect frame = CGRectZero) {
        return std::make_shared<AnimatedImageView>(frame);
    }
    const char* className() const override { return "AnimatedImageView"; }

    const std::shared_ptr<AnimatedImage>& animatedImage() const { return animated_; }
    // Shows the first frame and starts playing; nullptr stops and clears the animation (the still image stays).
    void setAnimatedImage(std::shared_ptr<AnimatedImage> image);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return playing_; }
    // The index of the frame shown now.
    std::size_t currentFrameIndex() const;
    UIImagePtr currentFrame() const;

    void drawRect(CGRect rect) override;

private:
    void scheduleNextFrame();

    std::shared_ptr<AnimatedImage> animated_;
    bool playing_ = false;
    double start_ = 0;
    std::shared_ptr<NSTimer> timer_;
};
