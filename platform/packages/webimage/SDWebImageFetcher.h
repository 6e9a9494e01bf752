// SDWebImageFetcher: the transport the downloader fetches picture bytes with (a plain GET of an address).
//
// The app installs one backed by its HTTP layer; tests install their own. fetch() starts the exchange and returns
// an id; the completion runs exactly once, on any thread, unless cancel(id) came first, after which it never runs.
// A fetcher should stop reading once the body passes `maxBytes` and report it as a result with `tooLarge` set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SDWebImageFetchRequest {
    std::string url;
    double idleTimeout{15};          // seconds without a byte before the exchange counts as failed
    std::size_t maxBytes{20u << 20}; // body size limit
    // Bytes received so far and the expected total (below 1 when unknown), as the body arrives, on any thread. A
    // fetcher that cannot tell may never call it.
    std::function<void(std::int64_t received, std::int64_t expected)> progress;
};

struct SDWebImageFetchResult {
    long status{0}; // HTTP status; 0 when there was no answer
    std::vector<std::uint8_t> body;
    std::optional<std::string> error; // transport failure
    bool tooLarge{false};
};

class SDWebImageFetcher {
public:
    using Completion = std::function<void(SDWebImageFetchResult result)>;
    virtual ~SDWebImageFetcher() = default;
    virtual std::uint64_t fetch(const SDWebImageFetchRequest& request, Completion completion) = 0;
    virtual void cancel(std::uint64_t fetchId) = 0;
};
