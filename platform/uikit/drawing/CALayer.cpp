// Layer geometry, tree, animations and hit testing.
#include "uikit/drawing/CALayer.h"

#include "foundation/Contract.h"
#include "foundation/RunLoop.h"

#include <algorithm>

namespace {
// Ids start at 1 and are shared by all layers, so a pending timer can name one particular
// animation even after its key has been reused.
std::uint64_t nextAnimationId() {
    static std::uint64_t id = 0;
    return ++id;
}
std::uint64_t& treeChanges() {
    static std::uint64_t count = 0;
    return count;
}
} // namespace

std::uint64_t CALayer::treeChangeCount() {
    return treeChanges();
}

// Hosts should compare counts for difference, not read them as a number of edits: a resize through
// setBounds marks twice, once directly and once through setNeedsDisplay.
void CALayer::markChanged() {
    ++changeCount_;
    ++treeChanges();
}

// Sublayers may outlive this layer through other owners, so their raw back pointers are cleared
// here.
CALayer::~CALayer() {
    for (auto& l : sublayers_)
        l->superlayer_ = nullptr;
}

void CALayer::setBounds(CGRect b) {
    if (b == bounds_)
        return;
    bool resized = b.size != bounds_.size;
    bounds_ = b;
    markChanged();
    // A change of origin alone, as in scrolling, moves the sublayers without asking for new layout
    // or drawing.
    if (resized) {
        setNeedsLayout();
        setNeedsDisplay();
    }
}

void CALayer::setPosition(CGPoint p) {
    if (p == position_)
        return;
    position_ = p;
    markChanged();
}
void CALayer::setAnchorPoint(CGPoint p) {
    if (p == anchorPoint_)
        return;
    anchorPoint_ = p;
    markChanged();
}
void CALayer::setAffineTransform(const CGAffineTransform& t) {
    transform_ = t;
    markChanged();
}

// Places the box around the anchor, transforms it there, then moves it to the position. Bounds of
// 100 by 50 with a centred anchor give a local box at (-50, -25); position (60, 45) puts the frame
// at (10, 20).
CGRect CALayer::frame() const {
    CGRect local = CGRectMake(-anchorPoint_.x * bounds_.size.width, -anchorPoint_.y * bounds_.size.height,
                              bounds_.size.width, bounds_.size.height);
    CGRect r = CGAffineTransformIsIdentity(transform_) ? local : CGRectApplyAffineTransform(local, transform_);
    return CGRectOffset(r, position_.x, position_.y);
}

// The inverse of frame() for an untransformed layer: (10, 20, 100, 50) with a centred anchor sets
// position (60, 45). The bounds origin is kept, so a scrolled layer stays scrolled.
void CALayer::setFrame(CGRect f) {
    f = CGRectStandardize(f);
    // With a transform the platform leaves frame undefined; the size then goes to bounds untransformed.
    setBounds(CGRect{bounds_.origin, f.size});
    setPosition({f.origin.x + anchorPoint_.x * f.size.width, f.origin.y + anchorPoint_.y * f.size.height});
}

void CALayer::setBackgroundColor(std::optional<UIColor> c) {
    if (c == backgroundColor_)
        return;
    std::optional<UIColor> old = backgroundColor_;
    backgroundColor_ = c;
    markChanged();
    // An action needs a colour at both ends, so going to or from no colour changes at once without
    // an animation.
    if (old && c)
        runAction("backgroundColor", *old, *c);
}

void CALayer::setCornerRadius(double r) {
    cornerRadius_ = std::max(0.0, r);
    markChanged();
}
void CALayer::setBorderWidth(double w) {
    borderWidth_ = std::max(0.0, w);
    markChanged();
}
void CALayer::setBorderColor(const UIColor& c) {
    borderColor_ = c;
    markChanged();
}
void CALayer::setOpacity(float o) {
    // Clamped before the comparison, so setting 1.5 on an opaque layer counts as no change and
    // starts no action.
    float v = std::clamp(o, 0.0f, 1.0f);
    if (v == opacity_)
        return;
    float old = opacity_;
    opacity_ = v;
    markChanged();
    runAction("opacity", double(old), double(v));
}
void CALayer::setHidden(bool h) {
    if (h == hidden_)
        return;
    hidden_ = h;
    markChanged();
}
void CALayer::setMasksToBounds(bool m) {
    if (m == masksToBounds_)
        return;
    masksToBounds_ = m;
    markChanged();
}
void CALayer::setContents(UIImagePtr image) {
    contents_ = std::move(image);
    markChanged();
}

void CALayer::addSublayer(const std::shared_ptr<CALayer>& layer) {
    QUILLORY_ASSERT_MAIN_THREAD();
    insertSublayerAtIndex(layer, sublayers_.size());
}

