// A group of uploads sent under one upload id, with the two callbacks the transfer reports through.
//
// Subclass it and override OnResult / OnProgress: both run on threads of ATFileTransfer's own, never on the
// thread that started the task. Once handed to ATFileTransfer::AddFileUploadTask the task reports progress zero or
// more times and OnResult exactly once, unless it is cancelled (then it may report nothing more). The uploads are
// sent side by side; progress is told in the order they were added, one report at a time, and the URLs
// follow that order. GetResultUrl is complete when OnResult runs.
#pragma once

#include "kits/fileupload/Forward.h"

#include <mutex>
#include <string>
#include <vector>

class UdpFileUploadTask {
public:
    explicit UdpFileUploadTask(std::string guid);
    virtual ~UdpFileUploadTask() = default;

    void AddUploadFile(UdpFileUploadRef upload);
    const std::string& GetGuid() const { return guid_; }
    // The URLs the server gave, one per upload in the order added; only the successful prefix on failure.
    std::vector<std::string> GetResultUrl() const;
    std::vector<UdpFileUploadRef> uploads() const;

    // The end result: 100 on success, another ATFileTransfer result code on failure.
    virtual void OnResult(int /*result*/) {}
    // Progress of the upload with 1-based index fileIndex: its byte count, bytes sent so far, bytes per second.
    virtual void OnProgress(int /*totalCount*/, int /*completedCount*/, int /*rate*/, int /*fileIndex*/) {}

private:
    friend class ATFileTransfer;
    void appendResultUrl(std::string url);

    const std::string guid_;
    mutable std::mutex mutex_;
    std::vector<UdpFileUploadRef> uploads_;
    std::vector<std::string> resultUrls_;
};
