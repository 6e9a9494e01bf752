// Memory and disk cache of fetched pictures.
#include "packages/webimage/SDImageCache.h"

#include "foundation/MD5.h"
#include "foundation/NSFileManager.h"
#include "foundation/Sandbox.h"
#include "packages/webimage/SDImageCodersManager.h"
#include "uikit/drawing/ImageCodec.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Keeps pictures in two layers under the same key: decoded images in memory_, encoded bytes in
// files. A lookup tries memory first; a disk hit is decoded and put back into memory_, so the next
// lookup need not touch the file. Storing, reading, checking and removing all get the file's path
// from cachePathForKey, so a change to the naming makes files already written unreachable.
// Asynchronous queries do their disk part on ioQueue_.
std::string addressPathExtension(const std::string& key) {
    std::string path = key;
    // The query and fragment go first, so "a.png?v=1.2" gives "png" and not "2".
    if (auto cut = path.find_first_of("?#"); cut != std::string::npos)
        path.resize(cut);
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to the host or a folder: "host.name/pic" has no
    // extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = path.substr(dot + 1);
    if (ext.empty() || ext.size() > 5)
        return "";
    // Letters and digits only, so nothing from the address can add a separator to the file name.
    // The unsigned char matters because isalnum is undefined for negative values.
    for (unsigned char c : ext) {
        if (!std::isalnum(c))
            return "";
    }
    return ext;
}

} // namespace

SDImageCache& SDImageCache::sharedImageCache() {
    // The object is never deleted, so blocks still queued on ioQueue_ at exit keep a valid cache.
    static SDImageCache* cache = new SDImageCache();
    return *cache;
}

SDImageCache::SDImageCache(std::string directory)
    : directory_(std::move(directory)), ioQueue_(dispatch_queue_create("com.quillory.webimage.io")) {}

std::string SDImageCache::diskCacheDirectory() const {
    if (!directory_.empty())
        return directory_;
    return Sandbox::caches() + "/com.quillory.webimage";
}

std::string SDImageCache::cachedFileNameForKey(const std::string& key) {
    // The hash covers the whole key with its query, so addresses that differ only there get
    // separate files.
    std::string name = md5Hex(key);
    std::string ext = addressPathExtension(key);
    if (!ext.empty())
        name += "." + ext;
    return name;
}

std::string SDImageCache::cachePathForKey(const std::string& key) const {
    return diskCacheDirectory() + "/" + cachedFileNameForKey(key);
}

std::uint64_t SDImageCache::costForImage(const UIImage& image) {
    auto bitmapCost = [](const UIImage& one) -> std::uint64_t {
        CGImageRef cg = one.CGImage();
        if (!cg)
            return 0;
        // Widening before the multiplication keeps the product in 64 bits; 1000 x 500 pixels cost
        // 2,000,000.
        return static_cast<std::uint64_t>(cg->width()) * static_cast<std::uint64_t>(cg->height()) * 4;
    };
    // The cost is at least 1, so an image without a bitmap still counts against the limit.
    if (image.images().empty())
        return std::max<std::uint64_t>(1, bitmapCost(image));
    std::uint64_t total = 0;
    for (const auto& frame : image.images()) {
        if (frame)
            total += bitmapCost(*frame);
    }
    return std::max<std::uint64_t>(1, total);
}

UIImagePtr SDImageCache::decodeImageData(const std::vector<std::uint8_t>& data) {
    if (ImageCodec::sniff(data) == ImageCodec::Format::gif) {
        auto animated = UIImage::animatedImageWithGIFData(data);
        // A GIF with one frame is unwrapped to that frame, so callers get a plain still image. A
        // GIF that fails to decode ends here as null and does not reach the extra decoder.
        if (animated && animated->images().size() == 1)
            return animated->images().front();
        return animated;
    }
    if (auto image = UIImage::imageWithData(data))
        return image;
    return SDImageCodersManager::decodeWithExtraDecoder(data);
}

