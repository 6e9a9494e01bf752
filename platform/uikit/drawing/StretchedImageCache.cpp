// The kept nine-slice pictures of resizable images, least recently used going first.
#include "uikit/drawing/StretchedImageCache.h"

#include "foundation/MemoryPressure.h"

#include <cairo.h>

#include <list>
#include <map>
#include <mutex>

namespace {

struct Entry {
    StretchedImageCache::Key key;
    std::weak_ptr<CGImage> source;
    StretchedImageCache::Picture picture;
    std::size_t bytes = 0;
};

// The cache's one state: entries most recently used first, and the index into them by key.
struct Store {
    std::mutex mutex;
    bool enabled = true;
    std::size_t bytes = 0;
    std::list<Entry> order;
    std::map<StretchedImageCache::Key, std::list<Entry>::iterator> index;

    void eraseLocked(std::map<StretchedImageCache::Key, std::list<Entry>::iterator>::iterator it) {
        bytes -= it->second->bytes;
        order.erase(it->second);
        index.erase(it);
    }
    void clearLocked() {
        order.clear();
        index.clear();
        bytes = 0;
    }
};

Store& store() {
    static auto* s = new Store();
    return *s;
}

// Added on first use and outside the store's lock: relieving takes the pressure list's lock first, then the store's.
void emptyOnMemoryWarning() {
    static const MemoryPressure::Handle handle = MemoryPressure::add([] { StretchedImageCache::clear(); });
    (void)handle;
}

StretchedImageCache::Picture findLocked(Store& s, const StretchedImageCache::Key& key) {
    auto it = s.index.find(key);
    if (it == s.index.end())
        return nullptr;
    if (it->second->source.expired()) {
        // The bitmap went and another may have its address: the picture is of no image any more.
        s.eraseLocked(it);
        return nullptr;
    }
    s.order.splice(s.order.begin(), s.order, it->second);
    return it->second->picture;
}

StretchedImageCache::Picture draw(int width, int height, const StretchedImageCache::Painter& paint) {
    StretchedImageCache::Picture picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                                         cairo_surface_destroy);
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_t* cr = cairo_create(picture.get());
    paint(cr);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (!ok)
        return nullptr;
    cairo_surface_flush(picture.get());
    return picture;
}

void keepLocked(Store& s, const StretchedImageCache::Key& key, const CGImageRef& source,
                const StretchedImageCache::Picture& picture, std::size_t bytes) {
    if (auto it = s.index.find(key); it != s.index.end())
        s.eraseLocked(it); // another thread drew the same picture meanwhile
    s.order.push_front(Entry{key, source, picture, bytes});
    s.index.emplace(key, s.order.begin());
    s.bytes += bytes;
    while (s.bytes > StretchedImageCache::kByteLimit && !s.order.empty())
        s.eraseLocked(s.index.find(s.order.back().key));
}

} // namespace

StretchedImageCache::Picture StretchedImageCache::picture(const Key& key, const CGImageRef& source, int pixelWidth,
                                                          int pixelHeight, const Painter& paint) {
    if (!source || pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > 16384 || pixelHeight > 16384)
        return nullptr;
    const std::size_t bytes =
        std::size_t(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pixelWidth)) * std::size_t(pixelHeight);
    if (bytes > kPictureByteLimit)
        return nullptr; // drawn in place each time: keeping it would push out a screenful of bubbles
    emptyOnMemoryWarning();
    Store& s = store();
    {
        std::lock_guard lock(s.mutex);
        if (!s.enabled)
            return nullptr;
        if (auto kept = findLocked(s, key))
            return kept;
    }
    Picture drawn = draw(pixelWidth, pixelHeight, paint);
    if (!drawn)
        return nullptr;
    std::lock_guard lock(s.mutex);
    if (s.enabled)
        keepLocked(s, key, source, drawn, bytes);
    return drawn;
}

void StretchedImageCache::clear() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.clearLocked();
}

void StretchedImageCache::setEnabled(bool enabled) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.enabled = enabled;
    if (!enabled)
        s.clearLocked();
}

std::size_t StretchedImageCache::count() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.order.size();
}

std::size_t StretchedImageCache::byteCount() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.bytes;
}
