// The file-transfer service: sends upload tasks to the configured file server over HTTP(S) with libcurl.
//
// One process-wide instance (Instance()). SetUseHttps and SetFileServer are process-wide settings; each task takes a
// snapshot of them when it is added, so changing them later does not touch tasks already queued. Tasks run on a few
// worker threads of the transfer's own (started on first use, joined at process exit); a task's uploads go side by
// side (up to ten at once, on sender threads the worker starts and joins, started in the order added; at most four
// of a task's connections wait at a time for the server's first answer line, so a server's short listen queue is
// never overrun), its progress is told in file order (the first file not yet done; the index never steps back) from
// those threads one report at a time, and its result runs on the worker thread that runs it, with the URLs in the
// order the uploads were added. CancelSendFile stops every queued or running
// task with that id: a cancelled task may report nothing more (it never reports a result after the cancel has
// returned, except one that was already being delivered).
//
// Wire form, for each upload: POST <scheme>://<host>:<port>/upload as multipart/form-data with the fields "uid"
// (decimal), "guid" (the task's id), "domain" (only for log files) and "file" (the content, filed under the upload's
// remote name). The server answers 200 with the JSON object {"code": 0, "url": "<where the file now lives>"}.
// Entries of the server list are tried in order while the connection itself fails; an answer of any kind from a
// server ends the attempt. Certificates are verified for https as usual, for every host.
//
// Results: a failure that may pass on its own is transient and tells the caller how to try again. 102 (try again
// after a pause): no server could be reached or the connection timed out, the transfer stalled, or the server
// answered 5xx. 105 (try again at once): the connection dropped after the exchange had begun. Everything else is
// final: retrying the same task gives the same answer.
#pragma once

#include "kits/fileupload/Forward.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class ATFileTransfer {
public:
    // End results reported through UdpFileUploadTask::OnResult.
    enum Result : int {
        Success = 100,
        RetryLater = 102,      // transient: unreachable, timed out or stalled, or a 5xx answer
        RetryNow = 105,        // transient: the connection dropped part-way
        FileUnreadable = 201,  // a file of the task could not be opened
        NoFileServer = 202,    // the server list has no usable entry
        TransportFailed = 203, // the transfer failed in a way a retry does not mend (a certificate, a bad address)
        ServerRefused = 204,   // the server answered with an HTTP status from 400 to 499
        BadAnswer = 205,       // the answer was not the JSON object described above, or its code was not 0
    };
    // Whether a result is one of the transient two.
    static bool isTransient(int result) { return result == RetryLater || result == RetryNow; }
    // The "url" of a 200 answer {"code": 0, "url": "..."} ("code" the number 0 or the text "0"), read with the
    // foundation's typed JSON readers; nothing for any other body (BadAnswer).
    static std::optional<std::string> urlOfAnswer(const std::string& body);
    static constexpr const char* kUploadPath = "/upload";

    static ATFileTransfer& Instance();

    void SetUseHttps(bool useHttps);
    void SetFileServer(const std::string& fileServerListText);
    bool useHttps() const;
    std::string fileServer() const;

    // Queues the task; a null task is ignored.
    void AddFileUploadTask(UdpFileUploadTaskRef task);
    // Stops every queued or running task with this id; an unknown id does nothing.
    void CancelSendFile(const std::string& guid);
    // Tasks queued or running; a task leaves after its result, or after it noticed its cancel.
    size_t pendingTaskCount() const;

    class ProgressGate;
    class ConnectGate;
    class ConnectSlot;

    ~ATFileTransfer();
    ATFileTransfer(const ATFileTransfer&) = delete;
    ATFileTransfer& operator=(const ATFileTransfer&) = delete;

private:
    ATFileTransfer();

    struct Job {
        UdpFileUploadTaskRef task;
        bool useHttps{false};
        std::string serverList;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };

    void startWorkersLocked();
    void workerLoop();
    void runJob(const Job& job);
    // One upload: the file check, then each server in turn until one answers.
    int sendOne(const Job& job, ProgressGate& gate, ConnectSlot& slot, const UdpFileUpload& upload, int fileIndex,
                std::string& url);
    struct Attempt;
    // One exchange with one server: build the form, run it, read the outcome.
    void sendTo(const Job& job, ProgressGate& gate, ConnectSlot& slot, const UdpFileUpload& upload, int fileIndex,
                const FileServerEntry& server, Attempt& attempt);
    bool shouldStop(const Job& job) const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool useHttps_{false};
    std::string serverList_;
    std::deque<Job> queue_;
    std::vector<Job> running_;
    std::vector<std::thread> workers_;
    std::atomic<bool> stopping_{false};
};
