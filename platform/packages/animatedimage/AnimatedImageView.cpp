// Playing an animated image on the clock.
#include "packages/animatedimage/AnimatedImageView.h"
#include "foundation/WeakSelf.h"

#include "foundation/Clock.h"

#include <cmath>

AnimatedImageView::~AnimatedImageView() {
    if (timer_)
        timer_->invalidate();
}

void AnimatedImageView::setAnimatedImage(std::shared_ptr<AnimatedImage> image) {
    // Has to come first: it drops the old image's timer and clears playing_, without which
    // startAnimating would return early and keep the old start time.
    stopAnimating();
    animated_ = std::move(image);
    if (!animated_)
        return;
    setImage(animated_->posterImage());
    startAnimating();
}

void AnimatedImageView::startAnimating() {
    if (!animated_) {
        UIImageView::startAnimating();
        return;
    }
    // A second call while playing neither restarts the clock nor adds a timer, and a single frame
    // needs none.
    if (playing_ || animated_->frameCount() < 2)
        return;
    playing_ = true;
    start_ = Clock::monotonicNow();
    scheduleNextFrame();
}

void AnimatedImageView::stopAnimating() {
    UIImageView::stopAnimating();
    playing_ = false;
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

// While stopped this is 0, so the view goes back to the first frame rather than freezing on the
// current one.
std::size_t AnimatedImageView::currentFrameIndex() const {
    if (!animated_ || !playing_)
        return 0;
    return animated_->frameIndexAtTime(Clock::monotonicNow() - start_);
}

UIImagePtr AnimatedImageView::currentFrame() const {
    if (!animated_)
        return displayedImage();
    return animated_->imageAtIndex(currentFrameIndex());
}

void AnimatedImageView::scheduleNextFrame() {
    if (!playing_ || !animated_)
        return;
    double elapsed = std::fmod(Clock::monotonicNow() - start_, animated_->loopDuration());
    std::size_t i = animated_->frameIndexAtTime(Clock::monotonicNow() - start_);
    double end = animated_->startAtIndex(i) + animated_->delayAtIndex(i);
    // At 0.12 s in a frame that ends at 0.3 the wait is 0.18. It is worked out anew from start_
    // each time, so late timers do not add up. The clock is read twice above, and a loop ending in
    // between makes the difference negative; the floor covers that.
    double wait = std::max(0.01, end - elapsed);
    std::weak_ptr<AnimatedImageView> weak = strongSelf(this);
    // One-shot, because frames differ in length; the callback sets up the next timer.
    timer_ = NSTimer::scheduledTimerWithTimeInterval(wait, false, [weak](NSTimer&) {
        if (auto self = weak.lock()) {
            self->setNeedsDisplay();
            self->scheduleNextFrame();
        }
    });
}

void AnimatedImageView::drawRect(CGRect rect) {
    if (!animated_) {
        UIImageView::drawRect(rect);
        return;
    }
    // The frame is drawn where the still image would be; the view's image is not touched while drawing.
    if (auto frame = currentFrame())
        frame->drawInRect(imageRectForBounds(bounds()));
}
