// Damage tracking over layer trees.
#include "host/LayerDamage.h"

#include "uikit/drawing/LayerDisplayRequests.h"

#include <cmath>

namespace {

// Turns layer changes into rectangles to redraw. collect() sends each root through walk(), which
// compares every visible layer with its record, passes differences to add() and stamps the record
// with the current look number. Records left with an older stamp belong to layers the walk no
// longer reached, and the closing sweep reports their last area.
bool sameArea(CGRect a, CGRect b) {
    return std::abs(a.origin.x - b.origin.x) < 1e-6 && std::abs(a.origin.y - b.origin.y) < 1e-6 &&
           std::abs(a.size.width - b.size.width) < 1e-6 && std::abs(a.size.height - b.size.height) < 1e-6;
}

// The shadow covers the offset copy of the area plus its blur. A 100x50 area at the origin with
// offset (0, 3) and radius 4 becomes 100x53, then grows by 5 on each side to (-5, -5, 110, 63).
CGRect shadowed(const CALayer& l, CGRect r) {
    if (l.shadowOpacity() <= 0 || !l.shadowColor())
        return r;
    r = CGRectUnion(r, CGRectOffset(r, l.shadowOffset().width, l.shadowOffset().height));
    return CGRectInset(r, -l.shadowRadius() - 1, -l.shadowRadius() - 1);
}

} // namespace

void LayerDamage::reset() {
    records_.clear();
    primed_ = false;
}

void LayerDamage::add(CGRect r) {
    if (r.size.width <= 0 || r.size.height <= 0)
        return;
    damage_.push_back(r);
}

std::vector<CGRect> LayerDamage::collect(const std::vector<CALayer*>& roots) {
    damage_.clear();
    const std::uint64_t tree = CALayer::treeChangeCount();
    // Without primed_, the first collect after reset() would return nothing if the tree had not
    // changed.
    if (primed_ && tree == lastTreeChanges_)
        return {};
    primed_ = true;
    lastTreeChanges_ = tree;
    ++look_;
    const CGRect unbounded = CGRectMake(-1e9, -1e9, 2e9, 2e9);
    for (CALayer* root : roots) {
        if (!root)
            continue;
        // A root is drawn with its bounds' origin at the picture's origin.
        const CGAffineTransform toRoot =
            CGAffineTransformMakeTranslation(-root->bounds().origin.x, -root->bounds().origin.y);
        walk(*root, toRoot, unbounded, false);
    }
    for (auto it = records_.begin(); it != records_.end();) {
        if (it->second.seen != look_) {
            add(it->second.area);
            it = records_.erase(it);
        } else {
            ++it;
        }
    }
    return std::move(damage_);
}

void LayerDamage::walk(CALayer& layer, const CGAffineTransform& toRoot, CGRect clip, bool forced) {
    // Returning before any stamp leaves the whole subtree's records stale, so the sweep in
    // collect() damages what was showing.
    if (layer.isHidden() || layer.opacity() <= 0)
        return;
    const CGRect bounds = CGRectApplyAffineTransform(layer.bounds(), toRoot);
    const CGRect area = CGRectIntersection(shadowed(layer, bounds), clip);
    bool changed = forced;
    auto found = records_.find(&layer);
    if (found != records_.end() && found->second.layer.lock().get() != &layer) {
        records_.erase(found); // the address now belongs to another layer
        found = records_.end();
    }
    if (found == records_.end()) {
        add(area);
        Record record;
        record.layer = layer.weak_from_this();
        record.area = area;
        record.changes = layer.changeCount();
        record.seen = look_;
        records_.emplace(&layer, record);
        changed = true;
    } else {
        Record& record = found->second;
        const bool own = record.changes != layer.changeCount();
        // Only parts of the content asked to be drawn again: just those parts, and the sublayers keep their records.
        const std::optional<CGRect> part =
            own ? LayerDisplayRequests::takeChangedRect(layer, record.changes) : std::nullopt;
        // Here changed stays false, so sublayers are not forced; a forced layer takes the other
        // branch because an ancestor's change affects all of it.
        if (part && !forced && sameArea(record.area, area)) {
            add(CGRectIntersection(CGRectApplyAffineTransform(*part, toRoot), clip));
        } else {
            if (own || forced || !sameArea(record.area, area)) {
                add(record.area);
                add(area);
            }
            // A move alone does not force the sublayers: each finds its own shift by comparing
            // areas.
            changed = changed || own;
        }
        record.area = area;
        record.changes = layer.changeCount();
        record.seen = look_;
    }
    // Sublayers are cut to the bounds, not to area, which also includes the shadow.
    const CGRect inner = layer.masksToBounds() ? CGRectIntersection(clip, bounds) : clip;
    for (const auto& sub : layer.sublayers()) {
        const CGAffineTransform subToRoot = CGAffineTransformConcat(sub->transformToSuperlayer(), toRoot);
        walk(*sub, subToRoot, inner, changed);
    }
}
