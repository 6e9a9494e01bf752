// Picture bytes over the HTTP session.
#include "Classes/Network/Messaging/ATWebImageFetcher.h"

#include "kits/http/HttpSession.h"
#include "packages/webimage/SDWebImageDownloader.h"

// Runs each picture download as one HTTP session task and answers it at most once. fetch() creates
// the task, files the completion under the task's id and then resumes it. Progress over the limit,
// the task's end and cancel() all go through takeFetch, which removes the entry, so the first to
// arrive owns the fetch and the others find nothing. The session's callbacks hold the fetcher
// weakly and drop the result once it is gone.
struct ATWebImageFetcher::Fetch {
    std::uint64_t taskId{0};
    Completion completion;
};

std::shared_ptr<ATWebImageFetcher> ATWebImageFetcher::create() {
    return std::shared_ptr<ATWebImageFetcher>(new ATWebImageFetcher());
}

void ATWebImageFetcher::install() {
    SDWebImageDownloader::sharedDownloader().setFetcher(create());
}

std::shared_ptr<ATWebImageFetcher::Fetch> ATWebImageFetcher::takeFetch(std::uint64_t fetchId) {
    std::lock_guard lock(mutex_);
    auto it = fetches_.find(fetchId);
    if (it == fetches_.end())
        return nullptr;
    auto fetch = it->second;
    fetches_.erase(it);
    return fetch;
}

std::uint64_t ATWebImageFetcher::fetch(const SDWebImageFetchRequest& request, Completion completion) {
    auto& session = HttpSession::shared();
    HttpSession::TaskSpec spec;
    spec.request.url = request.url;
    spec.request.httpMethod = "GET";
    spec.request.timeoutInterval = request.idleTimeout;
    spec.maxBytes = static_cast<std::int64_t>(request.maxBytes);
    std::weak_ptr<ATWebImageFetcher> weak = weak_from_this();
    // The callbacks are built before createTask returns the id, so they read it from this shared
    // holder.
    auto fetchIdHolder = std::make_shared<std::atomic<std::uint64_t>>(0);
    const std::size_t maxBytes = request.maxBytes;
    spec.downloadProgress = [weak, fetchIdHolder, maxBytes, report = request.progress](HttpProgress progress) {
        // Either count can break the limit: with 1000 allowed, an announced total of 5000 stops
        // the transfer at its first report, before 1000 bytes have come in.
        bool over = static_cast<std::uint64_t>(progress.completedUnitCount) > maxBytes ||
                    static_cast<std::uint64_t>(progress.totalUnitCount) > maxBytes;
        if (!over) {
            if (report)
                report(progress.completedUnitCount, progress.totalUnitCount);
            return;
        }
        auto self = weak.lock();
        if (!self)
            return;
        // Taken before the cancel, so an end the cancelled task may still report finds no entry.
        auto fetch = self->takeFetch(fetchIdHolder->load());
        if (!fetch)
            return;
        HttpSession::shared().cancel(fetch->taskId);
        SDWebImageFetchResult result;
        result.tooLarge = true;
        fetch->completion(std::move(result));
    };
    std::uint64_t taskId =
        session.createTask(std::move(spec), dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT),
                           [weak, fetchIdHolder](std::uint64_t, HttpSession::TaskResult taskResult) {
                               auto self = weak.lock();
                               if (!self)
                                   return;
                               auto fetch = self->takeFetch(fetchIdHolder->load());
                               if (!fetch)
                                   return;
                               SDWebImageFetchResult result;
                               result.status = taskResult.status;
                               result.body = std::move(taskResult.body);
                               // The session gets the same limit through spec.maxBytes; its own
                               // error for that sets the same flag as the progress check.
                               result.tooLarge = taskResult.error && taskResult.error->code == kHttpErrorAnswerTooLarge;
                               if (taskResult.error)
                                   result.error = taskResult.error->message.empty()
                                                      ? "transfer error " + std::to_string(taskResult.error->code)
                                                      : taskResult.error->message;
                               fetch->completion(std::move(result));
                           });
    auto fetch = std::make_shared<Fetch>();
    fetch->taskId = taskId;
    fetch->completion = std::move(completion);
    {
        // The entry and the id have to be in place before resumeTask: a callback running earlier
        // would find no fetch, and the completion would never be called.
        std::lock_guard lock(mutex_);
        fetches_[taskId] = fetch;
    }
    fetchIdHolder->store(taskId);
    session.resumeTask(taskId);
    return taskId;
}

void ATWebImageFetcher::cancel(std::uint64_t fetchId) {
    // The completion of a cancelled fetch is not called; an unknown or already answered id does
    // nothing.
    if (auto fetch = takeFetch(fetchId))
        HttpSession::shared().cancel(fetch->taskId);
}