// The index refers to the list before the move. With A, B, C, moving A to index 2 first erases it,
// lowers the index to 1 and gives B, A, C, so A lands just below the layer that was at 2. An index
// past the end means the top.
void CALayer::insertSublayerAtIndex(const std::shared_ptr<CALayer>& layer, std::size_t index) {
    if (!layer || layer.get() == this)
        return;
    auto keep = layer; // removing it from its old place must not free it
    if (layer->superlayer_ == this) {
        std::size_t old = indexOfSublayer(layer.get());
        sublayers_.erase(sublayers_.begin() + std::ptrdiff_t(old));
        if (index > old)
            --index;
    } else {
        layer->removeFromSuperlayer();
    }
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + std::ptrdiff_t(index), keep);
    keep->superlayer_ = this;
    keep->markChanged(); // the inserted layer shows (anew, or above other layers now)
}

// The layer is detached first, so the sibling's index is looked up in the list that the insertion
// will use. A sibling that is not a sublayer here sends the layer to the bottom.
void CALayer::insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const CALayer* sibling) {
    if (!layer || layer.get() == sibling)
        return;
    auto keep = layer;
    keep->removeFromSuperlayer();
    std::size_t i = indexOfSublayer(sibling);
    insertSublayerAtIndex(keep, i == sublayers_.size() ? 0 : i);
}

// Works like insertSublayerBelow, except that an unknown sibling puts the layer on top.
void CALayer::insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const CALayer* sibling) {
    if (!layer || layer.get() == sibling)
        return;
    auto keep = layer;
    keep->removeFromSuperlayer();
    std::size_t i = indexOfSublayer(sibling);
    insertSublayerAtIndex(keep, i == sublayers_.size() ? sublayers_.size() : i + 1);
}

// Counts up only the process-wide change count; the layer's own count stays as it was, so a host
// watching single layers has to notice removals through the tree count.
void CALayer::removeFromSuperlayer() {
    QUILLORY_ASSERT_MAIN_THREAD();
    CALayer* parent = superlayer_;
    if (!parent)
        return;
    auto self = shared_from_this(); // the parent's reference may be the last one
    auto& v = parent->sublayers_;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& l) { return l.get() == this; }), v.end());
    superlayer_ = nullptr;
    ++treeChanges(); // what it covered shows again
}

void CALayer::replaceSublayer(const CALayer* old, const std::shared_ptr<CALayer>& with) {
    std::size_t i = indexOfSublayer(old);
    if (i == sublayers_.size() || !with)
        return;
    auto oldLayer = sublayers_[i];
    oldLayer->removeFromSuperlayer();
    insertSublayerAtIndex(with, i);
}

// Returns the size of the list when the layer is not found, so callers must test for that before
// using the result as an element index.
std::size_t CALayer::indexOfSublayer(const CALayer* layer) const {
    for (std::size_t i = 0; i < sublayers_.size(); ++i)
        if (sublayers_[i].get() == layer)
            return i;
    return sublayers_.size();
}

void CALayer::setNeedsLayout() {
    needsLayout_ = true;
}

void CALayer::layoutIfNeeded() {
    if (!needsLayout_)
        return;
    // Cleared before the layout runs, so a setNeedsLayout made during it survives and asks for
    // another pass.
    needsLayout_ = false;
    layoutSublayers();
}

void CALayer::layoutSublayers() {
    if (delegate_)
        delegate_->layoutSublayersOfLayer(*this);
}

void CALayer::drawInContext(CGContext& ctx) {
    if (delegate_)
        delegate_->drawLayerInContext(*this, ctx);
}

// Stores a copy, so later edits to the caller's object have no effect and animationForKey returns
// a different object. An animation already under the key is removed first, and its delegate hears
// finished as false.
void CALayer::addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key) {
    if (!animation)
        return;
    removeAnimationForKey(key);
    auto copy = animation->copy();
    if (copy->duration <= 0)
        copy->duration = 0.25;
    std::uint64_t id = nextAnimationId();
    animations_.push_back({key, copy, id});
    if (auto d = copy->delegate.lock())
        d->animationDidStart(*copy);
    // For example, 0.3 s with autoreverses, two repeats, speed 1 and a delay of 0.1 s ends after
    // 0.3 * 2 * 2 + 0.1 = 1.3 s. An endless animation gets no timer and stays until it is removed.
    double total = copy->totalDuration();
    if (std::isinf(total))
        return;
    std::weak_ptr<CALayer> weak = weak_from_this();
    if (weak.expired())
        return; // a layer not owned by a shared_ptr cannot be called back
    // The timer is not cancelled when the animation is removed early; finishAnimation then finds
    // no such id and returns. The weak pointer lets the layer go away before the timer fires.
    RunLoop::main().postAfter(total, [weak, id] {
        if (auto layer = weak.lock())
            layer->finishAnimation(id);
    });
}

