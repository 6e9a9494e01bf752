// A few loads at a time over a list of addresses.
#include "packages/webimage/SDWebImagePrefetcher.h"

// Works through a list of addresses with a limited number of loads under way, each finished load
// starting the next. With five addresses and a limit of three, the first three start at once and
// the fourth waits for one to answer. The state of a list lives in one Run, which `run_` keeps
// alive while loads hold it weakly, so replacing or cancelling a list makes late answers stop.
struct SDWebImagePrefetcher::Run {
    std::vector<std::string> urls;
    std::size_t next{0};
    std::size_t finished{0};
    std::size_t skipped{0};
    bool cancelled{false};
    Progress progress;
    Completed completed;
    std::vector<std::shared_ptr<SDWebImageCombinedOperation>> operations;
};

SDWebImagePrefetcher& SDWebImagePrefetcher::sharedImagePrefetcher() {
    static SDWebImagePrefetcher* prefetcher = new SDWebImagePrefetcher(SDWebImageManager::sharedManager());
    return *prefetcher;
}

SDWebImagePrefetcher::SDWebImagePrefetcher(SDWebImageManager& manager) : manager_(manager) {}

void SDWebImagePrefetcher::prefetchURLs(std::vector<std::string> urls, Progress progress, Completed completed) {
    cancelPrefetching();
    auto run = std::make_shared<Run>();
    run->urls = std::move(urls);
    run->progress = std::move(progress);
    run->completed = std::move(completed);
    run_ = run;
    if (run->urls.empty()) {
        if (run->completed)
            run->completed(0, 0);
        return;
    }
    // A memory hit answers inside startNext, which then starts further loads itself, so `next` can
    // move by more than one per turn and is checked again each time.
    for (std::size_t i = 0; i < maxConcurrent_ && run->next < run->urls.size(); ++i)
        startNext(run);
}

void SDWebImagePrefetcher::startNext(const std::shared_ptr<Run>& run) {
    if (run->cancelled || run->next >= run->urls.size())
        return;
    // `next` moves on before the load, or an immediate answer would start the same address again.
    std::string url = run->urls[run->next++];
    std::weak_ptr<Run> weak = run;
    auto op = manager_.loadImageWithURL(url, [this, weak](UIImagePtr image, const std::optional<SDWebImageError>&,
                                                          SDImageCacheType, const std::string&) {
        auto r = weak.lock();
        if (!r || r->cancelled)
            return;
        r->finished++;
        if (!image)
            r->skipped++;
        if (r->progress)
            r->progress(r->finished, r->urls.size());
        if (r->finished == r->urls.size()) {
            if (r->completed)
                r->completed(r->finished, r->skipped);
            // `completed` may have started another list, whose run must stay in place.
            if (run_ == r)
                run_.reset();
            return;
        }
        startNext(r);
    });
    run->operations.push_back(op);
}

void SDWebImagePrefetcher::cancelPrefetching() {
    if (!run_)
        return;
    run_->cancelled = true;
    for (auto& op : run_->operations)
        op->cancel();
    run_.reset();
}
