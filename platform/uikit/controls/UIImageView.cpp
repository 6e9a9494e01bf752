// Image views: content modes and clock-driven frame animations.
#include "uikit/controls/UIImageView.h"

#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "uikit/drawing/UIGraphics.h"

#include <cmath>

// Chooses the image to show, places it by the content mode and draws it. drawRect gets the image
// from displayedImage, which finds the current frame through frames, cycle and currentFrameIndex,
// and the rectangle from imageRectForBounds. No current frame is stored: the index follows from
// the clock and the start time. A run counter shared by startAnimating and stopAnimating tells a
// pending automatic stop whether it still applies.
UIImageView::UIImageView(CGRect frame) : UIView(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

// The size is read here, before the body moves the pointer into image_. A null image gives a zero
// frame.
UIImageView::UIImageView(UIImagePtr image) : UIImageView(image ? CGRect{{0, 0}, image->size()} : CGRectZero) {
    image_ = std::move(image);
}

void UIImageView::setImage(UIImagePtr image) {
    if (image == image_)
        return;
    // An image of the same size needs only a redraw; a null on either side counts as a size
    // change.
    bool sizeChanged = !image || !image_ || image->size() != image_->size();
    image_ = std::move(image);
    setNeedsDisplay();
    if (sizeChanged)
        invalidateIntrinsicContentSize();
}

void UIImageView::setHighlightedImage(UIImagePtr image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void UIImageView::setHighlighted(bool h) {
    highlighted_ = h;
    setNeedsDisplay();
}

void UIImageView::setAnimationImages(std::vector<UIImagePtr> images) {
    animationImages_.clear();
    // Nulls are dropped here, so a frame picked by index is never null.
    for (auto& i : images)
        if (i)
            animationImages_.push_back(std::move(i));
    if (animationImages_.empty())
        stopAnimating();
}

const std::vector<UIImagePtr>& UIImageView::frames() const {
    if (!animationImages_.empty())
        return animationImages_;
    // Static because a reference is returned and must outlive the call.
    static const std::vector<UIImagePtr> none;
    return image_ ? image_->images() : none;
}

double UIImageView::cycle() const {
    const auto& f = frames();
    // With 15 images and a duration of 0, a cycle lasts 15 / 30.0 = 0.5 seconds.
    if (!animationImages_.empty())
        return animationDuration_ > 0 ? animationDuration_ : f.size() / 30.0;
    return image_ ? image_->duration() : 0;
}

void UIImageView::startAnimating() {
    if (animationImages_.empty())
        return;
    animating_ = true;
    startTime_ = Clock::monotonicNow();
    // Each start takes a new number, even a restart while playing, so the stop posted by an
    // earlier start no longer matches and does nothing.
    std::uint64_t run = ++run_;
    setNeedsDisplay();
    if (animationRepeatCount_ > 0) {
        // Held weakly so that the pending stop does not keep the view alive. A view not owned by a
        // shared_ptr has no weak pointer to give: no stop is posted and it plays until stopped
        // explicitly.
        std::weak_ptr<UIResponder> weak = weak_from_this();
        if (weak.expired())
            return;
        // A cycle of 0.5 seconds repeated 3 times stops after 1.5 seconds.
        RunLoop::main().postAfter(cycle() * animationRepeatCount_, [weak, run] {
            auto self = std::static_pointer_cast<UIImageView>(weak.lock());
            if (self && self->run_ == run)
                self->stopAnimating();
        });
    }
}

void UIImageView::stopAnimating() {
    if (!animating_)
        return;
    animating_ = false;
    // Makes an automatic stop that is still pending miss its number.
    ++run_;
    setNeedsDisplay();
}

bool UIImageView::isAnimating() const {
    return animating_;
}

std::size_t UIImageView::currentFrameIndex() const {
    const auto& f = frames();
    if (f.empty())
        return 0;
    // Without animationImages_ the frames are those of an animated image, which plays without
    // startAnimating.
    bool playing = animating_ || animationImages_.empty();
    if (!playing)
        return 0;
    double c = cycle();
    if (c <= 0)
        return 0;
    // An animated image has no start time; its phase comes from the clock itself, so views showing
    // the same one stay in step.
    double elapsed = animationImages_.empty() ? Clock::monotonicNow() : Clock::monotonicNow() - startTime_;
    double phase = std::fmod(std::max(0.0, elapsed), c) / c;
    // With 4 frames and a cycle of 2 seconds, 1.25 seconds elapsed give a phase of 0.625 and 2.5,
    // so index 2. The min keeps a product rounded up to the frame count within range.
    return std::min(f.size() - 1, std::size_t(phase * f.size()));
}

UIImagePtr UIImageView::displayedImage() const {
    // A running animation comes before the highlighted image, which comes before the frames of an
    // animated image.
    if (animating_ && !animationImages_.empty())
        return animationImages_[currentFrameIndex()];
    if (highlighted_ && highlightedImage_)
        return highlightedImage_;
    if (image_ && !image_->images().empty())
        return image_->images()[currentFrameIndex()];
    return image_;
}

CGRect UIImageView::imageRectForBounds(CGRect b) const {
    UIImagePtr img = displayedImage();
    if (!img)
        return CGRectZero;
    CGSize s = img->size();
    // The aspect modes below divide by both sides, so an empty image is turned away first.
    if (s.width <= 0 || s.height <= 0)
        return CGRectZero;
    auto at = [&](double x, double y) { return CGRectMake(x, y, s.width, s.height); };
    double minX = b.origin.x, midX = CGRectGetMidX(b) - s.width / 2, maxX = CGRectGetMaxX(b) - s.width;
    double minY = b.origin.y, midY = CGRectGetMidY(b) - s.height / 2, maxY = CGRectGetMaxY(b) - s.height;
    switch (contentMode()) {
        case UIViewContentMode::scaleToFill:
        case UIViewContentMode::redraw:
            return b;
        case UIViewContentMode::scaleAspectFit:
        case UIViewContentMode::scaleAspectFill: {
            // For a 200 by 100 image in 100 by 100 bounds, fit takes k = 0.5 and gives 100 by 50
            // with bands above and below; fill takes k = 1 and overhangs by 50 on the left and
            // right.
            double k = contentMode() == UIViewContentMode::scaleAspectFit
                           ? std::min(b.size.width / s.width, b.size.height / s.height)
                           : std::max(b.size.width / s.width, b.size.height / s.height);
            return CGRectMake(CGRectGetMidX(b) - s.width * k / 2, CGRectGetMidY(b) - s.height * k / 2, s.width * k,
                              s.height * k);
        }
        case UIViewContentMode::center:
            return at(midX, midY);
        case UIViewContentMode::top:
            return at(midX, minY);
        case UIViewContentMode::bottom:
            return at(midX, maxY);
        case UIViewContentMode::left:
            return at(minX, midY);
        case UIViewContentMode::right:
            return at(maxX, midY);
        case UIViewContentMode::topLeft:
            return at(minX, minY);
        case UIViewContentMode::topRight:
            return at(maxX, minY);
        case UIViewContentMode::bottomLeft:
            return at(minX, maxY);
        case UIViewContentMode::bottomRight:
            return at(maxX, maxY);
    }
    return b;
}

CGSize UIImageView::intrinsicContentSize() const {
    // Uses the first animation image, not the current one, so the size does not change from frame
    // to frame.
    UIImagePtr img = image_ ? image_ : (animationImages_.empty() ? nullptr : animationImages_.front());
    if (!img)
        return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
    return img->size();
}

void UIImageView::drawRect(CGRect) {
    UIImagePtr img = displayedImage();
    if (!img)
        return;
    img->drawInRect(imageRectForBounds(bounds()));
}
