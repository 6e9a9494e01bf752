// A scroll view: a window onto content of contentSize, moved by contentOffset (the bounds' origin), with insets,
// paging, bouncing, zooming and a drag (its pan recogniser) that tells the delegate in the platform's order:
// willBeginDragging, didScroll..., willEndDragging (velocity in points per millisecond, the target offset may
// be changed), didEndDragging(willDecelerate), and when it decelerates willBeginDecelerating, didScroll,
// didEndDecelerating once the deceleration time has passed on the clock. The final offset of a deceleration or of
// an animated scroll applies at once. The run loop is in the tracking mode from the drag until the scroll stops.
//
// Besides its delegate, a scroll view has observers in the manner of key-value observing: of "contentOffset" (every
// set of the offset, also one to the same value, as the drag sets it on each move, with the old and new offset) and
// of "panGestureRecognizer.state" (each state the drag's recogniser reports, before the scroll view acts on it).
//
// Main thread only; the delegate and the observers' owners are weak.
#pragma once

#include "uikit/views/UIPanGestureRecognizer.h"
#include "uikit/views/UIPinchGestureRecognizer.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>
#include <vector>

class UIScrollView;

class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView&) {}
    virtual void scrollViewWillBeginDragging(UIScrollView&) {}
    virtual void scrollViewWillEndDragging(UIScrollView&, CGPoint /*velocity*/, CGPoint* /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDragging(UIScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(UIScrollView&) {}
    virtual void scrollViewDidEndDecelerating(UIScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView&) {}
    virtual std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) { return nullptr; }
    virtual void scrollViewWillBeginZooming(UIScrollView&, UIView*) {}
    virtual void scrollViewDidZoom(UIScrollView&) {}
    virtual void scrollViewDidEndZooming(UIScrollView&, UIView*, double /*scale*/) {}
};

enum class UIScrollViewKeyboardDismissMode { none, onDrag, interactive };

class UIScrollView : public UIView {
public:
    explicit UIScrollView(CGRect frame = CGRectZero);
    // A scroll view that goes while its drag or fling holds the loop in the tracking mode takes the loop out of it.
    ~UIScrollView() override;
    const char* className() const override { return "UIScrollView"; }
    // Wires the recognisers; make scroll views with create() or call it once after make_shared.
    static std::shared_ptr<UIScrollView> create(CGRect frame = CGRectZero);
    void didMoveToSuperview() override;

    CGSize contentSize() const { return contentSize_; }
    void setContentSize(CGSize s);
    CGPoint contentOffset() const { return bounds().origin; }
    // Moves the content; tells the delegate (didScroll) when the offset changed.
    void setContentOffset(CGPoint offset);
    void setContentOffset(CGPoint offset, bool animated);
    UIEdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(UIEdgeInsets i);
    UIEdgeInsets adjustedContentInset() const { return contentInset_; }
    // The offsets the content may rest at (insets included).
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;
    void scrollRectToVisible(CGRect rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool e);
    bool pagingEnabled = false;
    bool bounces = true;
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    bool showsVerticalScrollIndicator = true;
    bool showsHorizontalScrollIndicator = true;
    bool scrollsToTop = true;
    UIScrollViewKeyboardDismissMode keyboardDismissMode = UIScrollViewKeyboardDismissMode::none;
    double decelerationRate = 0.998;

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    // Zoom (needs the delegate's view for zooming and a range above 1).
    double minimumZoomScale = 1;
    double maximumZoomScale = 1;
    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale, bool animated = false);
    bool isZooming() const { return zooming_; }

    std::weak_ptr<UIScrollViewDelegate> delegate;
    const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    // Observers, called in the order added while their owner lives; removeObservers drops an owner's.
    using ContentOffsetObserver = std::function<void(UIScrollView&, CGPoint oldOffset, CGPoint newOffset)>;
    using PanStateObserver = std::function<void(UIScrollView&, UIGestureRecognizerState state)>;
    void addContentOffsetObserver(std::weak_ptr<const void> owner, ContentOffsetObserver observer);
    void addPanStateObserver(std::weak_ptr<const void> owner, PanStateObserver observer);
    void removeObservers(const void* owner);
    const std::shared_ptr<UIPinchGestureRecognizer>& pinchGestureRecognizer() const { return pinch_; }

protected:
    // Called after every offset change, before the delegate hears of it (lists lay out their rows here).
    virtual void contentOffsetDidChange() {}
    // Called after the content size changed (text views that grow with their text watch it here).
    virtual void contentSizeDidChange() {}

private:
    void wire();
    void handlePan(UIPanGestureRecognizer& pan);
    void handlePinch(UIPinchGestureRecognizer& pinch);
    CGPoint clamp(CGPoint p) const;
    CGPoint rubberBand(CGPoint p) const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    CGPoint targetForRelease(CGPoint velocity) const;
    void endScrolling();

    CGSize contentSize_;
    UIEdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool tracking_ = false, dragging_ = false, decelerating_ = false, zooming_ = false;
    bool inTrackingMode_ = false;
    double zoomScale_ = 1;
    double pinchStartScale_ = 1;
    CGPoint dragStartOffset_;
    std::uint64_t scrollGeneration_ = 0;
    std::shared_ptr<UIPanGestureRecognizer> pan_;
    std::shared_ptr<UIPinchGestureRecognizer> pinch_;
    template <class F>
    struct Observer {
        std::weak_ptr<const void> owner;
        const void* key;
        F call;
    };
    std::vector<Observer<ContentOffsetObserver>> offsetObservers_;
    std::vector<Observer<PanStateObserver>> panObservers_;
    void offsetWasSet(CGPoint oldOffset);
};
