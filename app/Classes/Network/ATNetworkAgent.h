// ATNetworkAgent: runs every ATBaseRequest — builds its transfer (data, multipart upload or resumable download),
// keeps a record of running requests by transfer identifier, reads each result on the processing queue
// "com.morvane.networkagent.processing" and delivers success or failure on the main thread.
//
// One process-wide instance (sharedAgent). addRequest and cancelRequest are called on the main thread (any thread
// works); results are read on the concurrent processing queue; delivery, and the removal from the record that
// follows it, run on the main queue. The record is touched only under its mutex. A request stopped before its
// delivery runs — also one whose result is already on its way — is never delivered.
//
// Downloads keep their resume data in the sandbox's tmp/Incomplete folder, one file per address and save path together
// (the MD5 of both); the bytes already received sit beside it with ".download" appended. The resume data is brought up
// to date while the bytes come in (on the first bytes, then every 256 KiB, until the whole body is in), not only when a
// download is stopped or breaks off, so one whose process died resumes from its last such point (or from the bytes on
// disk, when fewer). When that folder cannot be made, a download runs from the start without resume: its bytes go to
// the target path with ".download" appended, and no resume data is kept when it breaks off or is stopped. A successful
// download moves its file into place (replacing an older file there) and removes its resume data. When the save path is
// an existing folder, the file takes the address's last path component as its name, after removing path separators; a
// name that comes out empty, "." or ".." fails the download, so nothing is written or removed outside that folder.
#pragma once

#include "Classes/Network/ATHttpTypes.h"
#include "foundation/Dispatch.h"
#include "foundation/ExternalWork.h"
#include "kits/http/HttpSession.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class ATBaseRequest;

class ATNetworkAgent {
public:
    static ATNetworkAgent& sharedAgent();

    void addRequest(const std::shared_ptr<ATBaseRequest>& request);
    void cancelRequest(const std::shared_ptr<ATBaseRequest>& request);
    void cancelAllRequests();

    // The absolute address: methodName when it has a scheme and a host, else methodName resolved against the
    // request's base (or the configuration's), with a final "/" added to the base. Empty when there is none.
    std::string buildRequestUrl(const ATBaseRequest& request) const;
    // The arguments with the configuration's filter and signing applied; none when there are none.
    std::optional<nlohmann::json> buildRequestArgument(const ATBaseRequest& request) const;

    // tmp/Incomplete in the sandbox, created when missing; empty when it cannot be made.
    static std::string incompleteDownloadTempCacheFolder();
    // The resume file of a download (empty when there is no folder).
    static std::string incompleteDownloadTempPathForDownloadPath(const std::string& downloadPath,
                                                                 const std::string& url);
    // Where a download to `savePath` from `url` lands; nothing when the address gives no usable file name.
    static std::optional<std::string> downloadTargetPath(const std::string& savePath, const std::string& url);

    // The session's priority for a request priority: -4 gives 0.0, 4 gives 1.0, anything else the default.
    static std::optional<double> taskPriority(int requestPriority);

    std::size_t recordCount() const;

private:
    struct Download {
        std::string targetPath;
        std::string resumePath; // empty: no resume for this download
        std::string partialPath;
    };

    ATNetworkAgent();
    std::optional<HttpSession::TaskSpec> buildTask(const std::shared_ptr<ATBaseRequest>& request,
                                                   std::optional<Download>& download, ATNetworkError& error) const;
    bool buildDownload(const ATBaseRequest& request, HttpSession::TaskSpec& spec, Download& download,
                       ATNetworkError& error) const;
    // The processing queue's phases: look the request up, keep the answer's fields, then end it.
    void handleRequestResult(std::uint64_t taskIdentifier, HttpSession::TaskResult result);
    void finishTransportFailure(const std::shared_ptr<ATBaseRequest>& request, const std::optional<Download>& download,
                                HttpTransportError transportError);
    void finishDownload(const std::shared_ptr<ATBaseRequest>& request, const Download& download,
                        const HttpSession::TaskResult& result, const std::string& encoding);
    void finishData(const std::shared_ptr<ATBaseRequest>& request, HttpSession::TaskResult result,
                    const std::string& encoding);
    // The one failure path of a recorded request: the error is kept and the failure delivered.
    void fail(const std::shared_ptr<ATBaseRequest>& request, ATNetworkError error);
    // Delivers on the main queue; `recorded` requests are delivered only while still in the record.
    void deliver(const std::shared_ptr<ATBaseRequest>& request, bool success, bool recorded);
    bool removeFromRecord(std::uint64_t taskIdentifier);
    std::shared_ptr<ATBaseRequest> recordedRequest(std::uint64_t taskIdentifier) const;
    std::optional<Download> recordedDownload(std::uint64_t taskIdentifier) const;

    mutable std::mutex mutex_;
    std::map<std::uint64_t, std::shared_ptr<ATBaseRequest>> record_;
    // One mark of outside work per recorded request, added and removed with its record.
    std::map<std::uint64_t, ExternalWork> inFlight_;
    std::map<std::uint64_t, Download> downloads_;
    dispatch_queue_t processingQueue_;
};
