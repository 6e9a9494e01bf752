// LayerDamage: which parts of a picture of layer trees must be drawn again since the last look.
//
// Each look walks the visible layers of the given roots (hidden and transparent subtrees skipped), keeping per
// layer its area in root coordinates (clipped by ancestors that mask to their bounds, widened by its shadow) and
// its change count (CALayer::changeCount). A layer that is new, moved, resized or changed gives its old and new
// areas; a changed layer also damages its whole subtree (an opacity or transform change reaches its sublayers); a
// layer that left or was hidden gives its old area. A layer whose only changes were requests to draw parts of its
// content again (LayerDisplayRequests) gives just those parts and leaves its subtree alone. When nothing in the process changed since the last look
// (CALayer::treeChangeCount) the walk is skipped. Areas are in points of the roots' space.
//
// Main thread only (it reads layers). Layers are held weakly, so a layer freed between looks is never read.
#pragma once

#include "uikit/drawing/CALayer.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class LayerDamage {
public:
    // The areas changed since the previous call (everything visible on the first call).
    std::vector<CGRect> collect(const std::vector<CALayer*>& roots);
    // Forgets every record: the next collect reports every visible layer.
    void reset();

private:
    struct Record {
        std::weak_ptr<CALayer> layer;
        CGRect area;
        std::uint64_t changes = 0;
        std::uint64_t seen = 0;
    };
    void walk(CALayer& layer, const CGAffineTransform& toRoot, CGRect clip, bool forced);
    void add(CGRect r);

    std::unordered_map<const CALayer*, Record> records_;
    std::vector<CGRect> damage_;
    std::uint64_t look_ = 0;
    std::uint64_t lastTreeChanges_ = 0;
    bool primed_ = false;
};
