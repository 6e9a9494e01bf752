// ATWebImageFetcher: the image service's transport over the app's HTTP session (plain GET, no signing, no cookie).
//
// install() makes it the shared downloader's fetcher; the app does that at start. A body that grows past the
// request's limit is stopped at once and reported as too large. Completions run on the session's completion queue
// (a global queue); any thread may fetch or cancel.
#pragma once

#include "packages/webimage/SDWebImageFetcher.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

class ATWebImageFetcher : public SDWebImageFetcher, public std::enable_shared_from_this<ATWebImageFetcher> {
public:
    static std::shared_ptr<ATWebImageFetcher> create();
    // Installs a fetcher on SDWebImageDownloader::sharedDownloader().
    static void install();

    std::uint64_t fetch(const SDWebImageFetchRequest& request, Completion completion) override;
    void cancel(std::uint64_t fetchId) override;

private:
    ATWebImageFetcher() = default;
    struct Fetch;
    std::shared_ptr<Fetch> takeFetch(std::uint64_t fetchId);

    std::mutex mutex_;
    std::map<std::uint64_t, std::shared_ptr<Fetch>> fetches_;
};
