// ATUdpFileTaskManager: the app's one upload manager. It gives each upload an id ("FILE_GUID_<n>"), keeps the
// caller's callbacks under it, configures the file transfer for the project type and environment, and hands the
// transfer one task per call; the transfer's reports come back on its threads and are delivered on the main thread.
//
// Threads: the upload calls and the cancel may come from any thread. Progress and the transfer's completions always
// run on the main thread — at once when the report arrives there, else posted to the main queue. A refusal (101)
// runs on the caller's thread, whichever it is, before the call returns. The lock
// "com.tenvara.uploadFile.manager.lock" guards the map of uploads; no callback runs under it. A cancelled upload
// reports nothing afterwards: the main thread looks the upload up again before calling its callbacks, so a cancel
// that lands while a report is on its way still holds.
#pragma once

#include "Classes/Network/ATUdpFileTaskItem.h"
#include "foundation/ExternalWork.h"
#include "foundation/NSLock.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UdpFileUpload;

class ATUdpFileTaskManager : public std::enable_shared_from_this<ATUdpFileTaskManager> {
public:
    static constexpr std::int64_t kResultSuccess = 100;
    static constexpr std::int64_t kResultRefused = 101;
    static constexpr std::uint32_t kModuleFile = 0;
    static constexpr std::uint32_t kModuleLog = 1;

    static std::shared_ptr<ATUdpFileTaskManager> shared();
    // A manager of its own (tests); the transfer it drives is still the process-wide one.
    static std::shared_ptr<ATUdpFileTaskManager> create();

    // Project type chooses the production server list (0-2 list A, 3 list B, 4 list C); appEnv 0 is the test
    // environment (test list, plain http), any other value production (https).
    void setupWithProjectType(std::uint32_t projectType, std::int32_t appEnv);
    std::uint32_t projectType() const { return projectType_.load(); }
    std::int32_t appEnv() const { return appEnv_.load(); }

    // Each returns the upload id, or nothing when the arguments are refused (the completion then gets 101 and the
    // reason, on the calling thread, before the call returns). uid is the member's 64-bit user id.
    std::optional<std::string> uploadFileWithModuleType(std::uint32_t moduleType, const std::string& filepath,
                                                        std::int64_t uid, ATUdpFileProgressHandler progressHandler,
                                                        ATUdpFileCompletionHandler completionHandler);
    std::optional<std::string> uploadFileWithModuleType(std::uint32_t moduleType,
                                                        const std::vector<std::string>& pathList, std::int64_t uid,
                                                        ATUdpFileProgressHandler progressHandler,
                                                        ATUdpFileCompletionHandler completionHandler);
    std::optional<std::string> uploadFileWithModuleType(std::uint32_t moduleType,
                                                        const std::vector<std::vector<std::uint8_t>>& dataList,
                                                        const std::vector<std::string>& filenameList, std::int64_t uid,
                                                        ATUdpFileProgressHandler progressHandler,
                                                        ATUdpFileCompletionHandler completionHandler);
    std::optional<std::string> uploadFileWithModuleType(std::uint32_t moduleType, const std::vector<std::uint8_t>& data,
                                                        const std::string& filename, std::int64_t uid,
                                                        ATUdpFileProgressHandler progressHandler,
                                                        ATUdpFileCompletionHandler completionHandler);
    // Under an id the caller chose; an empty id gets a new one.
    std::optional<std::string> uploadFileWithModuleType(std::uint32_t moduleType, const std::string& reqGuid,
                                                        const std::string& filepath, std::int64_t uid,
                                                        ATUdpFileProgressHandler progressHandler,
                                                        ATUdpFileCompletionHandler completionHandler);

    // Stops the upload; none of its callbacks runs afterwards. An empty or unknown id does nothing.
    void cancelUploadFileTaskWithGuid(const std::string& guid);

    // The transfer's reports, from its threads (through IDUdpFileTask).
    void udpFileUploadProgressWithGuid(const std::string& guid, int totalCount, int completedCount, int rate,
                                       int multifileIndex);
    void udpFileUploadFinishWithResult(int result, const std::string& guid, const std::vector<std::string>& urlList);

    // The stored name of an in-memory file: 12 hexadecimal digits, ".", the name's last "."-separated part. Two
    // calls never give the same name, also within one microsecond.
    static std::string createHashName(const std::string& filename);
    // MD5 of the text as 32 lower-case hexadecimal digits.
    static std::string hashWithString(const std::string& text);
    // completed / total (a total of 0 counts as 1), never above 0.99.
    static double progressFraction(int totalCount, int completedCount);

    // Uploads in flight (tests).
    std::size_t pendingCount() const;

private:
    ATUdpFileTaskManager();
    std::string nextGuid();
    void refuse(const ATUdpFileCompletionHandler& completion, const std::string& reason);
    // Configures the transfer for one upload of this module type.
    void configure(std::uint32_t moduleType, UdpFileUpload& upload) const;
    std::string start(std::uint32_t moduleType, std::string guid, std::vector<std::shared_ptr<UdpFileUpload>> uploads,
                      ATUdpFileProgressHandler progressHandler, ATUdpFileCompletionHandler completionHandler);
    std::optional<ATUdpFileTaskItem> lookUp(const std::string& guid) const;
    // Removes the item and ends its mark of outside work; false when it was not there.
    bool remove(const std::string& guid);

    std::atomic<std::int32_t> reqGuid_;
    mutable NSLock lock_;
    std::map<std::string, ATUdpFileTaskItem> mutableUploadTaskKeyedByGuid_;
    // One mark of outside work per item above, added and removed with it under the same lock.
    std::map<std::string, ExternalWork> inFlight_;
    std::atomic<std::uint32_t> projectType_{0};
    std::atomic<std::int32_t> appEnv_{0};
};
