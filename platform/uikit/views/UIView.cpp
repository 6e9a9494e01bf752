// Views: geometry, tree, layout passes, hit testing and conversions.
#include "uikit/views/UIView.h"

#include "foundation/Contract.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/LayoutEngine.h"
#include "uikit/views/UIViewOwner.h"
#include "uikit/views/UIWindow.h"

#include <algorithm>
#include <cstdio>

namespace {
// Keeps a tree of views in step with a parallel tree of layers: geometry and appearance live in
// the layer, while order, ownership and layout flags live in the view. Changes that can affect
// constraints bump one counter shared by all views, and the layout pass, which runs from the root,
// compares it to see whether layoutSubviews disturbed the solution. Tree edits update the subview
// list, the layer order and the back-pointer before the window and superview hooks report them.
// Hit testing and conversions go through the layers, so they follow the same geometry.
std::uint64_t& generation() {
    static std::uint64_t g = 1;
    return g;
}

// Only the address matters: it is a key that code outside this file cannot name, so the stored
// type is known to be a weak_ptr.
const char kOwnerKey = 0;
} // namespace

// The view holds a weak_ptr inside the associated object, so it never keeps its controller alive.
// Passing an expired pointer clears the link by storing null under the key.
void uikit::setOwningController(UIView& view, std::weak_ptr<UIResponder> controller) {
    view.setAssociatedObject(&kOwnerKey, controller.expired()
                                             ? nullptr
                                             : std::make_shared<std::weak_ptr<UIResponder>>(std::move(controller)));
}

UIResponder* UIView::owningController() const {
    auto owner = std::static_pointer_cast<std::weak_ptr<UIResponder>>(associatedObject(&kOwnerKey));
    if (!owner)
        return nullptr;
    return owner->lock().get(); // the controller owns this view, so it outlives the call
}

std::uint64_t UIView::layoutGeneration() {
    return generation();
}
void UIView::bumpLayoutGeneration() {
    ++generation();
}

// The frame goes straight to the layer, so construction neither bumps the generation nor looks for
// a window. needsLayout_ starts true, so the first pass still calls layoutSubviews.
UIView::UIView(CGRect frame, std::shared_ptr<CALayer> layer) : layer_(layer ? std::move(layer) : CALayer::layer()) {
    layer_->setDelegate(this);
    layer_->setFrame(frame);
}

UIView::~UIView() {
    // Subviews may outlive this view through other owners, so their raw back-pointers are cleared
    // and their layers detached. No removal hooks run here.
    for (auto& v : subviews_) {
        v->superview_ = nullptr;
        v->layer_->removeFromSuperlayer();
    }
    // The layer is shared and may outlive the view, hence the cleared delegate; one that somebody
    // else has installed since is left alone.
    if (layer_->delegate() == this)
        layer_->setDelegate(nullptr);
}

// ---- Geometry -----------------------------------------------------------------------------------------------------

void UIView::setFrame(CGRect f) {
    CGRect old = frame();
    // Writing the same frame again must stay free of effects, or a layoutSubviews that sets fixed
    // frames would force another round on each pass.
    if (f == old)
        return;
    layer_->setFrame(f);
    bumpLayoutGeneration();
    // Only a size change asks for layout: going from (0, 0, 100, 40) to (10, 0, 100, 40) bumps the
    // generation but does not mark the view.
    if (f.size != old.size)
        setNeedsLayout();
}

void UIView::setBounds(CGRect b) {
    CGRect old = bounds();
    if (b == old)
        return;
    layer_->setBounds(b);
    bumpLayoutGeneration();
    if (b.size != old.size)
        setNeedsLayout();
}

void UIView::setCenter(CGPoint c) {
    if (c == center())
        return;
    layer_->setPosition(c);
    bumpLayoutGeneration();
}

void UIView::setTransform(const CGAffineTransform& t) {
    if (t == transform())
        return;
    layer_->setAffineTransform(t);
    bumpLayoutGeneration();
}

void UIView::setBackgroundColor(std::optional<UIColor> c) {
    layer_->setBackgroundColor(c);
}
void UIView::setAlpha(double a) {
    layer_->setOpacity(float(a));
}
// Hiding does not bump the generation, so a hidden view keeps its place in the layout.
void UIView::setHidden(bool h) {
    layer_->setHidden(h);
}

