// HttpDownloadFuzz: the HTTP session's reading of an answer (status line, headers, chunked or sized body, encodings,
// redirects) as a download to a file and as a data task, both with a byte limit, against a peer that answers
// every connection with the input as it stands (support/ScriptedHttpAnswer.h).
//
// Properties: every task ends (a completion within its idle limit); a task that succeeds keeps no more than the
// limit, in its body or its file; a task refused for its size says so and leaves no resume data.
#include "FuzzCheck.h"
#include "FuzzScratchHome.h"
#include "foundation/Dispatch.h"
#include "kits/http/HttpSession.h"
#include "support/ScriptedHttpAnswer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace {

constexpr std::int64_t kLimit = 16 * 1024;

HttpSession::TaskResult run(HttpSession::TaskSpec spec) {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<HttpSession::TaskResult> outcome;
    auto& session = HttpSession::shared();
    const auto id = session.createTask(std::move(spec), dispatch_get_global_queue(0, 0),
                                       [&](std::uint64_t, HttpSession::TaskResult result) {
                                           std::lock_guard lock(mutex);
                                           outcome = std::move(result);
                                           changed.notify_all();
                                       });
    session.resumeTask(id);
    std::unique_lock lock(mutex);
    FUZZ_CHECK(changed.wait_for(lock, std::chrono::seconds(8), [&] { return outcome.has_value(); }));
    return std::move(*outcome);
}

void check(const HttpSession::TaskResult& result, const std::string& file) {
    std::error_code missing;
    const auto written = std::filesystem::file_size(file, missing);
    if (!result.error) {
        FUZZ_CHECK(result.body.size() <= std::size_t(kLimit));
        FUZZ_CHECK(missing || written <= std::uintmax_t(kLimit));
    } else if (result.error->code == kHttpErrorAnswerTooLarge) {
        FUZZ_CHECK(!result.error->resumeData);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string home = fuzzScratchHome("httpdownload");
    FUZZ_CHECK(!home.empty());
    ScriptedHttpAnswer peer(std::string(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(peer.port() != 0);
    const std::string file = home + "/answer.download";
    for (bool download : {false, true}) {
        std::filesystem::remove(file);
        HttpSession::TaskSpec spec;
        spec.request.url = peer.url("/file");
        spec.request.timeoutInterval = 1;
        spec.download = download;
        spec.partialPath = file;
        spec.maxBytes = kLimit;
        check(run(std::move(spec)), file);
    }
    return 0;
}
