// Scrolling: offsets and their limits, drags, deceleration and paging on the clock, zoom.
#include "uikit/views/UIScrollView.h"

#include "foundation/RunLoop.h"
#include "uikit/views/UIViewAnimation.h"

#include <algorithm>
#include <cmath>

namespace {
// Turns pan and pinch callbacks into offset and zoom changes on a view whose bounds origin is the
// content offset. wire() connects the recognisers to handlePan and handlePinch, and the
// one-argument setContentOffset carries each move to the subclass hook, the delegate and the
// observers. A release picks a target, moves there at once and leaves a run loop timer to report
// the end. scrollGeneration_ outdates such timers when a new drag or animated scroll starts, and
// inTrackingMode_ pairs the push of the tracking mode with its pop.
constexpr double kAnimatedScrollDuration = 0.3;
}

// Only creates the recognisers: no shared_ptr owns this object during construction, so attaching
// actions that need a weak reference waits for wire().
UIScrollView::UIScrollView(CGRect frame) : UIView(frame) {
    setClipsToBounds(true);
    pan_ = std::make_shared<UIPanGestureRecognizer>();
    pinch_ = std::make_shared<UIPinchGestureRecognizer>();
}

std::shared_ptr<UIScrollView> UIScrollView::create(CGRect frame) {
    auto v = std::make_shared<UIScrollView>(frame);
    v->wire();
    return v;
}

void UIScrollView::didMoveToSuperview() {
    UIView::didMoveToSuperview();
    wire();
}

// Called by create() and on superview changes; once the pan has a view it returns early, so the
// actions are not added twice. They capture the view weakly because the view owns the recognisers,
// and a strong capture would form a cycle.
void UIScrollView::wire() {
    if (pan_->view())
        return;
    std::weak_ptr<UIView> weak = strongSelf(this);
    pan_->addAction([weak](UIGestureRecognizer& g) {
        if (auto self = std::static_pointer_cast<UIScrollView>(weak.lock()))
            self->handlePan(static_cast<UIPanGestureRecognizer&>(g));
    });
    addGestureRecognizer(pan_);
    pinch_->addAction([weak](UIGestureRecognizer& g) {
        if (auto self = std::static_pointer_cast<UIScrollView>(weak.lock()))
            self->handlePinch(static_cast<UIPinchGestureRecognizer&>(g));
    });
    addGestureRecognizer(pinch_);
    pan_->setEnabled(scrollEnabled_);
}

void UIScrollView::setContentSize(CGSize s) {
    if (s == contentSize_)
        return;
    contentSize_ = s;
    setNeedsLayout();
    contentSizeDidChange();
}

void UIScrollView::setContentInset(UIEdgeInsets i) {
    if (i == contentInset_)
        return;
    contentInset_ = i;
    setNeedsLayout();
}

void UIScrollView::setScrollEnabled(bool e) {
    scrollEnabled_ = e;
    pan_->setEnabled(e);
}

CGPoint UIScrollView::minimumContentOffset() const {
    return {-contentInset_.left, -contentInset_.top};
}

// Content 1000 high with a bottom inset of 20 in bounds 600 high gives 1000 + 20 - 600 = 420.
// Content that fits would give less than the minimum, so max() makes the two limits equal; clamp()
// depends on this, as std::clamp requires low <= high.
CGPoint UIScrollView::maximumContentOffset() const {
    CGSize b = bounds().size;
    CGPoint min = minimumContentOffset();
    return {std::max(min.x, contentSize_.width + contentInset_.right - b.width),
            std::max(min.y, contentSize_.height + contentInset_.bottom - b.height)};
}

