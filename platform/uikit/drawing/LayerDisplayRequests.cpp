// Notes of the areas of layers asked to be drawn again.
#include "uikit/drawing/LayerDisplayRequests.h"

#include "foundation/Contract.h"

#include <memory>
#include <unordered_map>

namespace {

// One unbroken run of area requests: change counts first..last, nothing else in between.
struct Note {
    // Tells the layer that made the note from a newer one allocated at the same address, which the
    // pointer key alone cannot.
    std::weak_ptr<const CALayer> layer;
    std::uint64_t first = 0, last = 0;
    CGRect area;
};

std::unordered_map<const CALayer*, Note>& notes() {
    static auto* map = new std::unordered_map<const CALayer*, Note>();
    return *map;
}

void dropFreedLayers() {
    auto& map = notes();
    for (auto it = map.begin(); it != map.end();)
        it = it->second.layer.expired() ? map.erase(it) : std::next(it);
}

} // namespace

void LayerDisplayRequests::setNeedsDisplayInRect(CALayer& layer, CGRect rect) {
    QUILLORY_ASSERT_MAIN_THREAD();
    layer.setNeedsDisplay();
    rect = CGRectStandardize(rect);
    // Written as a negation so that a NaN size also becomes an empty area; the request still
    // counts as a change in the run.
    if (!(rect.size.width > 0) || !(rect.size.height > 0))
        rect = CGRectMake(rect.origin.x, rect.origin.y, 0, 0);
    auto& map = notes();
    if (map.size() > 64)
        dropFreedLayers();
    const std::uint64_t now = layer.changeCount();
    auto it = map.find(&layer);
    // A run grows only when its last change is directly before this one: after last = 7, a request
    // counted as 8 extends it, while one counted as 9 means another change came between and starts
    // a new note.
    if (it != map.end() && it->second.layer.lock().get() == &layer && it->second.last + 1 == now) {
        it->second.last = now;
        it->second.area = CGRectUnion(it->second.area, rect);
        return;
    }
    map[&layer] = Note{layer.weak_from_this(), now, now, rect};
}

std::optional<CGRect> LayerDisplayRequests::takeChangedRect(const CALayer& layer, std::uint64_t since) {
    QUILLORY_ASSERT_MAIN_THREAD();
    auto& map = notes();
    auto it = map.find(&layer);
    if (it == map.end())
        return std::nullopt;
    const Note note = it->second;
    map.erase(it);
    // With since = 4, a run 5..7 explains a layer now at 7; one starting at 6 leaves change 5
    // unexplained.
    if (note.layer.lock().get() != &layer || note.first > since + 1 || note.last != layer.changeCount())
        return std::nullopt;
    return note.area;
}
