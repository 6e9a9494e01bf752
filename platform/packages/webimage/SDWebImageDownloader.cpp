// One exchange per address, decoded off the main thread, answered on the main queue.
#include "packages/webimage/SDWebImageDownloader.h"

#include "packages/webimage/SDImageCache.h"

#include <atomic>

// Joins callers of the same address into one fetch and answers them all on the main queue.
// downloadImageWithURL registers an Operation and starts the fetcher; finished checks the result
// and decodes it on decodeQueue; deliver takes the operation out and calls its callers. An answer,
// a timeout and a cancel all end by removing the operation from the map, and whichever removes it
// first decides the outcome. The fetcher's and the timer's callbacks hold the state weakly, so
// they do nothing once it is gone. The mutex guards everything but the atomic counter and the
// queue.
struct SDWebImageDownloader::State : std::enable_shared_from_this<State> {
    struct Operation {
        // Tells successive downloads of one address apart. If generation 1 is cancelled and the
        // address is asked for again as generation 2, a late answer to 1 does not match and is
        // dropped.
        std::uint64_t generation{0};
        // Stays 0 until fetch() has returned its id.
        std::uint64_t fetchId{0};
        // Keyed by token id; ids only grow, so callers are answered in the order they joined.
        std::map<std::uint64_t, Completion> callers;
        std::map<std::uint64_t, Progress> listeners;
    };

    mutable std::mutex mutex;
    std::shared_ptr<SDWebImageFetcher> fetcher;
    double timeout{30};
    std::size_t maxBytes{20u << 20};
    std::map<std::string, Operation> operations;
    std::uint64_t nextId{1};
    std::uint64_t nextGeneration{1};
    std::atomic<std::uint64_t> fetchCount{0};
    // Concurrent, so one large picture does not hold up the decoding of others.
    dispatch_queue_t decodeQueue{dispatch_queue_create("com.quillory.webimage.decode", DISPATCH_QUEUE_CONCURRENT)};

    // Takes the operation of (url, generation) out, when it is still the current one.
    std::optional<Operation> take(const std::string& url, std::uint64_t generation) {
        std::lock_guard lock(mutex);
        auto it = operations.find(url);
        if (it == operations.end() || it->second.generation != generation)
            return std::nullopt;
        // Finding and erasing under one lock means an operation is handed out at most once, so its
        // callers cannot be answered twice.
        Operation op = std::move(it->second);
        operations.erase(it);
        return op;
    }

    void deliver(const std::string& url, std::uint64_t generation, UIImagePtr image,
                 std::shared_ptr<const std::vector<std::uint8_t>> data, std::optional<SDWebImageError> error) {
        auto self = shared_from_this();
        // The operation is taken only when the main queue runs the block, so a caller who joins
        // during decoding is still answered. The captured self keeps the state alive until then.
        dispatch_async(dispatch_get_main_queue(), [self, url, generation, image, data, error] {
            // Callers cancelled while the answer was on its way are not in the list any more.
            auto op = self->take(url, generation);
            if (!op)
                return;
            // The operation is now a local value and the mutex is free, so a completion may ask
            // for the same address again and start a new download.
            for (auto& [id, completion] : op->callers) {
                if (completion)
                    completion(image, data, error);
            }
        });
    }

    void fail(const std::string& url, std::uint64_t generation, SDWebImageError error) {
        deliver(url, generation, nullptr, nullptr, std::move(error));
    }

    void finished(const std::string& url, std::uint64_t generation, SDWebImageFetchResult result) {
        // The order picks the error code: a result marked too large is reported as such even if it
        // also carries an error or a bad status.
        if (result.tooLarge)
            return fail(url, generation, {SDWebImageErrorCode::tooLarge, "图片过大", result.status});
        if (result.error)
            return fail(url, generation, {SDWebImageErrorCode::network, *result.error, result.status});
        if (result.status < 200 || result.status > 299)
            return fail(url, generation,
                        {SDWebImageErrorCode::badStatus, "HTTP " + std::to_string(result.status), result.status});
        std::size_t limit;
        {
            // Reads the limit as it is now, which may differ from the one sent with the request. A
            // body of exactly the limit passes.
            std::lock_guard lock(mutex);
            limit = maxBytes;
        }
        if (result.body.size() > limit)
            return fail(url, generation, {SDWebImageErrorCode::tooLarge, "图片过大", result.status});
        auto self = shared_from_this();
        // Decoding and every caller share this one constant buffer, so the bytes are not copied
        // for each of them.
        auto data = std::make_shared<const std::vector<std::uint8_t>>(std::move(result.body));
        dispatch_async(decodeQueue, [self, url, generation, data, status = result.status] {
            UIImagePtr image = SDImageCache::decodeImageData(*data);
            if (!image)
                return self->fail(url, generation, {SDWebImageErrorCode::notAnImage, "不是图片", status});
            self->deliver(url, generation, image, data, std::nullopt);
        });
    }