void UIView::setContentMode(UIViewContentMode m) {
    if (m == contentMode_)
        return;
    contentMode_ = m;
    setNeedsDisplay();
}

// The nearest view up the tree with its own tint wins, starting with this one; the blue at the end
// applies when none has set a tint.
std::optional<UIColor> UIView::tintColor() const {
    for (const UIView* v = this; v; v = v->superview_)
        if (v->tintColor_)
            return v->tintColor_;
    return UIColor::colorWithRed(0, 122 / 255.0, 1, 1);
}

void UIView::setTintColor(std::optional<UIColor> c) {
    tintColor_ = c;
    setNeedsDisplay();
}

// ---- Tree ---------------------------------------------------------------------------------------------------------

std::shared_ptr<UIView> UIView::superview() const {
    // nullptr also while the superview is still being made (not yet owned by a shared_ptr).
    return superview_ ? strongSelf(superview_) : nullptr;
}

// Asks the root through the virtual window(), so a root that overrides it answers for its whole
// tree. The v == this test stops a plain root from calling itself forever.
UIWindow* UIView::window() const {
    const UIView* v = this;
    while (v->superview_)
        v = v->superview_;
    return v == this ? nullptr : v->window();
}

UIView* UIView::rootView() {
    UIView* v = this;
    while (v->superview_)
        v = v->superview_;
    return v;
}

// A view counts as its own descendant; a null argument gives false.
bool UIView::isDescendantOfView(const UIView* view) const {
    for (const UIView* v = this; v; v = v->superview_)
        if (v == view)
            return true;
    return false;
}

// A parent hears willMoveToWindow before its subviews and didMoveToWindow after them. The walk
// uses a copy of the list because hooks may add or remove subviews.
void UIView::notifyWindowChange(UIWindow* oldWindow, UIWindow* newWindow) {
    if (oldWindow == newWindow)
        return;
    willMoveToWindow(newWindow);
    for (auto& s : std::vector<std::shared_ptr<UIView>>(subviews_))
        s->notifyWindowChange(oldWindow, newWindow);
    didMoveToWindow();
}

// The view must already stand in subviews_ at subviewIndex. In [A, B, C] index 1 puts B's layer
// right below C's; placing by neighbour instead of by number still works when layer_ has sublayers
// that belong to no subview.
void UIView::attachLayerAt(const std::shared_ptr<UIView>& view, std::size_t subviewIndex) {
    // The layer goes right below the layer of the subview that now follows it, or on top of every sublayer.
    if (subviewIndex + 1 < subviews_.size())
        layer_->insertSublayerBelow(view->layer_, subviews_[subviewIndex + 1]->layer_.get());
    else
        layer_->addSublayer(view->layer_);
}

void UIView::insertSubviewAtIndex(const std::shared_ptr<UIView>& view, std::size_t index) {
    QUILLORY_ASSERT_MAIN_THREAD();
    // Inserting an ancestor would close a loop in the superview chain, and walks such as rootView
    // would never end.
    if (!view || view.get() == this || isDescendantOfView(view.get()))
        return;
    // The argument may refer to an element of the very vector erased from below, so a separate
    // reference keeps the view alive and reachable.
    auto keep = view;
    UIWindow* oldWindow = view->window();
    UIWindow* newWindow = window();
    // Editing ends while the view is still attached, because leaving the window is the point where
    // it would lose its input.
    if (oldWindow && !newWindow)
        keep->endEditing(true);
    if (view->superview_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        std::size_t old = std::size_t(it - subviews_.begin());
        subviews_.erase(it);
        // The erase shifted later entries down by one. Moving A to index 2 in [A, B, C] leaves [B,
        // C], so index becomes 1 and the result is [B, A, C], with A still right below C.
        if (index > old)
            --index;
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), keep);
        attachLayerAt(keep, index);
        bumpLayoutGeneration();
        // A reorder within the same parent runs no move hooks, since neither superview nor window
        // changed.
        return;
    }
    keep->willMoveToSuperview(this);
    if (keep->superview_) {
        UIView* oldParent = keep->superview_;
        // The old parent is told while the view is still in its list. The detachment is done by
        // hand instead of through removeFromSuperview, so a move between two parents gives one
        // window notification, from the old window straight to the new one.
        oldParent->willRemoveSubview(keep.get());
        auto& v = oldParent->subviews_;
        v.erase(std::remove(v.begin(), v.end(), keep), v.end());
        keep->layer_->removeFromSuperlayer();
        keep->superview_ = nullptr;
    }
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), keep);
    keep->superview_ = this;
    attachLayerAt(keep, index);
    bumpLayoutGeneration();
    // Hooks run once list, back-pointer and layer agree, so they can query the new tree. Nothing
    // is sent when both parents are in the same window.
    keep->notifyWindowChange(oldWindow, newWindow);
    keep->didMoveToSuperview();
    didAddSubview(keep.get());
    keep->setNeedsLayout();
    setNeedsLayout();
}

