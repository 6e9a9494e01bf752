// The tile cache and its render queue.
#include "kits/maps/MapTileCache.h"

#include "kits/maps/MapData.h"
#include "kits/maps/MapTileRenderer.h"

#include "foundation/Contract.h"
#include "foundation/Dispatch.h"
#include "foundation/MemoryPressure.h"
#include "foundation/RunLoop.h"

#include <memory>
#include <mutex>

namespace {

dispatch_queue_t tileQueue() {
    static dispatch_queue_t q = dispatch_queue_create("com.quillory.maps.tiles");
    return q;
}

// The renderers, one per style and city file; used only on the tile queue (or by renderNow under the lock).
std::mutex renderersMutex;
std::map<std::string, std::unique_ptr<MapTileRenderer>>& renderers() {
    static std::map<std::string, std::unique_ptr<MapTileRenderer>> all;
    return all;
}

MapTileRenderer& rendererFor(const MapStyle& style) {
    const std::string path = MapData::geoJsonPath();
    auto& slot = renderers()[style.fingerprint() + "|" + path];
    if (!slot)
        slot = std::make_unique<MapTileRenderer>(path, style);
    return *slot;
}

} // namespace

MapTileCache::MapTileCache() {
    // The cache lives as long as the process: its handler is never removed. The tiles are the main thread's. The
    // renderers stay (one per zoom level a style has drawn): dropping them frees nothing, since Cairo's cache of
    // released fonts keeps their FreeType faces alive, and the next tile would make a new set of faces.
    MemoryPressure::add([this] {
        if (RunLoop::isMainThread())
            clear();
        else
            dispatch_async(dispatch_get_main_queue(), [this] { clear(); });
    });
}

MapTileCache& MapTileCache::shared() {
    static MapTileCache cache;
    return cache;
}

CGImageRef MapTileCache::find(const MapTileKey& key) {
    QUILLORY_ASSERT_MAIN_THREAD();
    auto it = tiles_.find(key);
    if (it == tiles_.end())
        return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second.second);
    return it->second.first;
}

CGImageRef MapTileCache::renderNow(const MapTileKey& key, const MapStyle& style) {
    std::lock_guard lock(renderersMutex);
    return rendererFor(style).renderTile(key.zoom, key.x, key.y, key.scaleMilli / 1000.0);
}

void MapTileCache::snapshot(CLLocationCoordinate2D center, double zoom, CGSize size, double scale,
                            std::function<void(CGImageRef)> done) {
    dispatch_async(tileQueue(), [center, zoom, size, scale, done = std::move(done)] {
        CGImageRef picture;
        {
            std::lock_guard lock(renderersMutex);
            picture = rendererFor(MapStyle()).renderRegion(center, zoom, size.width, size.height, scale);
        }
        dispatch_async(dispatch_get_main_queue(), [done, picture] {
            if (done)
                done(picture);
        });
    });
}

void MapTileCache::request(const MapTileKey& key, const MapStyle& style, std::function<void()> done) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (auto it = pending_.find(key); it != pending_.end()) {
        if (done)
            it->second.push_back(std::move(done));
        return;
    }
    auto& waiting = pending_[key];
    if (done)
        waiting.push_back(std::move(done));
    dispatch_async(tileQueue(), [key, style] {
        CGImageRef tile = renderNow(key, style);
        dispatch_async(dispatch_get_main_queue(), [key, tile] {
            auto& cache = MapTileCache::shared();
            auto callbacks = std::move(cache.pending_[key]);
            cache.pending_.erase(key);
            if (tile)
                cache.insert(key, tile);
            for (auto& c : callbacks)
                c();
        });
    });
}

void MapTileCache::insert(const MapTileKey& key, CGImageRef tile) {
    if (auto it = tiles_.find(key); it != tiles_.end()) {
        it->second.first = std::move(tile);
        return;
    }
    lru_.push_front(key);
    tiles_[key] = {std::move(tile), lru_.begin()};
    while (lru_.size() > capacity_) {
        tiles_.erase(lru_.back());
        lru_.pop_back();
    }
}

void MapTileCache::setCapacity(std::size_t tiles) {
    capacity_ = std::max<std::size_t>(tiles, 1);
    while (lru_.size() > capacity_) {
        tiles_.erase(lru_.back());
        lru_.pop_back();
    }
}

void MapTileCache::clear() {
    tiles_.clear();
    lru_.clear();
}
