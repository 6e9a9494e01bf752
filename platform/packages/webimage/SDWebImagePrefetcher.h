// SDWebImagePrefetcher: warms the caches with a list of addresses ahead of need, a few downloads at a time.
//
// prefetchURLs replaces any earlier list (cancelling its loads). Each address is loaded through the manager; the
// progress callback hears (finished, total) after each one, the completion (finished, skipped) once all are done,
// where skipped counts the ones that failed. Main thread only; callbacks on the main thread.
#pragma once

#include "packages/webimage/SDWebImageManager.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SDWebImagePrefetcher {
public:
    using Progress = std::function<void(std::size_t finished, std::size_t total)>;
    using Completed = std::function<void(std::size_t finished, std::size_t skipped)>;

    static SDWebImagePrefetcher& sharedImagePrefetcher();
    explicit SDWebImagePrefetcher(SDWebImageManager& manager);

    void setMaxConcurrentDownloads(std::size_t count) { maxConcurrent_ = count == 0 ? 1 : count; }
    std::size_t maxConcurrentDownloads() const { return maxConcurrent_; }

    void prefetchURLs(std::vector<std::string> urls, Progress progress = {}, Completed completed = {});
    void cancelPrefetching();

private:
    struct Run;
    void startNext(const std::shared_ptr<Run>& run);

    SDWebImageManager& manager_;
    std::size_t maxConcurrent_{3};
    std::shared_ptr<Run> run_;
};