void CALayer::finishAnimation(std::uint64_t id) {
    auto it = std::find_if(animations_.begin(), animations_.end(), [&](const Attached& a) { return a.id == id; });
    if (it == animations_.end())
        return;
    // Holds the animation past the erase for the callback below. The delegate is called last, when
    // the list is settled, so it may add a new animation under the same key.
    auto anim = it->animation;
    if (anim->removedOnCompletion)
        animations_.erase(it);
    if (auto d = anim->delegate.lock())
        d->animationDidStop(*anim, true);
}

std::shared_ptr<CAAnimation> CALayer::animationForKey(const std::string& key) const {
    for (const auto& a : animations_)
        if (a.key == key)
            return a.animation;
    return nullptr;
}

void CALayer::removeAnimationForKey(const std::string& key) {
    auto it = std::find_if(animations_.begin(), animations_.end(), [&](const Attached& a) { return a.key == key; });
    if (it == animations_.end())
        return;
    auto anim = it->animation;
    animations_.erase(it);
    if (auto d = anim->delegate.lock())
        d->animationDidStop(*anim, false);
}

void CALayer::removeAllAnimations() {
    // The list is emptied before any delegate is told, so a callback that adds an animation
    // changes the new list and not the one being walked.
    auto all = std::move(animations_);
    animations_.clear();
    for (auto& a : all)
        if (auto d = a.animation->delegate.lock())
            d->animationDidStop(*a.animation, false);
}

std::vector<std::string> CALayer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& a : animations_)
        keys.push_back(a.key);
    return keys;
}

void CALayer::runAction(const std::string& key, const CAAnimationValue& from, const CAAnimationValue& to) {
    auto it = actions_.find(key);
    if (it == actions_.end() || !it->second)
        return;
    auto base = std::dynamic_pointer_cast<CABasicAnimation>(it->second);
    if (!base)
        return;
    // The entry in actions_ serves as a template and must stay unfilled: writing into it would
    // freeze the first change's from and to values for later ones. Values the template already
    // sets are kept.
    auto anim = std::static_pointer_cast<CABasicAnimation>(base->copy());
    anim->keyPath = key;
    if (!anim->fromValue)
        anim->fromValue = from;
    if (!anim->toValue)
        anim->toValue = to;
    addAnimation(anim, key);
}

// Includes the bounds origin, which is how scrolling works. With bounds (0, 100, 200, 400), a
// centred anchor and position (100, 200), the point (0, 100) goes to (-100, -200) and then to (0,
// 0).
CGAffineTransform CALayer::transformToSuperlayer() const {
    // bounds space -> superlayer space: move the anchor to the origin, transform, move to the position.
    CGAffineTransform t = CGAffineTransformMakeTranslation(-bounds_.origin.x - anchorPoint_.x * bounds_.size.width,
                                                           -bounds_.origin.y - anchorPoint_.y * bounds_.size.height);
    t = CGAffineTransformConcat(t, transform_);
    return CGAffineTransformConcat(t, CGAffineTransformMakeTranslation(position_.x, position_.y));
}

CGAffineTransform CALayer::transformFromRoot() const {
    // root space -> this layer's bounds space
    CGAffineTransform toRoot = CGAffineTransformIdentity;
    // Stops before the topmost layer's own transform, so root space is the bounds space of that
    // layer.
    for (const CALayer* l = this; l && l->superlayer_; l = l->superlayer_)
        toRoot = CGAffineTransformConcat(toRoot, l->transformToSuperlayer());
    return CGAffineTransformInvert(toRoot);
}

// Goes through root space, so both layers need the same topmost ancestor for the result to mean
// anything. A null other gives root coordinates.
CGPoint CALayer::convertPointToLayer(CGPoint p, const CALayer* other) const {
    CGAffineTransform toRoot = CGAffineTransformInvert(transformFromRoot());
    CGPoint root = CGPointApplyAffineTransform(p, toRoot);
    return other ? CGPointApplyAffineTransform(root, other->transformFromRoot()) : root;
}

CGRect CALayer::convertRectToLayer(CGRect r, const CALayer* other) const {
    CGAffineTransform t = CGAffineTransformInvert(transformFromRoot());
    if (other)
        t = CGAffineTransformConcat(t, other->transformFromRoot());
    return CGRectApplyAffineTransform(r, t);
}

bool CALayer::containsPoint(CGPoint p) const {
    return CGRectContainsPoint(bounds_, p);
}

// A hidden or fully transparent layer takes its whole subtree out of the search. Sublayers are
// tried from last to first, as later ones lie above. Unless masksToBounds is set, a sublayer
// reaching outside this layer's bounds can still be hit there.
CALayer* CALayer::hitTest(CGPoint p) {
    if (hidden_ || opacity_ <= 0)
        return nullptr;
    CGPoint local = CGPointApplyAffineTransform(p, CGAffineTransformInvert(transformToSuperlayer()));
    if (masksToBounds_ && !containsPoint(local))
        return nullptr;
    for (auto it = sublayers_.rbegin(); it != sublayers_.rend(); ++it)
        if (CALayer* hit = (*it)->hitTest(local))
            return hit;
    return containsPoint(local) ? this : nullptr;
}
