// SDWebImageDownloader: fetches pictures by address through the installed fetcher, one exchange per address at a
// time however many callers ask for it, decodes them off the main thread and answers every caller on the main queue.
//
// Each call gets a token; cancelling a token drops that caller only, and the exchange stops once no caller is left.
// The bytes are outside input: they must decode as PNG, JPEG or GIF within the codec's limits (else notAnImage), stay
// within `maxResponseBytes` (else tooLarge) and arrive within `downloadTimeout` seconds in all, measured on the
// current Clock (else timedOut: an answer that never ends fails cleanly).
//
// Threads: every member is safe from any thread; completions always run on the main queue, never before the call
// returns. The shared downloader lives for the process.
#pragma once

#include "foundation/Dispatch.h"
#include "packages/webimage/SDWebImageError.h"
#include "packages/webimage/SDWebImageFetcher.h"
#include "uikit/drawing/UIImage.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct SDWebImageDownloadToken {
    std::string url;
    std::uint64_t id{0};
    explicit operator bool() const { return id != 0; }
};

class SDWebImageDownloader {
public:
    // (image, its bytes, error); exactly one of image and error is set.
    using Completion = std::function<void(UIImagePtr image, std::shared_ptr<const std::vector<std::uint8_t>> data,
                                          std::optional<SDWebImageError> error)>;

    // (bytes received, expected total: below 1 when the answer does not say), on the transfer's thread.
    using Progress = std::function<void(std::int64_t receivedSize, std::int64_t expectedSize)>;

    static SDWebImageDownloader& sharedDownloader();
    SDWebImageDownloader();
    ~SDWebImageDownloader();
    SDWebImageDownloader(const SDWebImageDownloader&) = delete;
    SDWebImageDownloader& operator=(const SDWebImageDownloader&) = delete;

    void setFetcher(std::shared_ptr<SDWebImageFetcher> fetcher);
    std::shared_ptr<SDWebImageFetcher> fetcher() const;
    void setDownloadTimeout(double seconds);
    double downloadTimeout() const;
    void setMaxResponseBytes(std::size_t bytes);

    // An empty token (and the completion on the main queue with invalidURL or noFetcher) when nothing can start.
    // `progress` hears of the shared exchange's bytes while this caller waits (a report already under way when the
    // caller cancels may still arrive).
    SDWebImageDownloadToken downloadImageWithURL(const std::string& url, Completion completion,
                                                 Progress progress = nullptr);
    void cancel(const SDWebImageDownloadToken& token);
    void cancelAllDownloads();

    // Addresses being fetched now (tests).
    std::size_t activeDownloadCount() const;
    // Exchanges started since creation (tests: one per address at a time).
    std::uint64_t fetchCount() const;

    // Whether an address may be fetched: http or https with a host.
    static bool isFetchableURL(const std::string& url);

    struct State;

private:
    std::shared_ptr<State> state_;
};