CGPoint UIScrollView::clamp(CGPoint p) const {
    CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

bool UIScrollView::canScrollHorizontally() const {
    return alwaysBounceHorizontal || maximumContentOffset().x > minimumContentOffset().x;
}

bool UIScrollView::canScrollVertically() const {
    return alwaysBounceVertical || maximumContentOffset().y > minimumContentOffset().y;
}

CGPoint UIScrollView::rubberBand(CGPoint p) const {
    // Past an edge the content follows the finger at half speed when bouncing, and not at all otherwise.
    CGPoint c = clamp(p);
    if (!bounces)
        return c;
    // With a limit of 420, a requested 460 lands at 440.
    return {c.x + (p.x - c.x) / 2, c.y + (p.y - c.y) / 2};
}

void UIScrollView::setContentOffset(CGPoint offset) {
    CGRect b = bounds();
    const CGPoint old = b.origin;
    if (old != offset) {
        b.origin = offset;
        // The bounds change before any callback runs, so the hook and the delegate already read
        // the new value from contentOffset().
        setBounds(b);
        contentOffsetDidChange();
        if (auto d = delegate.lock())
            d->scrollViewDidScroll(*this);
    }
    offsetWasSet(old);
}

namespace {

template <class List>
void dropGone(List& observers) {
    std::erase_if(observers, [](const auto& o) { return o.owner.expired(); });
}

} // namespace

void UIScrollView::offsetWasSet(CGPoint oldOffset) {
    if (offsetObservers_.empty())
        return;
    dropGone(offsetObservers_);
    auto copy = offsetObservers_; // an observer may add or remove observers
    // The offset is read afresh for each call, so if one observer moves the content, those after
    // it receive the newer offset. The locked owner stays alive until its call returns.
    for (const auto& o : copy)
        if (auto keep = o.owner.lock())
            o.call(*this, oldOffset, contentOffset());
}

void UIScrollView::addContentOffsetObserver(std::weak_ptr<const void> owner, ContentOffsetObserver observer) {
    // Read before the move below empties owner. The raw address is only compared, which lets
    // removeObservers() find an entry even when its owner has expired.
    const void* key = owner.lock().get();
    offsetObservers_.push_back({std::move(owner), key, std::move(observer)});
}

void UIScrollView::addPanStateObserver(std::weak_ptr<const void> owner, PanStateObserver observer) {
    const void* key = owner.lock().get();
    panObservers_.push_back({std::move(owner), key, std::move(observer)});
}

void UIScrollView::removeObservers(const void* owner) {
    std::erase_if(offsetObservers_, [owner](const auto& o) { return o.key == owner; });
    std::erase_if(panObservers_, [owner](const auto& o) { return o.key == owner; });
}

UIScrollView::~UIScrollView() {
    endScrolling();
}

void UIScrollView::setContentOffset(CGPoint offset, bool animated) {
    if (!animated)
        return setContentOffset(offset);
    // An animated scroll ends a fling under way: its end (which leaves the tracking mode) would no longer come, the
    // new generation cancelling it.
    if (decelerating_ && !dragging_) {
        decelerating_ = false;
        endScrolling();
    }
    // The offset takes its final value inside the animation block; only the end callback waits. If
    // another animated scroll or a drag raises the generation within the 0.3 s, this timer finds a
    // different number and stays silent, so an interrupted scroll reports no end.
    std::uint64_t generation = ++scrollGeneration_;
    UIView::animateWithDuration(kAnimatedScrollDuration, [&] { setContentOffset(offset); });
    std::weak_ptr<UIView> weak = strongSelf(this);
    RunLoop::main().postAfter(kAnimatedScrollDuration, [weak, generation] {
        auto self = std::static_pointer_cast<UIScrollView>(weak.lock());
        if (!self || self->scrollGeneration_ != generation)
            return;
        if (auto d = self->delegate.lock())
            d->scrollViewDidEndScrollingAnimation(*self);
    });
}

void UIScrollView::scrollRectToVisible(CGRect rect, bool animated) {
    CGRect visible = bounds();
    CGPoint o = visible.origin;
    // The far edge is tested first and the near edge last, so a rect too large to fit shows its
    // start. With 0 to 600 visible, a rect from 100 to 900 first gives 300, then 100.
    if (CGRectGetMaxY(rect) > CGRectGetMaxY(visible))
        o.y = CGRectGetMaxY(rect) - visible.size.height;
    if (rect.origin.y < o.y)
        o.y = rect.origin.y;
    if (CGRectGetMaxX(rect) > CGRectGetMaxX(visible))
        o.x = CGRectGetMaxX(rect) - visible.size.width;
    if (rect.origin.x < o.x)
        o.x = rect.origin.x;
    o = clamp(o);
    if (o != visible.origin)
        setContentOffset(o, animated);
}

CGPoint UIScrollView::targetForRelease(CGPoint velocity) const {
    CGPoint offset = contentOffset();
    if (pagingEnabled) {
        // The nearest page, or the next one in the direction of a fling.
        auto snap = [](double offset, double v, double size) {
            if (size <= 0)
                return offset;
            double index = offset / size;
            // Pages 320 wide at offset 400 give index 1.25: a slow release rounds to page 1 (320),
            // a velocity of 0.5 goes up to page 2 (640), and -0.5 goes down to page 1.
            double page = std::fabs(v) > 0.3 ? (v > 0 ? std::ceil(index) : std::floor(index)) : std::round(index);
            return page * size;
        };
        CGSize page = bounds().size;
        return clamp({snap(offset.x, velocity.x, page.width), snap(offset.y, velocity.y, page.height)});
    }
    // Exponential deceleration: a velocity of v points per millisecond travels v * rate / (1 - rate) points.
    double k = decelerationRate / (1 - decelerationRate);
    return clamp({offset.x + velocity.x * k, offset.y + velocity.y * k});
}

void UIScrollView::handlePan(UIPanGestureRecognizer& pan) {
    if (!panObservers_.empty()) {
        dropGone(panObservers_);
        auto copy = panObservers_;
        for (const auto& o : copy)
            if (auto keep = o.owner.lock())
                o.call(*this, pan.state());
    }
    switch (pan.state()) {
        case UIGestureRecognizerState::began: {
            // Invalidates the end timer of a fling or animated scroll that this drag interrupts.
            ++scrollGeneration_;
            decelerating_ = false;
            tracking_ = dragging_ = true;
            // A drag that catches a fling finds the mode still pushed; pushing again would leave
            // one push without its pop.
            if (!inTrackingMode_) {
                RunLoop::main().pushMode(UITrackingRunLoopMode);
                inTrackingMode_ = true;
            }
            // Done before the start offset is read, so a scroll caused by the end of editing is
            // not undone by the first move.
            if (keyboardDismissMode == UIScrollViewKeyboardDismissMode::onDrag)
                if (UIView* root = rootView())
                    root->endEditing(true);
            // The content follows the finger from where it went down, the pan's first travel included.
            dragStartOffset_ = contentOffset();
            setContentOffset(dragStartOffset_); // observers see the drag begin
            if (auto d = delegate.lock())
                d->scrollViewWillBeginDragging(*this);
            break;
        }
        case UIGestureRecognizerState::changed: {
            // The translation is a total, so each move is computed from dragStartOffset_.
            // Subtracting it from the current offset would count earlier movement again.
            CGPoint t = pan.translationInView(this);
            CGPoint o = dragStartOffset_;
            if (canScrollHorizontally())
                o.x -= t.x;
            if (canScrollVertically())
                o.y -= t.y;
            setContentOffset(rubberBand(o));
            break;
        }
        case UIGestureRecognizerState::ended:
        case UIGestureRecognizerState::cancelled: {
            tracking_ = false;
            CGPoint v = pan.velocityInView(this);
            // The delegate gets the content's velocity in points per millisecond.
            CGPoint velocity{canScrollHorizontally() ? -v.x / 1000 : 0, canScrollVertically() ? -v.y / 1000 : 0};
            CGPoint target = targetForRelease(velocity);
            if (auto d = delegate.lock())
                d->scrollViewWillEndDragging(*this, velocity, &target);
            // The delegate may have written a target outside the limits.
            target = clamp(target);
            // Also true for a release at rest beyond an edge: at 440 with a limit of 420 the
            // target is 420, so the return counts as a deceleration.
            bool decelerate = target != contentOffset();
            dragging_ = false;
            if (auto d = delegate.lock())
                d->scrollViewDidEndDragging(*this, decelerate);
            if (!decelerate)
                return endScrolling();
            decelerating_ = true;
            if (auto d = delegate.lock())
                d->scrollViewWillBeginDecelerating(*this);
            double distance = std::hypot(target.x - contentOffset().x, target.y - contentOffset().y);
            // One second per 1000 points, within limits: 100 points take 0.3 s, 499 take 0.499 s
            // and 5000 take 2 s.
            double duration = std::clamp(distance / 1000, 0.3, 2.0);
            setContentOffset(target);
            std::uint64_t generation = scrollGeneration_;
            std::weak_ptr<UIView> weak = strongSelf(this);
            RunLoop::main().postAfter(duration, [weak, generation] {
                auto self = std::static_pointer_cast<UIScrollView>(weak.lock());
                // A new drag changes the generation and an animated scroll also clears
                // decelerating_; both have taken over the scroll state, so this timer must leave
                // it alone.
                if (!self || self->scrollGeneration_ != generation || !self->decelerating_)
                    return;
                self->decelerating_ = false;
                if (auto d = self->delegate.lock())
                    d->scrollViewDidEndDecelerating(*self);
                self->endScrolling();
            });
            break;
        }
        default:
            break;
    }
}

void UIScrollView::endScrolling() {
    // Release, timer, animated scroll and destructor may each call this; the flag lets only the
    // first call after a push pop the mode.
    if (!inTrackingMode_)
        return;
    inTrackingMode_ = false;
    RunLoop::main().popMode();
}

void UIScrollView::setZoomScale(double scale, bool) {
    auto d = delegate.lock();
    auto view = d ? d->viewForZoomingInScrollView(*this) : nullptr;
    // The inner max() keeps the upper bound from falling below the lower one, which std::clamp
    // does not allow.
    scale = std::clamp(scale, minimumZoomScale, std::max(minimumZoomScale, maximumZoomScale));
    if (!view || scale == zoomScale_)
        return;
    zoomScale_ = scale;
    CGRect b = view->bounds();
    view->setTransform(CGAffineTransformMakeScale(scale, scale));
    // Centring at half the scaled size keeps the zoomed view's top left at the content origin:
    // bounds of 200 by 100 at scale 2 get centre (200, 100) and a content size of 400 by 200.
    view->setCenter({b.size.width * scale / 2, b.size.height * scale / 2});
    setContentSize({b.size.width * scale, b.size.height * scale});
    d->scrollViewDidZoom(*this);
}

void UIScrollView::handlePinch(UIPinchGestureRecognizer& pinch) {
    auto d = delegate.lock();
    auto view = d ? d->viewForZoomingInScrollView(*this) : nullptr;
    if (!view || maximumZoomScale <= minimumZoomScale)
        return;
    switch (pinch.state()) {
        case UIGestureRecognizerState::began:
            zooming_ = true;
            // The pinch scale is relative to its own start, so it multiplies this saved value:
            // starting at 1.5, a pinch of 1.2 gives 1.8. Multiplying the current zoom on each move
            // would compound.
            pinchStartScale_ = zoomScale_;
            d->scrollViewWillBeginZooming(*this, view.get());
            setZoomScale(pinchStartScale_ * pinch.scale());
            break;
        case UIGestureRecognizerState::changed:
            setZoomScale(pinchStartScale_ * pinch.scale());
            break;
        case UIGestureRecognizerState::ended:
        case UIGestureRecognizerState::cancelled:
            zooming_ = false;
            d->scrollViewDidEndZooming(*this, view.get(), zoomScale_);
            break;
        default:
            break;
    }
}
