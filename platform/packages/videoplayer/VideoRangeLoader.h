// VideoRangeLoader: the bytes of one video address, read from its disk cache entry and fetched into it by HTTP
// range requests through the HTTP engine (platform/kits/http).
//
// A read at an offset that is not cached asks the server for the missing piece from there: at most one chunk, and
// never past the next byte already cached, so no byte is fetched twice. A 206 answer is stored where its
// Content-Range puts it and gives the whole length; a 200 answer (a server that ignores Range) is the whole video
// and is stored from 0; a 416 answer gives the length from "bytes */N" (a read past it is the end); any other status
// or a broken-off answer is an error, and nothing of it is stored. Without a cache entry (a folder that cannot hold
// files) the bytes of the last fetch are kept in memory instead.
//
// Only http and https addresses are loaded (allowedAddress): no file, concat, subfile or other protocol.
//
// A video is at most maxBytes long (kMaxVideoBytes, as chat video downloads): a length the server declares past it
// (Content-Range's total), an answer whose body grows past it while it arrives, or a read past it fails with the
// status of the answer and stores nothing of it.
//
// Threads: read() and fill() block their caller (never the main thread) until the answer is in or cancel() is called
// from any thread; one reader at a time per loader. requested() and length() from any thread.
#pragma once

#include "foundation/Result.h"
#include "packages/videoplayer/VideoCacheFile.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct VideoLoadError {
    long status = 0; // the HTTP status, 0 for a transport failure or a refused address
    std::string message;
};

class VideoRangeLoader {
public:
    static constexpr std::int64_t kChunkBytes = 256 * 1024;
    static constexpr std::int64_t kMaxVideoBytes = std::int64_t(512) << 20;

    // True for an http:// or https:// address with a host.
    static bool allowedAddress(const std::string& url);

    // `cache` may be null: the loader then keeps its last fetch in memory.
    VideoRangeLoader(std::string url, std::shared_ptr<VideoCacheFile> cache, std::int64_t maxBytes = kMaxVideoBytes);

    const std::string& url() const { return url_; }
    const std::shared_ptr<VideoCacheFile>& cache() const { return cache_; }
    // Up to `size` bytes at `offset`: the count copied, 0 at the end of the video.
    Result<int, VideoLoadError> read(std::int64_t offset, std::uint8_t* buffer, int size);
    // Makes every byte of [0, limit) cached (only the missing pieces are asked for); stops early at the end.
    Result<void, VideoLoadError> fill(std::int64_t limit);
    // The whole length, -1 while unknown.
    std::int64_t length() const;
    // A waiting fetch gives up (its read fails) and later ones fail at once.
    void cancel();
    bool isCancelled() const { return cancelled_; }
    // Every range asked of the server, [start, end) (end -1: to the end), in order.
    std::vector<VideoCacheFile::Range> requested() const;

private:
    // Asks for [start, end) (end -1: to the end) and stores the answer.
    Result<void, VideoLoadError> fetch(std::int64_t start, std::int64_t end);
    void store(std::int64_t offset, std::vector<std::uint8_t> bytes);
    VideoLoadError tooLarge(long status) const;

    std::string url_;
    std::shared_ptr<VideoCacheFile> cache_;
    const std::int64_t maxBytes_;
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    std::vector<VideoCacheFile::Range> requested_;
    std::int64_t length_ = -1; // without a cache entry
    std::int64_t memoryOffset_ = 0;
    std::vector<std::uint8_t> memory_;
};
