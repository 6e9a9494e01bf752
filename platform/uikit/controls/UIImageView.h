// A view showing an image by its content mode, or a frame animation: animationImages played over
// animationDuration seconds, animationRepeatCount times (0: for ever), on the clock. An animated image (one with
// frames) plays by itself. The frame shown is worked out from the clock when drawn. Main thread only.
#pragma once

#include "uikit/drawing/UIImage.h"
#include "uikit/views/UIView.h"

class UIImageView : public UIView {
public:
    explicit UIImageView(CGRect frame = CGRectZero);
    explicit UIImageView(UIImagePtr image);
    static std::shared_ptr<UIImageView> create(UIImagePtr image = nullptr) {
        return std::make_shared<UIImageView>(std::move(image));
    }
    const char* className() const override { return "UIImageView"; }

    UIImagePtr image() const { return image_; }
    void setImage(UIImagePtr image);
    UIImagePtr highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(UIImagePtr image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h);

    const std::vector<UIImagePtr>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<UIImagePtr> images);
    // 0 means 1/30 s per frame.
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double d) { animationDuration_ = std::max(0.0, d); }
    int animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(int n) { animationRepeatCount_ = std::max(0, n); }
    // Starts from the first frame; stops by itself after the repeats (never with a repeat count of 0).
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;

    // The image drawn now: the current animation frame, or the (highlighted) image.
    UIImagePtr displayedImage() const;
    // Index of the animation frame shown now (0 when not animating).
    std::size_t currentFrameIndex() const;
    // The rectangle the image is drawn in, for the content mode.
    CGRect imageRectForBounds(CGRect bounds) const;

    CGSize intrinsicContentSize() const override;
    void drawRect(CGRect rect) override;

private:
    const std::vector<UIImagePtr>& frames() const;
    double cycle() const;

    UIImagePtr image_;
    UIImagePtr highlightedImage_;
    bool highlighted_ = false;
    std::vector<UIImagePtr> animationImages_;
    double animationDuration_ = 0;
    int animationRepeatCount_ = 0;
    bool animating_ = false;
    double startTime_ = 0;
    std::uint64_t run_ = 0;
};
