// The tiles the map views draw: a process-wide LRU cache of rendered tiles (by style, zoom, x, y and screen scale)
// filled on one serial queue ("com.quillory.maps.tiles") that owns every renderer. A request for a tile that is
// neither cached nor on its way renders it there; `done` runs on the main queue once it is cached.
//
// Main thread only (the queue's work is the cache's own).
#pragma once

#include "kits/location/CLLocation.h"
#include "kits/maps/MapStyle.h"
#include "uikit/drawing/CGGeometry.h"
#include "uikit/drawing/CGImage.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

struct MapTileKey {
    std::string style; // MapStyle::fingerprint()
    int zoom = 0, x = 0, y = 0;
    int scaleMilli = 3000;
    bool operator<(const MapTileKey& o) const {
        return std::tie(style, zoom, x, y, scaleMilli) < std::tie(o.style, o.zoom, o.x, o.y, o.scaleMilli);
    }
};

class MapTileCache {
public:
    static MapTileCache& shared();

    // The cached tile (and it becomes the most recently used), or nullptr.
    CGImageRef find(const MapTileKey& key);
    void request(const MapTileKey& key, const MapStyle& style, std::function<void()> done);
    std::size_t pendingCount() const { return pending_.size(); }
    std::size_t count() const { return lru_.size(); }
    // Tiles kept at most: kDefaultCapacity (a 3x tile is 768 x 768 x 4 bytes, 2.25 MB; 32 of them 72 MB, a
    // screenful of the full-screen map with its neighbours and the zoom level before). A memory warning empties the
    // cache (MemoryPressure).
    static constexpr std::size_t kDefaultCapacity = 32;
    void setCapacity(std::size_t tiles);
    // Drops every cached tile (pending renders still land).
    void clear();
    // Renders on the calling thread without the cache (benchmarks).
    static CGImageRef renderNow(const MapTileKey& key, const MapStyle& style);
    // A picture of `size` points around `center` at `zoom` and `scale`, rendered on the tile queue; `done` runs on
    // the main queue (with nullptr when no bitmap could be made). The static maps of location rows.
    static void snapshot(CLLocationCoordinate2D center, double zoom, CGSize size, double scale,
                         std::function<void(CGImageRef)> done);

private:
    MapTileCache();
    void insert(const MapTileKey& key, CGImageRef tile);

    std::list<MapTileKey> lru_; // most recent first
    std::map<MapTileKey, std::pair<CGImageRef, std::list<MapTileKey>::iterator>> tiles_;
    std::map<MapTileKey, std::vector<std::function<void()>>> pending_;
    std::size_t capacity_ = kDefaultCapacity;
};
