// HttpSession: the HTTP client engine — data, multipart upload and download transfers over libcurl's multi
// interface, all run by one transfer thread of the session's own.
//
// One process-wide instance (shared). createTask only registers a task and gives its identifier; resumeTask starts
// it. The completion runs once per task on the queue given at creation, unless the task was cancelled first; a
// cancelled task reports nothing, and cancel hands a download's resume data (when bytes were kept) to its handler on
// the transfer thread. Progress callbacks run on the transfer thread. Every HTTP status counts as a finished
// exchange here: deciding what a status means is the caller's job. https is verified as usual for every host. Only
// http and https are spoken, for the first request and for every redirect; any other scheme fails the task
// (CURLE_UNSUPPORTED_PROTOCOL) before a connection is made.
//
// A task with a byte limit (maxBytes) fails with kHttpErrorAnswerTooLarge, without resume data, when the answer
// declares a longer body or when more bytes than the limit arrive; for a resumed download the limit counts the kept
// bytes too.
//
// A download writes into its partial file. With a resume record it asks for the rest (Range, and If-Range with the
// validator it has); a 206 answer appends to the kept bytes, any other answer starts the file again. When it breaks
// off after some bytes, its error carries a resume record for the next attempt.
//
// Threads: createTask, resumeTask and cancel from any thread; everything named "transfer thread" below runs only
// there (debug builds check it).
#pragma once

#include "foundation/Dispatch.h"
#include "kits/http/HttpResumeRecord.h"
#include "kits/http/HttpTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class HttpSession {
public:
    struct TaskSpec {
        HttpRequest request;
        std::optional<std::vector<HttpFormPart>> multipart; // the body, as multipart/form-data, when set
        bool download{false};
        std::string partialPath;                // download: where the bytes go
        std::optional<HttpResumeRecord> resume; // download: the bytes already in partialPath
        std::int64_t maxBytes{0};               // the largest answer body taken; 0: no limit
        std::function<void(HttpProgress)> uploadProgress;
        std::function<void(HttpProgress)> downloadProgress;
    };
    struct TaskResult {
        long status{0};
        std::map<std::string, std::string> headers; // names in lower case
        std::vector<std::uint8_t> body;             // data tasks
        std::string filePath;                       // downloads: the partial file, now complete
        std::optional<HttpTransportError> error;    // transport failures only
    };
    using Completion = std::function<void(std::uint64_t taskIdentifier, TaskResult result)>;
    using ResumeDataHandler = std::function<void(std::optional<std::vector<std::uint8_t>> resumeData)>;

    static HttpSession& shared();
    ~HttpSession();

    std::uint64_t createTask(TaskSpec spec, dispatch_queue_t completionQueue, Completion completion);
    void resumeTask(std::uint64_t taskIdentifier);
    // Stops the task; no completion follows. An unknown or finished task gives the handler nothing.
    void cancel(std::uint64_t taskIdentifier, ResumeDataHandler handler = {});

    // The resume data of a running download as it stands (what cancel would hand over now), its bytes so far
    // flushed to the partial file first, so that a caller can keep it while the download runs and a process that
    // dies mid-way can still resume. Transfer thread only (call it from the task's progress callback); nothing for
    // an unknown task or one whose answer is not the file.
    std::optional<std::vector<std::uint8_t>> currentResumeData(std::uint64_t taskIdentifier);

    // libcurl's stream weight (1 to 256) for a priority from 0.0 to 1.0; values outside are clamped.
    static long streamWeight(double priority);

    // One running exchange; internal to the session (public only for its libcurl callbacks).
    struct Transfer;

private:
    HttpSession();
    void post(std::function<void()> operation);
    void run();
    bool onTransferThread() const;
    // Transfer thread.
    void startTransfer(std::unique_ptr<Transfer> transfer);
    void finish(Transfer& transfer, int curlCode);
    void collectFinished();

    struct MultiHandle;
    std::mutex mutex_;
    std::vector<std::function<void()>> operations_;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> created_; // made, not yet resumed
    std::map<std::uint64_t, std::unique_ptr<Transfer>> running_; // transfer thread only
    std::atomic<std::uint64_t> nextIdentifier_{1};
    std::atomic<bool> stopping_{false};
    std::unique_ptr<MultiHandle> multi_;
    std::thread thread_;
    std::atomic<std::thread::id> transferThreadId_{};
};
