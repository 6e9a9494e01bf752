// Serving the server's log-pull requests.
#include "Classes/Manager/ATLogManager.h"

#include "Classes/Manager/ATLoggerManager.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Network/ATUdpFileTaskManager.h"
#include "foundation/Contract.h"
#include "foundation/Dispatch.h"
#include "foundation/FileLogger.h"
#include "foundation/Log.h"
#include "foundation/NSFileManager.h"
#include "foundation/Random.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The number a name starts with, up to its first "." (0 when there is none).
long long leadingNumber(const std::string& text) {
    // Without a dot, find gives npos and substr keeps the whole text, so one helper serves both
    // file names and the window times: "1700000000.log" and "1700000000" both give 1700000000.
    std::string head = text.substr(0, text.find('.'));
    char* end = nullptr;
    long long value = std::strtoll(head.c_str(), &end, 10);
    // strtoll leaves end at the start when it finds no digits, as in "abc.log", which then counts
    // as time 0. Trailing text is ignored: "12ab.log" gives 12.
    return end == head.c_str() ? 0 : value;
}

// A name that stays inside the log folder.
bool isPlainFileName(const std::string& name) {
    // The name is joined to the folder path and may come from the queue file, so a slash or a dot
    // name would lead out of the log folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

ATLogManager::LogFolder currentLogFolder() {
    ATLogManager::LogFolder folder;
    auto logger = ATLoggerManager::getCurrentFileLogger();
    // The folder then stays empty: no names means no file is chosen, and startLogFileUpload takes
    // an empty directory as every file being absent.
    if (!logger || !logger->logFileManager())
        return folder;
    folder.directory = logger->logFileManager()->logsDirectory();
    folder.names = logger->logFileManager()->sortedLogFileNames();
    return folder;
}

} // namespace

std::shared_ptr<ATLogManager> ATLogManager::sharedLogManager() {
    static std::shared_ptr<ATLogManager> instance = create(currentLogFolder, ATUdpFileTaskManager::shared());
    return instance;
}

std::shared_ptr<ATLogManager> ATLogManager::create(LogFolderSource logFolder,
                                                   std::shared_ptr<ATUdpFileTaskManager> uploader) {
    // The constructor is private, which rules out make_shared. The manager has to be owned by a
    // shared_ptr because the delayed calls and upload callbacks use shared_from_this and
    // weak_from_this.
    return std::shared_ptr<ATLogManager>(new ATLogManager(std::move(logFolder), std::move(uploader)));
}

ATLogManager::ATLogManager(LogFolderSource logFolder, std::shared_ptr<ATUdpFileTaskManager> uploader)
    : logFolder_(std::move(logFolder)), uploader_(std::move(uploader)) {}

std::string ATLogManager::logListArchiverPath() const {
    return Sandbox::documents() + "/LogManagerData";
}

std::vector<ATLogItem> ATLogManager::readQueue() const {
    auto bytes = NSFileManager::defaultManager().contentsAtPath(logListArchiverPath());
    if (!bytes)
        return {};
    auto items = KeyedArchive::unarchiveArray<ATLogItem>(*bytes);
    return items ? std::move(items.value()) : std::vector<ATLogItem>();
}

void ATLogManager::writeQueue(const std::vector<ATLogItem>& items) const {
    // A failed write is only logged and the caller gets no sign of it, so the queue file can lag
    // behind currentLogItem_.
    auto written =
        NSFileManager::defaultManager().writeAtomically(logListArchiverPath(), KeyedArchive::archivedData(items));
    if (!written)
        LOG_ERROR("日志__保存拉取队列失败={}", written.error().message);
}

std::vector<ATLogItem> ATLogManager::queuedLogItems() const {
    return readQueue();
}

void ATLogManager::addLogItem(const ATLogItem& item) {
    auto items = readQueue();
    items.push_back(item);
    writeQueue(items);
}

void ATLogManager::removeLogItem(const ATLogItem& item) {
    // Requests with an empty id would all match each other here; dropFirstLogItem is the way to
    // remove those.
    if (item.pullId.empty())
        return;
    auto items = readQueue();
    std::erase_if(items, [&](const ATLogItem& queued) { return queued.pullId == item.pullId; });
    writeQueue(items);
}

