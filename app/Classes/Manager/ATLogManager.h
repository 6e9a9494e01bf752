// ATLogManager: serves the server's log-pull requests — queues them in a file that survives restarts, picks the log
// files that cover each request's time window and uploads them one by one through ATUdpFileTaskManager, retrying a
// failed upload with growing delays, then moves on to the next file and the next request.
//
// One process-wide instance (sharedLogManager). Main thread only: requests arrive there, the uploader completes
// there and retries are delayed calls on the main run loop. The queue file ("LogManagerData" in Documents) is read
// and written whole at every change; a missing or unreadable file is an empty queue.
//
// States: idle (no current request) --startReadLog--> serving (current request set) --last file done, or no file
// found--> idle, and the next queued request is taken up. A request without a pull id is dropped; an upload is tried
// at most kMaxUploadAttempts times before its file is skipped.
#pragma once

#include "Classes/Manager/ATLogItem.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ATUdpFileTaskManager;

class ATLogManager : public std::enable_shared_from_this<ATLogManager> {
public:
    static constexpr int kMaxUploadAttempts = 10;

    // Where the log files are: their folder and their names.
    struct LogFolder {
        std::string directory;
        std::vector<std::string> names;
    };
    using LogFolderSource = std::function<LogFolder()>;
    // Receives the report record {"file_name", "file_url", "pull_id"} built after each successful upload.
    using ReportHandler = std::function<void(const nlohmann::json& record)>;

    static std::shared_ptr<ATLogManager> sharedLogManager();
    // A manager over other log files and another uploader (tests).
    static std::shared_ptr<ATLogManager> create(LogFolderSource logFolder,
                                                std::shared_ptr<ATUdpFileTaskManager> uploader);

    // The entry point for a pull request of the packet parser.
    void didReceivePullLogReq(const ATLogItem& item);
    // Serves the first queued request unless one is being served.
    void startReadLog();
    // Runs startReadLog 10 s later.
    void appLaunchFinish();

    // Queue changes; each reads the queue file, changes it and writes it back.
    void addLogItem(const ATLogItem& item);
    // Drops every queued request with the item's pull id (none for an empty id).
    void removeLogItem(const ATLogItem& item);
    // Drops the first queued request and appends the item.
    void replaceFirstLogItem(const ATLogItem& item);
    std::vector<ATLogItem> queuedLogItems() const;

    // The files of the log folder that cover the request's window, oldest first.
    std::vector<ATLogFileItem> readLogFileList(const ATLogItem& item) const;
    // The same rule over file names: a file's time is the number its name starts with; S and E are the window.
    static std::vector<std::string> chooseLogFileNames(const std::vector<std::string>& names, long long startTime,
                                                       long long endTime);

    // The report record of an uploaded file (and hands it to the report handler).
    nlohmann::json reqForLogPush(const ATLogFileItem& item);
    // The next retry delay in seconds: 2 s for the first two retries, 8 s for the next seven, then 3 to 22 s.
    double getSyncRandomTime();

    void setReportHandler(ReportHandler handler) { reportHandler_ = std::move(handler); }
    const std::optional<ATLogItem>& currentLogItem() const { return currentLogItem_; }
    std::string logListArchiverPath() const;

private:
    ATLogManager(LogFolderSource logFolder, std::shared_ptr<ATUdpFileTaskManager> uploader);
    std::vector<ATLogItem> readQueue() const;
    void writeQueue(const std::vector<ATLogItem>& items) const;
    void dropFirstLogItem();
    void storeCurrentProgress();
    void startLogFileUpload();
    void reqForUploadLogFile(const ATLogFileItem& item);
    void uploadFinished(const std::string& pullId, const std::string& filePathName, std::int64_t result,
                        const std::optional<std::vector<std::string>>& urls);
    void finishCurrentRequest();
    void skipCurrentFile();

    LogFolderSource logFolder_;
    std::shared_ptr<ATUdpFileTaskManager> uploader_;
    ReportHandler reportHandler_;
    double syncRandomTime_{0};
    int attempts_{0};
    std::optional<ATLogItem> currentLogItem_;
};