// Adding a view that is already a subview only raises it to the front, without move hooks.
void UIView::addSubview(const std::shared_ptr<UIView>& view) {
    if (view && view->superview_ == this)
        return bringSubviewToFront(view);
    insertSubviewAtIndex(view, subviews_.size());
}

// A sibling that is not a subview here makes this a plain addSubview. The index is taken before
// the view leaves its old slot; insertSubviewAtIndex corrects for that.
void UIView::insertSubviewBelowSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end())
        return addSubview(view);
    std::size_t i = std::size_t(it - subviews_.begin());
    insertSubviewAtIndex(view, i);
}

void UIView::insertSubviewAboveSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end())
        return addSubview(view);
    std::size_t i = std::size_t(it - subviews_.begin());
    // One past the sibling: placing C above A in [A, B, C] inserts at 1 and gives [A, C, B].
    insertSubviewAtIndex(view, i + 1);
}

void UIView::removeFromSuperview() {
    QUILLORY_ASSERT_MAIN_THREAD();
    UIView* parent = superview_;
    if (!parent)
        return;
    auto self = strongSelf(this); // the parent's reference may be the last one
    // Read before the unlinking, since window() can no longer find it afterwards and
    // notifyWindowChange needs the old value.
    UIWindow* oldWindow = window();
    // A text input that leaves the window stops editing, so the keyboard does not stay up over what follows.
    if (oldWindow)
        endEditing(true);
    willMoveToSuperview(nullptr);
    parent->willRemoveSubview(this);
    auto& v = parent->subviews_;
    v.erase(std::remove(v.begin(), v.end(), self), v.end());
    layer_->removeFromSuperlayer();
    superview_ = nullptr;
    bumpLayoutGeneration();
    parent->setNeedsLayout();
    // superview_ is already null here, so hooks that ask for window() or superview() see the
    // detached state.
    notifyWindowChange(oldWindow, nullptr);
    didMoveToSuperview();
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end())
        return;
    subviews_.erase(it);
    subviews_.push_back(view);
    layer_->addSublayer(view->layer_);
}

// Index 0 puts the layer below the other sublayers too, including those that belong to no subview.
void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end())
        return;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), view);
    layer_->insertSublayerAtIndex(view->layer_, 0);
}

void UIView::exchangeSubviewAtIndex(std::size_t a, std::size_t b) {
    if (a >= subviews_.size() || b >= subviews_.size() || a == b)
        return;
    std::swap(subviews_[a], subviews_[b]);
    // Rebuild the order of the two layers from the new subview order.
    std::size_t lo = std::min(a, b), hi = std::max(a, b);
    // Going from the higher index down, each layer is placed against a neighbour already in its
    // final position. Swapping 0 and 1 in [A, B, C] gives [B, A, C]: A goes below C, then B below
    // A.
    attachLayerAt(subviews_[hi], hi);
    attachLayerAt(subviews_[lo], lo);
}

// Tags start at 0, so a search for 0 returns this view itself unless it was given another tag.
std::shared_ptr<UIView> UIView::viewWithTag(long t) {
    if (tag_ == t)
        return strongSelf(this);
    for (auto& s : subviews_)
        if (auto found = s->viewWithTag(t))
            return found;
    return nullptr;
}

// A controller that owns this view comes before the superview in the responder chain.
UIResponder* UIView::nextResponder() const {
    if (UIResponder* controller = owningController())
        return controller;
    return superview_;
}

// ---- Layout -------------------------------------------------------------------------------------------------------

void UIView::setNeedsLayout() {
    QUILLORY_ASSERT_MAIN_THREAD();
    needsLayout_ = true;
    // Outside a window only the flag is set; it waits for the next layoutIfNeeded or for a pass
    // after the view joins a window.
    if (UIWindow* w = window())
        w->scheduleUpdate();
}