// Moves the request to the end of the queue as well as updating it: with A and B queued, replacing
// by A with its files leaves B, A. The item must be the first queued request, or another one is
// lost.
void ATLogManager::replaceFirstLogItem(const ATLogItem& item) {
    auto items = readQueue();
    if (!items.empty())
        items.erase(items.begin());
    items.push_back(item);
    writeQueue(items);
}

void ATLogManager::dropFirstLogItem() {
    auto items = readQueue();
    if (!items.empty())
        items.erase(items.begin());
    writeQueue(items);
}

void ATLogManager::storeCurrentProgress() {
    if (!currentLogItem_)
        return;
    // In place, by pull id: the current request need not be the first queued one any more.
    auto items = readQueue();
    // Matching by id finds the request at the end, where replaceFirstLogItem put it. Queued
    // duplicates with the same id all take the current progress, and nothing changes when the id
    // is no longer queued.
    for (auto& queued : items) {
        if (queued.pullId == currentLogItem_->pullId)
            queued = *currentLogItem_;
    }
    writeQueue(items);
}

void ATLogManager::didReceivePullLogReq(const ATLogItem& item) {
    QUILLORY_ASSERT_MAIN_THREAD();
    LOG_INFO("日志__收到拉取通知");
    if (item.pullId.empty()) {
        // Without an id the request could never be told apart, reported or removed from the queue.
        LOG_INFO("日志__拉取通知没有pull_id，已忽略");
        return;
    }
    // Queued before serving starts, so a request that arrives while another is being served waits
    // in the file until finishCurrentRequest calls startReadLog again.
    addLogItem(item);
    startReadLog();
}

void ATLogManager::appLaunchFinish() {
    QUILLORY_ASSERT_MAIN_THREAD();
    // Takes up requests left in the queue file by an earlier run. If a pull request has already
    // started serving by then, startReadLog returns at once.
    RunLoop::main().performAfter<ATLogManager>(shared_from_this(), 10.0,
                                               [](ATLogManager& self) { self.startReadLog(); });
}

void ATLogManager::startReadLog() {
    // currentLogItem_ doubles as the busy flag, so one request is served at a time; every path
    // that ends a request has to reset it.
    if (currentLogItem_) {
        LOG_INFO("日志__有文件正在上传中");
        return;
    }
    // A loop, not recursion: requests without files are dropped one after another. Each turn drops one request, so
    // the queue's length at entry bounds the turns; the bound also ends the loop when the queue file cannot be
    // rewritten (a full disk), where the same first request would otherwise come back forever.
    std::size_t turns = readQueue().size();
    for (std::size_t turn = 0; turn < turns; ++turn) {
        LOG_INFO("日志__开始读取或轮询文件");
        auto items = readQueue();
        // removeLogItem can take out several requests with the same id in one turn, so the queue
        // may run empty before the turns are used up.
        if (items.empty())
            return;
        ATLogItem item = items.front();
        if (item.pullId.empty()) {
            dropFirstLogItem();
            continue;
        }
        // Set before the files are looked up because the upload steps work on currentLogItem_, not
        // on the local copy.
        currentLogItem_ = item;
        // A stored list means the files were chosen earlier, perhaps before a restart, and serving
        // goes on with those that remain instead of choosing again.
        if (!item.logFileList.empty()) {
            startLogFileUpload();
            return;
        }
        auto files = readLogFileList(item);
        if (!files.empty()) {
            currentLogItem_->logFileList = files;
            std::string names;
            for (const auto& file : files)
                names += (names.empty() ? "" : ",") + file.filePathName;
            LOG_INFO("日志__找到对应拉取日志={}", names);
            // Stored before the first upload, so a restart resumes with the chosen files.
            replaceFirstLogItem(*currentLogItem_);
            startLogFileUpload();
            return;
        }
        LOG_INFO("日志__没有找到合适的日志文件");
        removeLogItem(item);
        // Without this reset the next call of startReadLog would take the manager as busy.
        currentLogItem_.reset();
    }
}

