/*
 * Serves byte ranges of a video from its cache entry and fetches what is absent with HTTP range
 * requests. read() gives a decoder bytes at an offset, while fill() walks the entry from 0 and
 * requests only its gaps. Both block in fetch(), which records the range asked for, waits for the
 * answer, notes the video's length and passes the bytes to store(). Bytes the cache does not take
 * are held in one memory block that read() also looks in. mutex_ guards that block, the length and
 * the list of requests.
 */
#include "packages/videoplayer/VideoRangeLoader.h"

#include "foundation/DispatchSemaphore.h"
#include "kits/http/HttpSession.h"

#include <algorithm>
#include <cstring>

namespace {

// The longest a waiting fetch goes without looking at cancelled_.
constexpr double kWaitSlice = 0.05;
constexpr double kRequestTimeout = 15;

struct ContentRange {
    std::int64_t start = -1; // -1 for "bytes */N"
    std::int64_t total = -1; // -1 for "/*"
};

// "bytes 0-99/1000", "bytes */1000"; nullopt for anything else.
std::optional<ContentRange> parseContentRange(const std::string& text) {
    if (text.rfind("bytes ", 0) != 0)
        return std::nullopt;
    std::string rest = text.substr(6);
    auto slash = rest.find('/');
    if (slash == std::string::npos)
        return std::nullopt;
    ContentRange range;
    std::string span = rest.substr(0, slash), total = rest.substr(slash + 1);
    // For "bytes 0-99/1000" the span is "0-99" and the total "1000", so start is 0 and total 1000;
    // the 99 is dropped because fetch() goes by the body's size. stoll throws when there is no
    // number or it does not fit, which ends as nullopt.
    try {
        if (total != "*")
            range.total = std::stoll(total);
        if (span != "*")
            range.start = std::stoll(span.substr(0, span.find('-')));
    } catch (...) {
        return std::nullopt;
    }
    // A negative number in the text must not pass for the -1 that means unknown.
    if ((span != "*" && range.start < 0) || (total != "*" && range.total < 0))
        return std::nullopt;
    return range;
}

} // namespace

bool VideoRangeLoader::allowedAddress(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        const std::size_t n = std::strlen(scheme);
        if (url.size() > n && url.compare(0, n, scheme) == 0 && url[n] != '/')
            return true;
    }
    return false;
}

VideoRangeLoader::VideoRangeLoader(std::string url, std::shared_ptr<VideoCacheFile> cache, std::int64_t maxBytes)
    : url_(std::move(url)), cache_(std::move(cache)), maxBytes_(maxBytes) {}

VideoLoadError VideoRangeLoader::tooLarge(long status) const {
    return VideoLoadError{status, "the video is larger than the limit of " + std::to_string(maxBytes_) + " bytes"};
}

std::int64_t VideoRangeLoader::length() const {
    if (cache_)
        return cache_->length();
    std::lock_guard lock(mutex_);
    return length_;
}

std::vector<VideoCacheFile::Range> VideoRangeLoader::requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

// Only raises a flag that fetch() checks before a request and between waits. Bytes already held
// can still be read afterwards.
void VideoRangeLoader::cancel() {
    cancelled_ = true;
}

// Returns how many bytes were copied, possibly fewer than size, so callers go on from offset plus
// the result. 0 means the end of the video, or a size that is not positive.
Result<int, VideoLoadError> VideoRangeLoader::read(std::int64_t offset, std::uint8_t* buffer, int size) {
    if (!allowedAddress(url_))
        return failure(VideoLoadError{0, "address not allowed: " + url_});
    // Tries the cache first, then the memory block; 0 means neither holds the byte at offset.
    auto copyCached = [&]() -> int {
        if (cache_)
            if (int n = cache_->read(offset, buffer, size); n > 0)
                return n;
        std::lock_guard lock(mutex_);
        const auto end = memoryOffset_ + static_cast<std::int64_t>(memory_.size());
        if (offset < memoryOffset_ || offset >= end)
            return 0;
        const auto n = static_cast<int>(std::min<std::int64_t>(size, end - offset));
        std::memcpy(buffer, memory_.data() + (offset - memoryOffset_), static_cast<std::size_t>(n));
        return n;
    };
    std::int64_t total = length();
    if (size <= 0 || (total >= 0 && offset >= total))
        return 0;
    if (int n = copyCached(); n > 0)
        return n;
    if (offset >= maxBytes_)
        return failure(tooLarge(0));
    // The request stops at the nearest of the chunk size, the limit, the next cached piece and the
    // known end. With a piece cached at 5000, a read at 1000 asks for no more than [1000, 5000).
    std::int64_t end = std::min(offset + kChunkBytes, maxBytes_);
    if (cache_)
        if (std::int64_t next = cache_->nextCachedAfter(offset); next > offset)
            end = std::min(end, next);
    if (total >= 0)
        end = std::min(end, total);
    if (auto fetched = fetch(offset, end); !fetched)
        return failure(fetched.error());
    // The answer may have revealed the length, so an offset at or past the end becomes 0 here
    // rather than an error.
    total = length();
    if (total >= 0 && offset >= total)
        return 0;
    if (int n = copyCached(); n > 0)
        return n;
    return failure(VideoLoadError{0, "no bytes at " + std::to_string(offset)});
}