void SDImageCache::storeImage(const UIImagePtr& image, const std::vector<std::uint8_t>* data, const std::string& key,
                              bool toDisk) {
    if (!image || key.empty())
        return;
    memory_.setObject(key, image, costForImage(*image));
    // The memory copy stays even when the write fails; the result is dropped because the disk is
    // only a second layer here.
    if (toDisk && data)
        (void)storeImageDataToDisk(*data, key);
}

bool SDImageCache::storeImageDataToDisk(const std::vector<std::uint8_t>& data, const std::string& key) {
    if (key.empty())
        return false;
    // The cache is the app's alone, like the rest of the sandbox: the folder 0700, each file 0600.
    auto& files = NSFileManager::defaultManager();
    // The folder is asked for before each write, so storing works again after clearDisk has
    // removed it.
    if (!files.createDirectoryAtPath(diskCacheDirectory()))
        return false;
    return files.writeAtomically(cachePathForKey(key), data).ok();
}

UIImagePtr SDImageCache::imageFromMemoryCacheForKey(const std::string& key) {
    if (key.empty())
        return nullptr;
    return memory_.objectForKey(key).value_or(nullptr);
}

std::optional<std::vector<std::uint8_t>> SDImageCache::diskImageDataForKey(const std::string& key) const {
    if (key.empty())
        return std::nullopt;
    std::ifstream in(cachePathForKey(key), std::ios::binary);
    if (!in)
        return std::nullopt;
    // An existing empty file gives an empty vector, not nullopt.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

UIImagePtr SDImageCache::imageFromDiskCacheForKey(const std::string& key) {
    auto data = diskImageDataForKey(key);
    if (!data)
        return nullptr;
    UIImagePtr image = decodeImageData(*data);
    if (!image) {
        // The error_code overload reports a failed removal instead of throwing; the lookup is a
        // miss either way.
        std::error_code ec;
        fs::remove(cachePathForKey(key), ec);
        return nullptr;
    }
    memory_.setObject(key, image, costForImage(*image));
    return image;
}

UIImagePtr SDImageCache::imageFromCacheForKey(const std::string& key) {
    if (auto image = imageFromMemoryCacheForKey(key))
        return image;
    return imageFromDiskCacheForKey(key);
}

bool SDImageCache::diskImageDataExistsWithKey(const std::string& key) const {
    if (key.empty())
        return false;
    std::error_code ec;
    // This tells only that a file is there, so a later decode can still return null. A file system
    // error counts as absent.
    return fs::is_regular_file(cachePathForKey(key), ec);
}

void SDImageCache::queryCacheForKey(const std::string& key, QueryCompletion done) {
    if (!done)
        return;
    // An empty key is answered at once on the caller's thread, like a memory hit.
    if (key.empty()) {
        done(nullptr, SDImageCacheType::none);
        return;
    }
    if (auto image = imageFromMemoryCacheForKey(key)) {
        done(image, SDImageCacheType::memory);
        return;
    }
    // The block holds `this` without owning it, so a cache other than the shared one must outlive
    // its queued queries.
    dispatch_async(ioQueue_, [this, key, done = std::move(done)] {
        UIImagePtr image = imageFromDiskCacheForKey(key);
        dispatch_async(dispatch_get_main_queue(),
                       [image, done] { done(image, image ? SDImageCacheType::disk : SDImageCacheType::none); });
    });
}

void SDImageCache::removeImageForKey(const std::string& key, bool fromDisk) {
    // Without fromDisk the file remains, and the next full lookup brings the image back from it.
    memory_.removeObjectForKey(key);
    if (fromDisk && !key.empty()) {
        std::error_code ec;
        fs::remove(cachePathForKey(key), ec);
    }
}

void SDImageCache::clearDisk() {
    std::error_code ec;
    // The folder itself goes too, while memory_ is untouched: images held there are still found.
    fs::remove_all(diskCacheDirectory(), ec);
}
