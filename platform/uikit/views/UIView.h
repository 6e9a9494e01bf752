// A view: a rectangle in its superview with a layer behind it, subviews in z-order, layout (hand-set frames,
// constraints, layoutSubviews) and drawing (drawRect, through the layer renderer).
//
// Main thread only. Views live in std::shared_ptr: make them with std::make_shared<T>(...) or a class's create().
// A superview owns its subviews; a subview knows its superview without owning it, and a view detaches its
// subviews when it is destroyed. Constructors may build and add subviews; anything that needs shared_from_this
// (delegates, targets holding a weak self) is wired after construction.
//
// Layout runs in passes: setNeedsLayout only marks; layoutIfNeeded (or the window, once per run-loop turn) solves
// the constraints of the whole tree, applies their frames, then calls layoutSubviews top-down on every view marked
// as needing it. A size change marks the view. Drawing never changes geometry.
#pragma once

#include "foundation/WeakSelf.h"
#include "uikit/drawing/CALayer.h"
#include "uikit/views/NSLayoutConstraint.h"
#include "uikit/views/UIResponder.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CGContext;
class ConstraintMaker;
class LayoutEngine;
class UIGestureRecognizer;
class UIWindow;
struct MASViewAttribute;

enum class UIViewContentMode {
    scaleToFill,
    scaleAspectFit,
    scaleAspectFill,
    redraw,
    center,
    top,
    bottom,
    left,
    right,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight
};

enum class UILayoutConstraintAxis { horizontal, vertical };

constexpr double UIViewNoIntrinsicMetric = -1;

class UIView : public UIResponder, public CALayerDelegate {
public:
    explicit UIView(CGRect frame = CGRectZero, std::shared_ptr<CALayer> layer = nullptr);
    ~UIView() override;
    static std::shared_ptr<UIView> create(CGRect frame = CGRectZero) { return std::make_shared<UIView>(frame); }

    // Geometry.
    CGRect frame() const { return layer_->frame(); }
    void setFrame(CGRect f);
    CGRect bounds() const { return layer_->bounds(); }
    void setBounds(CGRect b);
    CGPoint center() const { return layer_->position(); }
    void setCenter(CGPoint c);
    CGAffineTransform transform() const { return layer_->affineTransform(); }
    void setTransform(const CGAffineTransform& t);