    // The listeners are called outside the lock, so one may cancel or start a download from its report.
    void progressed(const std::string& url, std::uint64_t generation, std::int64_t received, std::int64_t expected) {
        std::vector<Progress> listeners;
        {
            std::lock_guard lock(mutex);
            auto it = operations.find(url);
            if (it == operations.end() || it->second.generation != generation)
                return;
            // Copies are needed because the operation can disappear once the lock is released. A
            // listener cancelled after this point may still get this one report.
            for (auto& [id, listener] : it->second.listeners)
                listeners.push_back(listener);
        }
        for (auto& listener : listeners)
            listener(received, expected);
    }

    void timedOut(const std::string& url, std::uint64_t generation) {
        std::shared_ptr<SDWebImageFetcher> f;
        std::uint64_t fetchId = 0;
        {
            std::lock_guard lock(mutex);
            auto it = operations.find(url);
            // The timer is not stopped when a download ends, so it often fires for one that is
            // already gone and must then do nothing.
            if (it == operations.end() || it->second.generation != generation)
                return;
            f = fetcher;
            fetchId = it->second.fetchId;
        }
        // Called after the lock is released, so a fetcher that reports back from inside cancel can
        // take the mutex again.
        if (f)
            f->cancel(fetchId);
        fail(url, generation, {SDWebImageErrorCode::timedOut, "下载超时", 0});
    }
};

SDWebImageDownloader& SDWebImageDownloader::sharedDownloader() {
    static SDWebImageDownloader* downloader = new SDWebImageDownloader();
    return *downloader;
}

SDWebImageDownloader::SDWebImageDownloader() : state_(std::make_shared<State>()) {}

SDWebImageDownloader::~SDWebImageDownloader() {
    // Pending completions are dropped without being called.
    cancelAllDownloads();
}

void SDWebImageDownloader::setFetcher(std::shared_ptr<SDWebImageFetcher> fetcher) {
    std::lock_guard lock(state_->mutex);
    state_->fetcher = std::move(fetcher);
}

std::shared_ptr<SDWebImageFetcher> SDWebImageDownloader::fetcher() const {
    std::lock_guard lock(state_->mutex);
    return state_->fetcher;
}

void SDWebImageDownloader::setDownloadTimeout(double seconds) {
    std::lock_guard lock(state_->mutex);
    // Zero and negative values fall back to 30 seconds. Timers already started keep their old
    // length.
    state_->timeout = seconds > 0 ? seconds : 30;
}

double SDWebImageDownloader::downloadTimeout() const {
    std::lock_guard lock(state_->mutex);
    return state_->timeout;
}

void SDWebImageDownloader::setMaxResponseBytes(std::size_t bytes) {
    std::lock_guard lock(state_->mutex);
    state_->maxBytes = bytes;
}

bool SDWebImageDownloader::isFetchableURL(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        std::string s = scheme;
        if (url.size() > s.size() && url.compare(0, s.size(), s) == 0) {
            char first = url[s.size()];
            return first != '/' && first != '?' && first != '#';
        }
    }
    return false;
}

