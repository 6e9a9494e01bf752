// Memory, then disk, then network.
#include "packages/webimage/SDWebImageManager.h"

// Looks in memory and on disk, downloads only when both miss, and stores a fetched picture before
// answering. The caller and the callbacks share one operation per load: cancelling sets an atomic
// flag, which the callbacks check before they answer, then gives up the download token if one is
// stored. The callbacks hold the manager and its cache by raw pointer, so both must outlive
// pending loads.
void SDWebImageCombinedOperation::cancel() {
    cancelled_ = true;
    SDWebImageDownloadToken token;
    SDWebImageDownloader* downloader;
    {
        // The token is taken out under the lock but passed on after it is released, so the mutex
        // is not held during the downloader's call. A second cancel() finds an empty token and
        // stops there.
        std::lock_guard lock(mutex_);
        token = token_;
        token_ = {};
        downloader = downloader_;
    }
    if (downloader && token)
        downloader->cancel(token);
}

SDWebImageManager& SDWebImageManager::sharedManager() {
    static SDWebImageManager* manager =
        new SDWebImageManager(SDImageCache::sharedImageCache(), SDWebImageDownloader::sharedDownloader());
    return *manager;
}

SDWebImageManager::SDWebImageManager(SDImageCache& cache, SDWebImageDownloader& downloader)
    : cache_(cache), downloader_(downloader) {}

bool SDWebImageManager::cachedImageExistsForURL(const std::string& url) {
    std::string key = cacheKeyForURL(url);
    return cache_.imageFromMemoryCacheForKey(key) != nullptr || cache_.diskImageDataExistsWithKey(key);
}

bool SDWebImageManager::diskImageExistsForURL(const std::string& url) const {
    return cache_.diskImageDataExistsWithKey(cacheKeyForURL(url));
}

std::shared_ptr<SDWebImageCombinedOperation> SDWebImageManager::loadImageWithURL(const std::string& url,
                                                                                 Completion completion) {
    auto operation = std::make_shared<SDWebImageCombinedOperation>();
    std::string key = cacheKeyForURL(url);
    if (key.empty()) {
        // Queued although the failure is already known, so a caller on the main thread has the
        // operation, and can still cancel, before the completion runs.
        dispatch_async(dispatch_get_main_queue(), [operation, completion, url] {
            if (!operation->isCancelled() && completion)
                completion(nullptr, SDWebImageError{SDWebImageErrorCode::invalidURL, "图片地址无效", 0},
                           SDImageCacheType::none, url);
        });
        return operation;
    }
    cache_.queryCacheForKey(key, [this, operation, completion, url](UIImagePtr image, SDImageCacheType type) {
        // A load cancelled during the lookup ends here, before a download starts.
        if (operation->isCancelled())
            return;
        if (image) {
            if (completion)
                completion(image, std::nullopt, type, url);
            return;
        }
        download(url, operation, completion);
    });
    return operation;
}

void SDWebImageManager::download(const std::string& url, const std::shared_ptr<SDWebImageCombinedOperation>& operation,
                                 Completion completion) {
    auto token = downloader_.downloadImageWithURL(
        url, [this, operation, completion, url](UIImagePtr image, std::shared_ptr<const std::vector<std::uint8_t>> data,
                                                std::optional<SDWebImageError> error) {
            // The load keeps its operation alive until it answers or is cancelled.
            auto answer = [operation, completion, url, image, error] {
                if (operation->isCancelled() || !completion)
                    return;
                completion(image, error, SDImageCacheType::none, url);
            };
            if (!image || !data) {
                answer();
                return;
            }
            // Kept in both caches also when the caller has gone, so the next caller finds it; the caller hears of it
            // once the file is written.
            std::string key = cacheKeyForURL(url);
            cache_.storeImage(image, nullptr, key, false);
            SDImageCache* cache = &cache_;
            // The file is written off the main thread, with `data` keeping the bytes alive.
            // `answer` checks the flag only when it runs, so cancelling during the write still
            // silences the caller.
            dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [cache, data, key, answer] {
                (void)cache->storeImageDataToDisk(*data, key);
                dispatch_async(dispatch_get_main_queue(), answer);
            });
        });
    // cancel() may run on another thread, so token and downloader are set together under its lock.
    std::lock_guard lock(operation->mutex_);
    operation->token_ = token;
    operation->downloader_ = &downloader_;
}
