// VideoPreloader: fetches the first bytes of a video into the disk cache folder its player reads, so the player
// finds them there (VideoCacheFile) and asks the server only for what follows.
//
// Made by create(); setCacheFolder and setCacheSize before start(url); start fetches [0, cache size) on a thread of
// its own (only the pieces not cached yet) and reports nothing: a failure only means the player fetches those bytes
// itself. stop() cancels the fetch and waits for the thread; the destructor stops it too. A second start() stops the
// first. Addresses other than http(s) are not loaded.
//
// Threads: the owner's thread (the main thread in the app) for every call; the fetch runs on the preloader's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class VideoRangeLoader;

class VideoPreloader {
public:
    static constexpr std::int64_t kDefaultCacheSize = 512000;

    static std::unique_ptr<VideoPreloader> create();
    ~VideoPreloader();
    VideoPreloader(const VideoPreloader&) = delete;
    VideoPreloader& operator=(const VideoPreloader&) = delete;

    void setCacheFolder(const std::string& folder) { folder_ = folder; }
    void setCacheSize(std::int64_t bytes) { size_ = bytes; }
    void start(const std::string& url);
    void stop();

    const std::string& url() const { return url_; }
    bool isRunning() const { return running_; }
    // True once the bytes are cached (or the video ended first).
    bool isFinished() const { return finished_; }
    // The ranges this preloader asked the server for, [start, end).
    std::vector<std::pair<std::int64_t, std::int64_t>> requested() const;

private:
    VideoPreloader() = default;
    std::string folder_;
    std::int64_t size_ = kDefaultCacheSize;
    std::string url_;
    std::shared_ptr<VideoRangeLoader> loader_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> finished_{false};
};