std::vector<std::string> ATLogManager::chooseLogFileNames(const std::vector<std::string>& names, long long startTime,
                                                          long long endTime) {
    std::vector<std::pair<long long, std::string>> files;
    // Names with equal numbers are ordered by the name itself, since pairs compare their second
    // part on a tie.
    for (const auto& name : names)
        files.emplace_back(leadingNumber(name), name);
    // Oldest first, by the start time each name carries.
    std::sort(files.begin(), files.end());
    std::vector<std::string> chosen;
    for (size_t i = 0; i < files.size(); ++i) {
        long long time = files[i].first;
        // The window includes its start and excludes its end. For files 100, 200 and 300 and the
        // window 150 to 250, 200 lies inside, and 100 is taken too because its successor starts
        // after 150, so it was still being written then. With a start of 200, file 100 is left
        // out, as its successor begins exactly there.
        bool inWindow = startTime <= time && time < endTime;
        bool runningAtStart = time < startTime && i + 1 < files.size() && files[i + 1].first > startTime;
        // A single file has no successor to tell when it ended, so it is taken whenever it began
        // before the window.
        bool onlyFile = time < startTime && files.size() == 1;
        if (inWindow || runningAtStart || onlyFile)
            chosen.push_back(files[i].second);
    }
    return chosen;
}

std::vector<ATLogFileItem> ATLogManager::readLogFileList(const ATLogItem& item) const {
    LogFolder folder = logFolder_ ? logFolder_() : LogFolder{};
    std::vector<ATLogFileItem> files;
    for (const auto& name :
         chooseLogFileNames(folder.names, leadingNumber(item.startTime), leadingNumber(item.endTime))) {
        std::string timeText = name.substr(0, name.find('.'));
        auto file = ATLogFileItem::factoryFileItem(ATLogFileItem::dateWithTimestamp(timeText), name);
        // The factory leaves filePath empty. It is filled for the record only; uploads build the
        // path again from the current folder and filePathName.
        file.filePath = folder.directory + "/" + name;
        files.push_back(std::move(file));
    }
    return files;
}

void ATLogManager::startLogFileUpload() {
    // Asked anew instead of using the stored filePath, since the log folder follows the sandbox
    // and a queued path may be out of date.
    std::string directory = logFolder_ ? logFolder_().directory : std::string();
    auto& files = NSFileManager::defaultManager();
    // Drops leading files that cannot be sent and stops at the first that can: with a, b, c listed
    // and a deleted, a is erased and b is uploaded. When none is left the request is finished.
    while (currentLogItem_ && !currentLogItem_->logFileList.empty()) {
        LOG_INFO("日志__开始上传");
        const auto& file = currentLogItem_->logFileList.front();
        std::string path = directory + "/" + file.filePathName;
        if (isPlainFileName(file.filePathName) && !directory.empty() && files.fileExistsAtPath(path)) {
            // The count belongs to one file. Retries call reqForUploadLogFile directly and do not
            // pass here, so their attempts add up.
            attempts_ = 0;
            reqForUploadLogFile(file);
            return;
        }
        currentLogItem_->logFileList.erase(currentLogItem_->logFileList.begin());
    }
    finishCurrentRequest();
}

void ATLogManager::finishCurrentRequest() {
    // Removal needs the id of the current request, so it comes before the reset.
    if (currentLogItem_)
        removeLogItem(*currentLogItem_);
    currentLogItem_.reset();
    // The next request is taken up on a later turn, so finishing never nests into serving.
    std::weak_ptr<ATLogManager> weak = weak_from_this();
    dispatch_async(dispatch_get_main_queue(), [weak] {
        if (auto self = weak.lock())
            self->startReadLog();
    });
}

void ATLogManager::skipCurrentFile() {
    if (!currentLogItem_ || currentLogItem_->logFileList.empty())
        return;
    // The file being served is the front of the list throughout, so erasing the front ends the
    // current file, whether it was uploaded or given up.
    currentLogItem_->logFileList.erase(currentLogItem_->logFileList.begin());
    // Saved before the next upload starts, so a restart does not send the finished file again.
    storeCurrentProgress();
    startLogFileUpload();
}