// Succeeds once [0, limit) is cached or the video ends sooner. Without a cache entry there is
// nothing to fill, and that counts as success.
Result<void, VideoLoadError> VideoRangeLoader::fill(std::int64_t limit) {
    if (!allowedAddress(url_))
        return failure(VideoLoadError{0, "address not allowed: " + url_});
    if (!cache_)
        return {};
    std::int64_t offset = 0;
    while (offset < limit) {
        std::int64_t total = cache_->length();
        if (total >= 0 && offset >= total)
            break;
        // Jumps over a cached run without a request, so a repeated fill resumes at the first gap.
        if (std::int64_t cached = cache_->cachedFrom(offset); cached > 0) {
            offset += cached;
            continue;
        }
        if (offset >= maxBytes_)
            return failure(tooLarge(0));
        std::int64_t end = std::min(limit, maxBytes_);
        if (std::int64_t next = cache_->nextCachedAfter(offset); next > offset)
            end = std::min(end, next);
        if (total >= 0)
            end = std::min(end, total);
        if (auto fetched = fetch(offset, end); !fetched)
            return fetched;
        // Each pass must make progress. If the answer covered other bytes, or the cache did not
        // take them, the loop would otherwise ask for the same range forever.
        if (cache_->cachedFrom(offset) == 0 && (cache_->length() < 0 || offset < cache_->length()))
            return failure(VideoLoadError{0, "no bytes at " + std::to_string(offset)});
    }
    return {};
}

Result<void, VideoLoadError> VideoRangeLoader::fetch(std::int64_t start, std::int64_t end) {
    if (cancelled_)
        return failure(VideoLoadError{0, "cancelled"});
    {
        std::lock_guard lock(mutex_);
        requested_.emplace_back(start, end);
    }
    HttpSession::TaskSpec spec;
    spec.request.url = url_;
    spec.request.timeoutInterval = kRequestTimeout;
    spec.maxBytes = maxBytes_; // a server that ignores Range sends the whole video
    // HTTP ranges include their last byte, so [0, 1000) becomes "bytes=0-999". An end not above
    // start leaves the range open.
    spec.request.headers["Range"] =
        "bytes=" + std::to_string(start) + "-" + (end > start ? std::to_string(end - 1) : std::string());
    struct Answer {
        DispatchSemaphore done{0};
        HttpSession::TaskResult result;
    };
    // Shared with the callback, because a cancelled fetch returns early and the callback may still
    // write its result later.
    auto answer = std::make_shared<Answer>();
    auto& session = HttpSession::shared();
    auto task = session.createTask(std::move(spec), dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT),
                                   [answer](std::uint64_t, HttpSession::TaskResult result) {
                                       answer->result = std::move(result);
                                       answer->done.signal();
                                   });
    session.resumeTask(task);
    while (!answer->done.wait(kWaitSlice)) {
        if (cancelled_) {
            session.cancel(task);
            return failure(VideoLoadError{0, "cancelled"});
        }
    }
    auto& result = answer->result;
    if (result.error)
        return failure(result.error->code == kHttpErrorAnswerTooLarge ? tooLarge(result.status)
                                                                      : VideoLoadError{0, result.error->message});
    auto header = [&](const char* name) {
        auto it = result.headers.find(name);
        return it == result.headers.end() ? std::string() : it->second;
    };
    if (result.status == 206) {
        auto range = parseContentRange(header("content-range"));
        // Without a start there is no telling where the body belongs in the video.
        if (!range || range->start < 0)
            return failure(VideoLoadError{206, "partial answer without its range"});
        // The total may be unknown (-1), so the end of the received bytes is checked against the
        // limit as well.
        if (range->total > maxBytes_ || range->start + std::int64_t(result.body.size()) > maxBytes_)
            return failure(tooLarge(206));
        if (range->total >= 0) {
            if (cache_)
                cache_->setLength(range->total);
            std::lock_guard lock(mutex_);
            length_ = range->total;
        }
        store(range->start, std::move(result.body));
        return {};
    }
    if (result.status == 200) {
        // The server ignored the range and sent everything, so the body's size is the video's
        // length and it is stored from 0, whatever start was.
        const auto total = static_cast<std::int64_t>(result.body.size());
        if (cache_)
            cache_->setLength(total);
        {
            // Held only for this block, since store() may lock mutex_ itself.
            std::lock_guard lock(mutex_);
            length_ = total;
        }
        store(0, std::move(result.body));
        return {};
    }
    if (result.status == 416) {
        auto range = parseContentRange(header("content-range"));
        if (range && range->total >= 0 && range->total <= start) {
            if (cache_)
                cache_->setLength(range->total);
            std::lock_guard lock(mutex_);
            length_ = range->total;
            return {};
        }
    }
    return failure(VideoLoadError{result.status, "HTTP " + std::to_string(result.status)});
}

// The memory block holds just the latest bytes the cache did not take; each such call replaces the
// block before it.
void VideoRangeLoader::store(std::int64_t offset, std::vector<std::uint8_t> bytes) {
    if (cache_ && cache_->write(offset, bytes.data(), bytes.size()))
        return;
    std::lock_guard lock(mutex_);
    memoryOffset_ = offset;
    memory_ = std::move(bytes);
}
