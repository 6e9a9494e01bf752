// SDImageCache: the pictures already fetched, in memory and on disk, keyed by their address.
//
// Memory: an NSCache of decoded images whose cost is the image's pixel bytes (4 per pixel, every frame counted),
// bounded by `maxMemoryCost` (64 MiB by default); the least recently used go first. Disk: one file per address in
// the sandbox's Caches folder ("<Caches>/com.quillory.webimage" unless another folder is given), named by the MD5 of
// the address (and the address's short extension), written atomically. Files read back are outside input: they are
// decoded through the image codec's limits, and a file that does not decode is removed and counts as missing.
//
// Threads: every member is safe from any thread. The synchronous disk readers do file I/O on the caller's thread;
// queryCacheForKey does it on the cache's serial I/O queue and answers on the main queue. The shared cache lives for
// the process.
#pragma once

#include "foundation/Dispatch.h"
#include "foundation/NSCache.h"
#include "packages/webimage/SDWebImageError.h"
#include "uikit/drawing/UIImage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SDImageCache {
public:
    static constexpr std::uint64_t kDefaultMaxMemoryCost = 64ull * 1024 * 1024;

    static SDImageCache& sharedImageCache();
    // `directory` empty: "<Caches>/com.quillory.webimage" of the sandbox at the time of each call.
    explicit SDImageCache(std::string directory = "");
    SDImageCache(const SDImageCache&) = delete;
    SDImageCache& operator=(const SDImageCache&) = delete;

    void setMaxMemoryCost(std::uint64_t cost) { memory_.setTotalCostLimit(cost); }
    std::uint64_t maxMemoryCost() const { return memory_.totalCostLimit(); }
    std::uint64_t memoryCost() const { return memory_.totalCost(); }
    std::size_t memoryCount() const { return memory_.count(); }

    // The folder of the disk cache and the file of one address in it.
    std::string diskCacheDirectory() const;
    std::string cachePathForKey(const std::string& key) const;
    // MD5 hex of the address, with the address path's extension when it is 1-5 letters or digits.
    static std::string cachedFileNameForKey(const std::string& key);
    // Pixel bytes of an image: width x height x 4 in pixels, summed over its frames.
    static std::uint64_t costForImage(const UIImage& image);

    // Keeps `image` in memory and, when `data` is given and `toDisk`, writes the data to disk (on the caller's thread).
    void storeImage(const UIImagePtr& image, const std::vector<std::uint8_t>* data, const std::string& key,
                    bool toDisk = true);
    // Writes the bytes to the key's file atomically; false when the write failed (the old file stays).
    bool storeImageDataToDisk(const std::vector<std::uint8_t>& data, const std::string& key);

    UIImagePtr imageFromMemoryCacheForKey(const std::string& key);
    // Decodes the key's file (and keeps the image in memory); null when missing or not a picture.
    UIImagePtr imageFromDiskCacheForKey(const std::string& key);
    // Memory first, then disk.
    UIImagePtr imageFromCacheForKey(const std::string& key);
    bool diskImageDataExistsWithKey(const std::string& key) const;
    std::optional<std::vector<std::uint8_t>> diskImageDataForKey(const std::string& key) const;

    // Memory at once (the callback runs before this returns, on the caller's thread); otherwise the disk on the I/O
    // queue, answered on the main queue. The answer is (image or null, where it was found).
    using QueryCompletion = std::function<void(UIImagePtr image, SDImageCacheType cacheType)>;
    void queryCacheForKey(const std::string& key, QueryCompletion done);

    void removeImageForKey(const std::string& key, bool fromDisk = true);
    void clearMemory() { memory_.removeAllObjects(); }
    void clearDisk();

    // Decodes picture bytes: an animated image for a GIF with several frames, a still image otherwise; null for
    // anything that is not a PNG, JPEG or GIF within the codec's limits or a picture of the extra decoder
    // (SDImageCodersManager).
    static UIImagePtr decodeImageData(const std::vector<std::uint8_t>& data);

private:
    std::string directory_;
    NSCache<std::string, UIImagePtr> memory_{kDefaultMaxMemoryCost};
    dispatch_queue_t ioQueue_;
};