void UIView::layoutIfNeeded() {
    QUILLORY_ASSERT_MAIN_THREAD();
    // Constraints may link views anywhere in the tree, so the pass starts at the root even when a
    // leaf asks.
    rootView()->runLayoutPass();
}

void UIView::runLayoutPass() {
    // Solve, lay out, and go round again while layoutSubviews moved frames the constraints depend on.
    for (int round = 0; round < 4; ++round) {
        // Made on the first pass, so only views that have served as root of a pass carry an
        // engine.
        if (!engine_)
            engine_ = std::make_unique<LayoutEngine>();
        engine_->solveIfNeeded(*this);
        // Read after the solve, so only changes made during layoutSubtree call for another round.
        // The limit of four rounds stops a layoutSubviews that changes a frame each time from
        // looping forever.
        std::uint64_t before = layoutGeneration();
        layoutSubtree();
        if (layoutGeneration() == before && !engine_->hasPendingChanges())
            break;
    }
}

void UIView::layoutSubtree() {
    if (needsLayout_) {
        // Cleared before the call, so a setNeedsLayout made inside layoutSubviews survives for a
        // later round or pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    // Parents go first: a subview resized by its parent's layoutSubviews gets marked and is laid
    // out in this same walk. The copy keeps the loop valid if layout code changes the subview
    // list.
    for (auto& s : std::vector<std::shared_ptr<UIView>>(subviews_))
        s->layoutSubtree();
}

CGSize UIView::sizeThatFits(CGSize) const {
    CGSize s = intrinsicContentSize();
    // A negative value means no intrinsic size on that axis, and one such axis is enough to keep
    // the current size: intrinsic (-1, 20) with bounds of 100 x 40 gives 100 x 40.
    if (s.width < 0 || s.height < 0)
        return bounds().size;
    return s;
}

void UIView::sizeToFit() {
    CGSize s = sizeThatFits(bounds().size);
    CGRect f = frame();
    setFrame(CGRect{f.origin, s});
}

void UIView::invalidateIntrinsicContentSize() {
    UIView* root = rootView();
    // An existing engine at the root is told which view changed. Without one, or when this view is
    // the root itself, the generation is bumped instead.
    if (root->engine_ && root != this)
        root->engine_->intrinsicSizeChanged(*this);
    else
        bumpLayoutGeneration();
    // The superview may position this view by its intrinsic size, so it is laid out again as well.
    if (superview_)
        superview_->setNeedsLayout();
    setNeedsLayout();
}

UIEdgeInsets UIView::safeAreaInsets() const {
    UIWindow* w = window();
    if (!w)
        return UIEdgeInsetsZero;
    UIEdgeInsets wi = w->safeAreaInsets();
    CGRect inWindow = convertRectToView(bounds(), w);
    CGRect wb = w->bounds();
    UIEdgeInsets r;
    // Each inset is the part of the window's unsafe strip that this view covers. With a top inset
    // of 44, a view at y = 20 gets 24 and one at y = 100 gets 0.
    r.top = std::max(0.0, wi.top - (inWindow.origin.y - wb.origin.y));
    r.left = std::max(0.0, wi.left - (inWindow.origin.x - wb.origin.x));
    // Measured from the far edge: in a window 800 high with a bottom inset of 34 the safe area
    // ends at 766, so a view ending at 780 gets 14.
    r.bottom = std::max(0.0, CGRectGetMaxY(inWindow) - (CGRectGetMaxY(wb) - wi.bottom));
    r.right = std::max(0.0, CGRectGetMaxX(inWindow) - (CGRectGetMaxX(wb) - wi.right));
    // The inset cannot exceed the view's height: a view 20 high at the very top under an inset of
    // 44 gets 20.
    r.top = std::min(r.top, inWindow.size.height);
    r.bottom = std::min(r.bottom, inWindow.size.height);
    return r;
}

void UIView::setTranslatesAutoresizingMaskIntoConstraints(bool t) {
    if (t == translatesAutoresizing_)
        return;
    translatesAutoresizing_ = t;
    bumpLayoutGeneration();
}

UILayoutPriority UIView::contentHuggingPriorityForAxis(UILayoutConstraintAxis a) const {
    // The comparison serves as the index: horizontal is slot 0, vertical slot 1. The compression
    // priorities use the same scheme.
    return hugging_[a == UILayoutConstraintAxis::vertical];
}
void UIView::setContentHuggingPriority(UILayoutPriority p, UILayoutConstraintAxis a) {
    hugging_[a == UILayoutConstraintAxis::vertical] = p;
    bumpLayoutGeneration();
}
UILayoutPriority UIView::contentCompressionResistancePriorityForAxis(UILayoutConstraintAxis a) const {
    return compression_[a == UILayoutConstraintAxis::vertical];
}
void UIView::setContentCompressionResistancePriority(UILayoutPriority p, UILayoutConstraintAxis a) {
    compression_[a == UILayoutConstraintAxis::vertical] = p;
    bumpLayoutGeneration();
}

void UIView::addConstraintInternal(const std::shared_ptr<NSLayoutConstraint>& c) {
    // Adding the same constraint twice keeps a single entry, so one removal is enough.
    if (std::find(constraints_.begin(), constraints_.end(), c) == constraints_.end())
        constraints_.push_back(c);
}

// The list may hold the last reference, so the caller must not use c afterwards unless it owns the
// constraint elsewhere. An unknown pointer changes nothing.
void UIView::removeConstraintInternal(const NSLayoutConstraint* c) {
    constraints_.erase(
        std::remove_if(constraints_.begin(), constraints_.end(), [&](const auto& x) { return x.get() == c; }),
        constraints_.end());
}

std::vector<std::shared_ptr<NSLayoutConstraint>>
UIView::mas_makeConstraints(const std::function<void(ConstraintMaker&)>& block) {
    // strongSelf needs a view already owned by a shared_ptr, so the builder methods belong after
    // construction, not in a constructor.
    ConstraintMaker make(strongSelf(this));
    block(make);
    return make.install(false);
}

std::vector<std::shared_ptr<NSLayoutConstraint>>
UIView::mas_updateConstraints(const std::function<void(ConstraintMaker&)>& block) {
    ConstraintMaker make(strongSelf(this));
    block(make);
    return make.install(true);
}

std::vector<std::shared_ptr<NSLayoutConstraint>>
UIView::mas_remakeConstraints(const std::function<void(ConstraintMaker&)>& block) {
    // Clears what constraints_ lists, that is constraints with this view as first item; those
    // where it is only the second item stay. The copy is needed because deactivation can shrink
    // constraints_ while the list is being walked.
    NSLayoutConstraint::deactivateConstraints(std::vector<std::shared_ptr<NSLayoutConstraint>>(constraints_));
    return mas_makeConstraints(block);
}

// The last field tells the view's own edge (false) from the edge of its safe area (true); the
// getters below differ only in attribute and flag.
MASViewAttribute UIView::mas_left() {
    return {strongSelf(this), NSLayoutAttribute::left, false};
}
MASViewAttribute UIView::mas_right() {
    return {strongSelf(this), NSLayoutAttribute::right, false};
}
MASViewAttribute UIView::mas_top() {
    return {strongSelf(this), NSLayoutAttribute::top, false};
}
MASViewAttribute UIView::mas_bottom() {
    return {strongSelf(this), NSLayoutAttribute::bottom, false};
}
MASViewAttribute UIView::mas_leading() {
    return {strongSelf(this), NSLayoutAttribute::leading, false};
}
MASViewAttribute UIView::mas_trailing() {
    return {strongSelf(this), NSLayoutAttribute::trailing, false};
}
MASViewAttribute UIView::mas_width() {
    return {strongSelf(this), NSLayoutAttribute::width, false};
}
MASViewAttribute UIView::mas_height() {
    return {strongSelf(this), NSLayoutAttribute::height, false};
}
MASViewAttribute UIView::mas_centerX() {
    return {strongSelf(this), NSLayoutAttribute::centerX, false};
}
MASViewAttribute UIView::mas_centerY() {
    return {strongSelf(this), NSLayoutAttribute::centerY, false};
}
MASViewAttribute UIView::mas_safeAreaLayoutGuide() {
    return {strongSelf(this), NSLayoutAttribute::notAnAttribute, true};
}
MASViewAttribute UIView::mas_safeAreaLayoutGuideTop() {
    return {strongSelf(this), NSLayoutAttribute::top, true};
}
MASViewAttribute UIView::mas_safeAreaLayoutGuideBottom() {
    return {strongSelf(this), NSLayoutAttribute::bottom, true};
}
MASViewAttribute UIView::mas_safeAreaLayoutGuideLeft() {
    return {strongSelf(this), NSLayoutAttribute::left, true};
}
MASViewAttribute UIView::mas_safeAreaLayoutGuideRight() {
    return {strongSelf(this), NSLayoutAttribute::right, true};
}

// ---- Drawing ------------------------------------------------------------------------------------------------------

void UIView::setNeedsDisplay() {
    layer_->setNeedsDisplay();
}

void UIView::drawRect(CGRect) {}

void UIView::drawLayerInContext(CALayer& layer, CGContext& ctx) {
    // The view may also be delegate of other layers; drawRect describes only its own backing
    // layer.
    if (&layer != layer_.get())
        return;
    // Makes ctx the current context for the length of this scope, which is how drawRect finds it
    // without a parameter.
    ScopedGraphicsContext current(&ctx);
    drawRect(bounds());
    // Cleared after drawing, so a setNeedsDisplay made inside drawRect does not lead to another
    // drawing.
    layer.clearNeedsDisplay();
}

void UIView::layoutSublayersOfLayer(CALayer&) {}

// ---- Hit testing and conversion -----------------------------------------------------------------------------------

bool UIView::pointInside(CGPoint p) const {
    return CGRectContainsPoint(bounds(), p);
}

std::shared_ptr<UIView> UIView::hitTest(CGPoint p) {
    if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01)
        return nullptr;
    // This check comes before the subviews, so the part of a subview that sticks out of its parent
    // cannot be hit, even when it is visible.
    if (!pointInside(p))
        return nullptr;
    // Later subviews lie in front, so walking backwards finds the frontmost hit first. If no
    // subview takes the point, this view does.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        CGPoint local = convertPointToView(p, it->get());
        if (auto hit = (*it)->hitTest(local))
            return hit;
    }
    return strongSelf(this);
}