SDWebImageDownloadToken SDWebImageDownloader::downloadImageWithURL(const std::string& url, Completion completion,
                                                                   Progress progress) {
    // A refusal is also answered through the main queue, so a completion is not run from inside
    // this call.
    auto refuse = [&](SDWebImageErrorCode code, const char* text) {
        if (completion) {
            dispatch_async(dispatch_get_main_queue(), [completion, error = SDWebImageError{code, text, 0}] {
                completion(nullptr, nullptr, error);
            });
        }
        return SDWebImageDownloadToken{};
    };
    if (!isFetchableURL(url))
        return refuse(SDWebImageErrorCode::invalidURL, "图片地址无效");

    auto state = state_;
    std::shared_ptr<SDWebImageFetcher> fetcher;
    SDWebImageDownloadToken token{url, 0};
    std::uint64_t generation = 0;
    SDWebImageFetchRequest request;
    double timeout;
    {
        std::lock_guard lock(state->mutex);
        fetcher = state->fetcher;
        // Refusing while the mutex is held is possible because refuse only queues a block and does
        // not take the mutex.
        if (!fetcher)
            return refuse(SDWebImageErrorCode::noFetcher, "没有下载通道");
        token.id = state->nextId++;
        auto it = state->operations.find(url);
        if (it != state->operations.end()) {
            // A joining caller starts neither a fetch nor a timer. With a timeout of 30 seconds,
            // one who joins at second 20 can get the timeout 10 seconds later.
            it->second.callers.emplace(token.id, std::move(completion));
            if (progress)
                it->second.listeners.emplace(token.id, std::move(progress));
            return token;
        }
        generation = state->nextGeneration++;
        auto& op = state->operations[url];
        op.generation = generation;
        // An empty completion is stored too, so that cancel counts this caller before it stops the
        // exchange.
        op.callers.emplace(token.id, std::move(completion));
        if (progress)
            op.listeners.emplace(token.id, std::move(progress));
        request.url = url;
        // The idle limit is at most 15 seconds and no longer than the whole timeout: 30 gives 15,
        // 10 gives 10.
        request.idleTimeout = std::min(15.0, state->timeout);
        request.maxBytes = state->maxBytes;
        timeout = state->timeout;
    }
    // Counts exchanges started; joined callers and refused addresses do not reach this line.
    state->fetchCount++;
    // The state owns the fetcher, so a strong reference in the fetcher's callbacks could keep both
    // alive in a cycle.
    std::weak_ptr<State> weak = state;
    request.progress = [weak, url, generation](std::int64_t received, std::int64_t expected) {
        if (auto s = weak.lock())
            s->progressed(url, generation, received, expected);
    };
    // The mutex is free here, since the fetcher may call back before fetch() returns.
    std::uint64_t fetchId = fetcher->fetch(request, [weak, url, generation](SDWebImageFetchResult result) {
        if (auto s = weak.lock())
            s->finished(url, generation, std::move(result));
    });
    {
        std::lock_guard lock(state->mutex);
        auto it = state->operations.find(url);
        // The operation may have ended or been replaced during fetch(); without the generation
        // check the id could land on a newer download.
        if (it != state->operations.end() && it->second.generation == generation)
            it->second.fetchId = fetchId;
    }
    // Limits the whole download from its start, however steadily bytes arrive, unlike the idle
    // limit in the request.
    dispatch_after(timeout, dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [weak, url, generation] {
        if (auto s = weak.lock())
            s->timedOut(url, generation);
    });
    return token;
}

void SDWebImageDownloader::cancel(const SDWebImageDownloadToken& token) {
    if (!token)
        return;
    std::shared_ptr<SDWebImageFetcher> fetcher;
    std::uint64_t fetchId = 0;
    {
        std::lock_guard lock(state_->mutex);
        auto it = state_->operations.find(token.url);
        if (it == state_->operations.end())
            return;
        it->second.callers.erase(token.id);
        it->second.listeners.erase(token.id);
        // Of two callers, the first to cancel only leaves the list and the exchange goes on; the
        // last one out stops it.
        if (!it->second.callers.empty())
            return;
        fetchId = it->second.fetchId;
        fetcher = state_->fetcher;
        // Erased under the same lock as the check above, so nobody can join an operation that is
        // about to be cancelled.
        state_->operations.erase(it);
    }
    // Id 0 means fetch() has not returned yet; the answer to that fetch later finds no matching
    // generation.
    if (fetcher && fetchId)
        fetcher->cancel(fetchId);
}

void SDWebImageDownloader::cancelAllDownloads() {
    std::map<std::string, State::Operation> ops;
    std::shared_ptr<SDWebImageFetcher> fetcher;
    {
        std::lock_guard lock(state_->mutex);
        // The swap empties the map in one step, so answers still on their way find no operation.
        // The completions go with the local map, uncalled.
        ops.swap(state_->operations);
        fetcher = state_->fetcher;
    }
    if (!fetcher)
        return;
    for (auto& [url, op] : ops) {
        if (op.fetchId)
            fetcher->cancel(op.fetchId);
    }
}

std::size_t SDWebImageDownloader::activeDownloadCount() const {
    std::lock_guard lock(state_->mutex);
    // Counts addresses, not callers, and includes downloads that are still decoding or waiting for
    // the main queue.
    return state_->operations.size();
}

std::uint64_t SDWebImageDownloader::fetchCount() const {
    return state_->fetchCount.load();
}