void ATLogManager::reqForUploadLogFile(const ATLogFileItem& item) {
    if (!currentLogItem_ || !uploader_)
        return;
    // Counted before sending, so uploadFinished sees the number of tries including the one it is
    // answering.
    ++attempts_;
    std::string directory = logFolder_ ? logFolder_().directory : std::string();
    std::string path = directory + "/" + item.filePathName;
    std::weak_ptr<ATLogManager> weak = weak_from_this();
    // Id and name are copied for the callback: item refers into the current request's list, which
    // may have changed by the time the answer comes. The pair lets uploadFinished recognise a late
    // answer, and the weak pointer keeps a pending upload from holding the manager alive.
    std::string pullId = currentLogItem_->pullId;
    std::string name = item.filePathName;
    std::int64_t uid = ATCurrentAccountSource::currentUid();
    (void)uploader_->uploadFileWithModuleType(
        ATUdpFileTaskManager::kModuleFile, path, uid,
        [](const std::string&, std::int32_t, std::int32_t, std::int32_t, double, std::int32_t) {},
        [weak, pullId, name](std::int64_t result, const std::optional<std::string>&,
                             const std::optional<std::vector<std::string>>& urls, const std::optional<std::string>&) {
            if (auto self = weak.lock())
                self->uploadFinished(pullId, name, result, urls);
        });
}

void ATLogManager::uploadFinished(const std::string& pullId, const std::string& filePathName, std::int64_t result,
                                  const std::optional<std::vector<std::string>>& urls) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!currentLogItem_ || currentLogItem_->pullId != pullId || currentLogItem_->logFileList.empty() ||
        currentLogItem_->logFileList.front().filePathName != filePathName)
        return; // an answer for a file that is no longer being served
    // This reference is valid only until skipCurrentFile erases the front, so the URL is set and
    // reported first.
    auto& file = currentLogItem_->logFileList.front();
    if (result == ATUdpFileTaskManager::kResultSuccess && urls && !urls->empty()) {
        LOG_INFO("日志__上传日志文件成功{}", urls->front());
        file.fileUrl = urls->front();
        reqForLogPush(file);
        // The next failure raises this to 2 and waits 2 s, the one after waits 8 s. Giving up on a
        // file does not reset it, so the waits stay long while uploads keep failing.
        syncRandomTime_ = 1;
        skipCurrentFile();
        return;
    }
    // Ten tries have nine waits between them; on a new manager these are 2, 2 and seven times 8 s,
    // 60 s in all.
    if (attempts_ >= kMaxUploadAttempts) {
        LOG_INFO("日志__上传日志文件失败次数过多，跳过{}", filePathName);
        skipCurrentFile();
        return;
    }
    double delay = getSyncRandomTime();
    RunLoop::main().performAfter<ATLogManager>(shared_from_this(), delay, [pullId, filePathName](ATLogManager& self) {
        // The same check as on an answer, made again because the request or its front file may
        // have changed during the delay.
        if (!self.currentLogItem_ || self.currentLogItem_->pullId != pullId ||
            self.currentLogItem_->logFileList.empty() ||
            self.currentLogItem_->logFileList.front().filePathName != filePathName)
            return;
        self.reqForUploadLogFile(self.currentLogItem_->logFileList.front());
    });
}

nlohmann::json ATLogManager::reqForLogPush(const ATLogFileItem& item) {
    LOG_INFO("日志__上传完日志发送给服务端");
    // The pull id comes from the current request, so the report has to be made before that request
    // is finished; otherwise the id is empty.
    nlohmann::json record = {
        {"file_name", item.filename},
        {"file_url", item.fileUrl},
        {"pull_id", currentLogItem_ ? currentLogItem_->pullId : std::string()},
    };
    if (reportHandler_)
        reportHandler_(record);
    return record;
}

double ATLogManager::getSyncRandomTime() {
    // Raised before it is compared: from 0, calls one and two give 2 s, calls three to nine give 8
    // s, and later ones a random wait that spreads the retries out.
    syncRandomTime_ += 1;
    if (syncRandomTime_ < 3)
        return 2;
    if (syncRandomTime_ < 10)
        return 8;
    return 3 + Random::uniform(20);
}