CGPoint UIView::convertPointToView(CGPoint p, const UIView* view) const {
    const CALayer* target = view ? &view->layer() : nullptr;
    CGPoint r = layer_->convertPointToLayer(p, target);
    return r;
}

// The source is converted into this view's layer; a null source stands for the root of this view's
// own tree. The const_cast only reaches the non-const rootView, which changes nothing.
CGPoint UIView::convertPointFromView(CGPoint p, const UIView* view) const {
    const UIView* from = view ? view : const_cast<UIView*>(this)->rootView();
    return from->layer_->convertPointToLayer(p, layer_.get());
}

CGRect UIView::convertRectToView(CGRect r, const UIView* view) const {
    return layer_->convertRectToLayer(r, view ? &view->layer() : nullptr);
}

CGRect UIView::convertRectFromView(CGRect r, const UIView* view) const {
    const UIView* from = view ? view : const_cast<UIView*>(this)->rootView();
    return from->layer_->convertRectToLayer(r, layer_.get());
}

std::shared_ptr<void> UIView::associatedObject(const void* key) const {
    for (const auto& [k, v] : associated_)
        if (k == key)
            return v;
    return nullptr;
}

// Keys are compared by address and each has one entry. Storing null keeps the entry, but reading
// it looks the same as a key never set.
void UIView::setAssociatedObject(const void* key, std::shared_ptr<void> value) {
    for (auto& [k, v] : associated_)
        if (k == key) {
            v = std::move(value);
            return;
        }
    associated_.emplace_back(key, std::move(value));
}

// ---- Dumps --------------------------------------------------------------------------------------------------------

void UIView::describe(std::string& out, int depth) const {
    out.append(std::size_t(depth) * 2, ' ');
    out += className();
    out += " ";
    out += NSStringFromCGRect(frame());
    // Tag 0 is the default and is left out of the dump.
    if (tag_)
        out += " tag=" + std::to_string(tag_);
    if (isHidden())
        out += " hidden";
    out += "\n";
    // Subviews are listed from back to front, each level indented by two more spaces.
    for (const auto& s : subviews_)
        s->describe(out, depth + 1);
}

std::string UIView::recursiveDescription() const {
    std::string out;
    describe(out, 0);
    return out;
}
