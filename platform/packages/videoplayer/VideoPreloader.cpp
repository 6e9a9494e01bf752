/*
 * Keeps one background fetch at a time. start() opens the cache entry for the address, hands it to
 * a new loader and fills it on a worker thread. stop() cancels that loader before joining, so the
 * join does not wait for the whole fetch; start() and the destructor both begin with it.
 */
#include "packages/videoplayer/VideoPreloader.h"

#include "foundation/Log.h"
#include "packages/videoplayer/VideoRangeLoader.h"

std::unique_ptr<VideoPreloader> VideoPreloader::create() {
    return std::unique_ptr<VideoPreloader>(new VideoPreloader);
}

VideoPreloader::~VideoPreloader() {
    stop();
}

void VideoPreloader::start(const std::string& url) {
    stop();
    url_ = url;
    finished_ = false;
    if (!VideoRangeLoader::allowedAddress(url) || folder_.empty() || size_ <= 0)
        return;
    auto cache = VideoCacheFile::open(folder_, url);
    if (!cache) {
        LOG_WARN("video preload: {}", cache.error().message);
        return;
    }
    loader_ = std::make_shared<VideoRangeLoader>(url, cache.value());
    running_ = true;
    // The limit is a copy, so a later setCacheSize() leaves the running fetch alone. The
    // destructor's join keeps `this` valid here.
    thread_ = std::thread([this, loader = loader_, limit = size_] {
        auto filled = loader->fill(limit);
        if (!filled && !loader->isCancelled())
            LOG_INFO("video preload of {} stopped: {}", loader->url(), filled.error().message);
        // Written before running_, so a caller that sees running_ turn false reads the final
        // result.
        finished_ = filled.ok();
        running_ = false;
    });
}

void VideoPreloader::stop() {
    if (loader_)
        loader_->cancel();
    if (thread_.joinable())
        thread_.join();
    running_ = false;
}

std::vector<std::pair<std::int64_t, std::int64_t>> VideoPreloader::requested() const {
    return loader_ ? loader_->requested() : std::vector<std::pair<std::int64_t, std::int64_t>>{};
}