    // Appearance.
    std::optional<UIColor> backgroundColor() const { return layer_->backgroundColor(); }
    virtual void setBackgroundColor(std::optional<UIColor> c);
    double alpha() const { return layer_->opacity(); }
    void setAlpha(double a);
    bool isHidden() const { return layer_->isHidden(); }
    void setHidden(bool h);
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool c) { layer_->setMasksToBounds(c); }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool o) { opaque_ = o; }
    UIViewContentMode contentMode() const { return contentMode_; }
    void setContentMode(UIViewContentMode m);
    std::optional<UIColor> tintColor() const;
    void setTintColor(std::optional<UIColor> c);
    CALayer& layer() const { return *layer_; }
    std::shared_ptr<CALayer> layerPtr() const { return layer_; }

    long tag() const { return tag_; }
    void setTag(long t) { tag_ = t; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool e) { userInteractionEnabled_ = e; }

    // Tree. Adding a view that has another superview moves it; adding a view to itself or to one of its
    // descendants is refused.
    std::shared_ptr<UIView> superview() const;
    UIView* superviewPointer() const { return superview_; }
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
    void addSubview(const std::shared_ptr<UIView>& view);
    void insertSubviewAtIndex(const std::shared_ptr<UIView>& view, std::size_t index);
    void insertSubviewBelowSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
    void insertSubviewAboveSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const std::shared_ptr<UIView>& view);
    void sendSubviewToBack(const std::shared_ptr<UIView>& view);
    void exchangeSubviewAtIndex(std::size_t a, std::size_t b);
    bool isDescendantOfView(const UIView* view) const;
    // This view or the first descendant (depth first) with the tag.
    std::shared_ptr<UIView> viewWithTag(long tag);
    virtual UIWindow* window() const;
    // The topmost ancestor (this view when it has no superview).
    UIView* rootView();

    // Hooks around tree changes.
    virtual void willMoveToSuperview(UIView* /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(UIWindow* /*newWindow*/) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(UIView* /*subview*/) {}
    virtual void willRemoveSubview(UIView* /*subview*/) {}

    // Layout.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Runs the layout pass of this view's whole tree now.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual CGSize sizeThatFits(CGSize size) const;
    void sizeToFit();
    virtual CGSize intrinsicContentSize() const { return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric}; }
    // The intrinsic size once the width is known (multi-line text); the plain intrinsic size by default.
    virtual CGSize intrinsicContentSizeForWidth(double /*width*/) const { return intrinsicContentSize(); }
    virtual bool intrinsicContentSizeDependsOnWidth() const { return false; }
    void invalidateIntrinsicContentSize();
    // The insets of this view's rectangle that the window's safe area leaves out (zero outside a window).
    virtual UIEdgeInsets safeAreaInsets() const;
    UIEdgeInsets layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(UIEdgeInsets m) { layoutMargins_ = m; }

    // Constraints.
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizing_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool t);
    // Active constraints whose first item is this view.
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints() const { return constraints_; }
    UILayoutPriority contentHuggingPriorityForAxis(UILayoutConstraintAxis axis) const;
    void setContentHuggingPriority(UILayoutPriority p, UILayoutConstraintAxis axis);
    UILayoutPriority contentCompressionResistancePriorityForAxis(UILayoutConstraintAxis axis) const;
    void setContentCompressionResistancePriority(UILayoutPriority p, UILayoutConstraintAxis axis);
    // The builder: make adds constraints, update changes the constants of matching ones (adding the rest), remake
    // removes every constraint the builder made on this view first. The block runs at once.
    std::vector<std::shared_ptr<NSLayoutConstraint>>
    mas_makeConstraints(const std::function<void(ConstraintMaker&)>& block);
    std::vector<std::shared_ptr<NSLayoutConstraint>>
    mas_updateConstraints(const std::function<void(ConstraintMaker&)>& block);
    std::vector<std::shared_ptr<NSLayoutConstraint>>
    mas_remakeConstraints(const std::function<void(ConstraintMaker&)>& block);
    MASViewAttribute mas_left();
    MASViewAttribute mas_right();
    MASViewAttribute mas_top();
    MASViewAttribute mas_bottom();
    MASViewAttribute mas_leading();
    MASViewAttribute mas_trailing();
    MASViewAttribute mas_width();
    MASViewAttribute mas_height();
    MASViewAttribute mas_centerX();
    MASViewAttribute mas_centerY();
    // The safe area as a whole (same attribute as the constrained one) or one of its edges.
    MASViewAttribute mas_safeAreaLayoutGuide();
    MASViewAttribute mas_safeAreaLayoutGuideTop();
    MASViewAttribute mas_safeAreaLayoutGuideBottom();
    MASViewAttribute mas_safeAreaLayoutGuideLeft();
    MASViewAttribute mas_safeAreaLayoutGuideRight();

    // Drawing.
    void setNeedsDisplay();
    void setNeedsDisplayInRect(CGRect) { setNeedsDisplay(); }
    // Custom drawing in bounds coordinates into the current context (UIGraphicsGetCurrentContext).
    virtual void drawRect(CGRect rect);

    // Hit testing, in this view's coordinates.
    virtual std::shared_ptr<UIView> hitTest(CGPoint point);
    virtual bool pointInside(CGPoint point) const;

    // Coordinate conversion; a null view means the window (or the root of the tree).
    CGPoint convertPointToView(CGPoint p, const UIView* view) const;
    CGPoint convertPointFromView(CGPoint p, const UIView* view) const;
    CGRect convertRectToView(CGRect r, const UIView* view) const;
    CGRect convertRectFromView(CGRect r, const UIView* view) const;

    UIResponder* nextResponder() const override;

    // Interaction (UIGestureRecognizer.cpp, UIApplication.cpp). A view keeps its recognisers in the order added.
    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const UIGestureRecognizer* recognizer);
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers() const;
    // While an exclusive-touch view tracks a touch, no other view gets one, and the reverse.
    bool isExclusiveTouch() const;
    void setExclusiveTouch(bool exclusive);
    // Asks the first responder inside this view to resign (forcing it when `force`); true when none is left.
    bool endEditing(bool force);
    // The controller whose root view this is, or nullptr (the controller sets it: uikit/views/UIViewOwner.h).
    UIResponder* owningController() const;

    // Block animations (UIViewAnimation.h: options, curves and the records tests read). The block's changes apply
    // at once; the completion runs on the clock when the animation's delay and duration have passed.
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = nullptr);
    static void animateWithDuration(double duration, double delay, unsigned options,
                                    const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = nullptr);
    static void animateWithDuration(double duration, double delay, double springDamping, double springVelocity,
                                    unsigned options, const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = nullptr);
    static void performWithoutAnimation(const std::function<void()>& actions);

    // Objects kept (strongly) with the view under a key of the caller's choosing; the app's additions to views
    // keep their helpers (a message panel, a placeholder) here.
    std::shared_ptr<void> associatedObject(const void* key) const;
    void setAssociatedObject(const void* key, std::shared_ptr<void> value);

    // A readable dump of the subtree: one line per view with its class tag and frame, indented by depth.
    std::string recursiveDescription() const;
    // Short name used in dumps; subclasses answer their class name.
    virtual const char* className() const { return "UIView"; }

    // CALayerDelegate.
    void drawLayerInContext(CALayer& layer, CGContext& ctx) override;
    void layoutSublayersOfLayer(CALayer& layer) override;

    // Bumped by every change that can move a constrained frame; the engine solves again when it moved on.
    static std::uint64_t layoutGeneration();
    static void bumpLayoutGeneration();

private:
    friend class NSLayoutConstraint;
    friend class LayoutEngine;
    friend class UIWindow;
    void addConstraintInternal(const std::shared_ptr<NSLayoutConstraint>& c);
    void removeConstraintInternal(const NSLayoutConstraint* c);
    void runLayoutPass();
    void layoutSubtree();
    void notifyWindowChange(UIWindow* oldWindow, UIWindow* newWindow);
    void attachLayerAt(const std::shared_ptr<UIView>& view, std::size_t subviewIndex);
    void describe(std::string& out, int depth) const;

    std::shared_ptr<CALayer> layer_;
    UIView* superview_ = nullptr;
    std::vector<std::shared_ptr<UIView>> subviews_;
    long tag_ = 0;
    bool userInteractionEnabled_ = true;
    bool opaque_ = true;
    bool needsLayout_ = true;
    UIViewContentMode contentMode_ = UIViewContentMode::scaleToFill;
    std::optional<UIColor> tintColor_;
    UIEdgeInsets layoutMargins_{8, 8, 8, 8};
    bool translatesAutoresizing_ = true;
    std::vector<std::shared_ptr<NSLayoutConstraint>> constraints_;
    UILayoutPriority hugging_[2] = {UILayoutPriorityDefaultLow, UILayoutPriorityDefaultLow};
    UILayoutPriority compression_[2] = {UILayoutPriorityDefaultHigh, UILayoutPriorityDefaultHigh};
    std::unique_ptr<LayoutEngine> engine_;
    std::vector<std::pair<const void*, std::shared_ptr<void>>> associated_;
};
