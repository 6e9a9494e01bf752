// SDWebImageManager: gives the picture of an address from the memory cache, the disk cache or the network, in that
// order, and keeps a fetched picture in both caches.
//
// loadImageWithURL answers a memory hit before it returns (on the caller's thread); everything else answers on the
// main queue. The returned operation cancels the load: after cancel() the completion never runs. Cache keys are the
// addresses themselves. Threads: call from the main thread (the view helpers do); the caches and the downloader
// below are safe from any thread. The shared manager lives for the process and uses the shared cache and downloader.
#pragma once

#include "packages/webimage/SDImageCache.h"
#include "packages/webimage/SDWebImageDownloader.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class SDWebImageCombinedOperation {
public:
    void cancel();
    bool isCancelled() const { return cancelled_.load(); }

private:
    friend class SDWebImageManager;
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    SDWebImageDownloadToken token_;
    SDWebImageDownloader* downloader_{nullptr};
};

class SDWebImageManager {
public:
    // (image or null, error when none, where it came from, the address).
    using Completion = std::function<void(UIImagePtr image, const std::optional<SDWebImageError>& error,
                                          SDImageCacheType cacheType, const std::string& url)>;

    static SDWebImageManager& sharedManager();
    SDWebImageManager(SDImageCache& cache, SDWebImageDownloader& downloader);

    SDImageCache& imageCache() { return cache_; }
    SDWebImageDownloader& imageDownloader() { return downloader_; }

    std::shared_ptr<SDWebImageCombinedOperation> loadImageWithURL(const std::string& url, Completion completion);

    static std::string cacheKeyForURL(const std::string& url) { return url; }
    bool cachedImageExistsForURL(const std::string& url);
    bool diskImageExistsForURL(const std::string& url) const;

private:
    void download(const std::string& url, const std::shared_ptr<SDWebImageCombinedOperation>& operation,
                  Completion completion);

    SDImageCache& cache_;
    SDWebImageDownloader& downloader_;
};
