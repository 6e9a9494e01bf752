// The app's upload manager over the file-transfer kit.
#include "Classes/Network/ATUdpFileTaskManager.h"

#include "Classes/Network/ATHttpSettings.h"
#include "Classes/Network/IDUdpFileTask.h"
#include "foundation/Clock.h"
#include "foundation/Dispatch.h"
#include "foundation/MD5.h"
#include "foundation/Random.h"
#include "foundation/RunLoop.h"
#include "kits/fileupload/ATFileTransfer.h"
#include "kits/fileupload/UdpFileUpload.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

// Runs `fn` on the main thread: at once when already there, else posted to the main queue.
void onMainThread(std::function<void()> fn) {
    // On the main thread the callback has finished when this returns; from another thread it may
    // still be waiting in the queue.
    if (RunLoop::isMainThread())
        fn();
    else
        dispatch_async(dispatch_get_main_queue(), std::move(fn));
}

// Shared by all managers in the process, because createHashName is static; the atomic increment
// gives concurrent callers different numbers.
std::atomic<std::uint64_t> g_hashSequence{0};

} // namespace

std::shared_ptr<ATUdpFileTaskManager> ATUdpFileTaskManager::shared() {
    static std::shared_ptr<ATUdpFileTaskManager> instance = create();
    return instance;
}

// The private constructor is out of reach for std::make_shared, hence the plain new. A shared_ptr
// must own the manager, since start and both report methods depend on weak_from_this; with no such
// owner their weak pointers would be empty and no report would be delivered.
std::shared_ptr<ATUdpFileTaskManager> ATUdpFileTaskManager::create() {
    return std::shared_ptr<ATUdpFileTaskManager>(new ATUdpFileTaskManager());
}

// The counter starts at a random number below 1000000 and nextGuid adds one before use, so a start
// of 41 gives "FILE_GUID_42" first.
ATUdpFileTaskManager::ATUdpFileTaskManager()
    : reqGuid_(static_cast<std::int32_t>(Random::next() % 1000000u)), lock_("com.tenvara.uploadFile.manager.lock") {}

// configure reads both values when an upload starts, so a change affects later uploads only. Until
// this is called both are 0: list A's project type in the test environment.
void ATUdpFileTaskManager::setupWithProjectType(std::uint32_t projectType, std::int32_t appEnv) {
    projectType_ = projectType;
    appEnv_ = appEnv;
}

// The increment is atomic, so simultaneous callers get different ids without taking the lock. The
// longest text is 10 characters of prefix plus 11 for a negative 32-bit number, well inside the
// buffer.
std::string ATUdpFileTaskManager::nextGuid() {
    char text[32];
    std::snprintf(text, sizeof text, "FILE_GUID_%d", ++reqGuid_);
    return text;
}

void ATUdpFileTaskManager::refuse(const ATUdpFileCompletionHandler& completion, const std::string& reason) {
    // On the caller's thread, before the call returns: the caller learns of the refusal where it made the call.
    if (completion)
        completion(kResultRefused, std::nullopt, std::nullopt, reason);
}

std::optional<std::string>
ATUdpFileTaskManager::uploadFileWithModuleType(std::uint32_t moduleType, const std::string& filepath, std::int64_t uid,
                                               ATUdpFileProgressHandler progressHandler,
                                               ATUdpFileCompletionHandler completionHandler) {
    // The empty id makes the overload below generate one; that overload also does the path check.
    return uploadFileWithModuleType(moduleType, std::string(), filepath, uid, std::move(progressHandler),
                                    std::move(completionHandler));
}

std::optional<std::string> ATUdpFileTaskManager::uploadFileWithModuleType(
    std::uint32_t moduleType, const std::string& reqGuid, const std::string& filepath, std::int64_t uid,
    ATUdpFileProgressHandler progressHandler, ATUdpFileCompletionHandler completionHandler) {
    // Checked before nextGuid, so a refusal uses up no number and leaves nothing in the map.
    if (filepath.empty()) {
        refuse(completionHandler, "文件路径不能为空");
        return std::nullopt;
    }
    std::string guid = reqGuid.empty() ? nextGuid() : reqGuid;
    auto upload = std::make_shared<UdpFileUpload>(uid, guid, filepath);
    return start(moduleType, guid, {upload}, std::move(progressHandler), std::move(completionHandler));
}

std::optional<std::string>
ATUdpFileTaskManager::uploadFileWithModuleType(std::uint32_t moduleType, const std::vector<std::string>& pathList,
                                               std::int64_t uid, ATUdpFileProgressHandler progressHandler,
                                               ATUdpFileCompletionHandler completionHandler) {
    if (pathList.empty()) {
        refuse(completionHandler, "文件路径不能为空");
        return std::nullopt;
    }
    // One id covers the whole list: the map holds a single item, the completion runs at most once,
    // and progress tells the files apart by their index.
    std::string guid = nextGuid();
    std::vector<std::shared_ptr<UdpFileUpload>> uploads;
    for (const auto& path : pathList)
        uploads.push_back(std::make_shared<UdpFileUpload>(uid, guid, path));
    return start(moduleType, guid, std::move(uploads), std::move(progressHandler), std::move(completionHandler));
}

std::optional<std::string> ATUdpFileTaskManager::uploadFileWithModuleType(
    std::uint32_t moduleType, const std::vector<std::vector<std::uint8_t>>& dataList,
    const std::vector<std::string>& filenameList, std::int64_t uid, ATUdpFileProgressHandler progressHandler,
    ATUdpFileCompletionHandler completionHandler) {
    if (dataList.empty()) {
        refuse(completionHandler, "无文件数据");
        return std::nullopt;
    }
    // The loop below pairs bytes and names by index, so three buffers with two names would read
    // past the end of filenameList.
    if (dataList.size() != filenameList.size()) {
        refuse(completionHandler, "上传文件个数与文件名称个数不匹配");
        return std::nullopt;
    }
    std::string guid = nextGuid();
    std::vector<std::shared_ptr<UdpFileUpload>> uploads;
    for (size_t i = 0; i < dataList.size(); ++i) {
        // The upload keeps its own copy of the bytes and frees it when the transfer is done with it.
        uploads.push_back(std::make_shared<UdpFileUpload>(uid, createHashName(filenameList[i]), dataList[i].data(),
                                                          dataList[i].size()));
    }
    return start(moduleType, guid, std::move(uploads), std::move(progressHandler), std::move(completionHandler));
}

std::optional<std::string> ATUdpFileTaskManager::uploadFileWithModuleType(
    std::uint32_t moduleType, const std::vector<std::uint8_t>& data, const std::string& filename, std::int64_t uid,
    ATUdpFileProgressHandler progressHandler, ATUdpFileCompletionHandler completionHandler) {
    if (data.empty()) {
        refuse(completionHandler, "无文件数据");
        return std::nullopt;
    }
    if (filename.empty()) {
        refuse(completionHandler, "文件名称不能为空");
        return std::nullopt;
    }
    std::string guid = nextGuid();
    auto upload = std::make_shared<UdpFileUpload>(uid, createHashName(filename), data.data(), data.size());
    return start(moduleType, guid, {upload}, std::move(progressHandler), std::move(completionHandler));
}

// The https flag and the server list are set on the process-wide transfer; only the log domain
// belongs to the single upload. Another module type returns early and leaves the transfer as the
// previous upload configured it.
void ATUdpFileTaskManager::configure(std::uint32_t moduleType, UdpFileUpload& upload) const {
    if (moduleType != kModuleFile && moduleType != kModuleLog)
        return;
    std::string productionList;
    switch (projectType_.load()) {
        case 0:
        case 1:
        case 2:
            productionList = ATHttpSettings::fileServersA();
            break;
        case 3:
            productionList = ATHttpSettings::fileServersB();
            break;
        case 4:
            productionList = ATHttpSettings::fileServersC();
            break;
        // A project type above 4 has no server list, so nothing is changed, not even the log
        // domain.
        default:
            return;
    }
    bool production = appEnv_.load() != 0;
    auto& transfer = ATFileTransfer::Instance();
    transfer.SetUseHttps(production);
    transfer.SetFileServer(production ? productionList : ATHttpSettings::fileServersTest());
    if (moduleType == kModuleLog)
        upload.SetFileDomain(ATHttpSettings::logDomain(production));
}

// The item is registered before the task is handed over. A report can arrive on another thread as
// soon as the transfer has the task, and it would be dropped if lookUp did not find the id yet.
std::string ATUdpFileTaskManager::start(std::uint32_t moduleType, std::string guid,
                                        std::vector<std::shared_ptr<UdpFileUpload>> uploads,
                                        ATUdpFileProgressHandler progressHandler,
                                        ATUdpFileCompletionHandler completionHandler) {
    {
        // This scope ends before the transfer is called, so a report raised during that call can
        // take the lock in lookUp.
        std::lock_guard lock(lock_);
        mutableUploadTaskKeyedByGuid_.insert_or_assign(
            guid, ATUdpFileTaskItem{guid, std::move(completionHandler), std::move(progressHandler)});
        // While an upload is in flight, tests on a manual clock wait for its answer instead of jumping ahead.
        // A caller-chosen id that is still in flight replaces the older upload and keeps its one mark.
        inFlight_.try_emplace(guid);
    }
    // The task gets only a weak pointer, so a task still held by the transfer does not by itself
    // keep the manager alive.
    auto task = std::make_shared<IDUdpFileTask>(guid, weak_from_this());
    for (auto& upload : uploads) {
        configure(moduleType, *upload);
        task->AddUploadFile(upload);
    }
    ATFileTransfer::Instance().AddFileUploadTask(task);
    return guid;
}

void ATUdpFileTaskManager::cancelUploadFileTaskWithGuid(const std::string& guid) {
    if (guid.empty())
        return;
    // The transfer is told first, then the item goes. A report already queued for the main thread
    // finds no item there and calls nothing.
    ATFileTransfer::Instance().CancelSendFile(guid);
    remove(guid);
}

// Returns a copy, so the caller can run the callbacks without the lock and they stay valid if the
// item is removed meanwhile.
std::optional<ATUdpFileTaskItem> ATUdpFileTaskManager::lookUp(const std::string& guid) const {
    std::lock_guard lock(lock_);
    auto it = mutableUploadTaskKeyedByGuid_.find(guid);
    if (it == mutableUploadTaskKeyedByGuid_.end())
        return std::nullopt;
    return it->second;
}

// The erase under the lock settles a race between a cancel and a finish: only one of them gets
// true for the same item.
bool ATUdpFileTaskManager::remove(const std::string& guid) {
    {
        std::lock_guard lock(lock_);
        inFlight_.erase(guid);
        if (mutableUploadTaskKeyedByGuid_.erase(guid) == 0)
            return false;
    }
    return true;
}

void ATUdpFileTaskManager::udpFileUploadProgressWithGuid(const std::string& guid, int totalCount, int completedCount,
                                                         int rate, int multifileIndex) {
    // This early look spares a trip to the main thread when the upload is gone or has no progress
    // callback.
    auto item = lookUp(guid);
    if (!item || !item->progressHandler)
        return;
    double fraction = progressFraction(totalCount, completedCount);
    std::weak_ptr<ATUdpFileTaskManager> weak = weak_from_this();
    // Everything is captured by value, because the caller's references may be gone when the queued
    // block runs. The weak pointer lets the manager be destroyed in between.
    onMainThread([weak, guid, totalCount, completedCount, rate, multifileIndex, fraction] {
        auto self = weak.lock();
        if (!self)
            return;
        auto current = self->lookUp(guid); // a cancel may have landed since the report arrived
        if (current && current->progressHandler)
            current->progressHandler(guid, totalCount, completedCount, rate, fraction, multifileIndex);
    });
}

void ATUdpFileTaskManager::udpFileUploadFinishWithResult(int result, const std::string& guid,
                                                         const std::vector<std::string>& urlList) {
    if (!lookUp(guid))
        return;
    std::weak_ptr<ATUdpFileTaskManager> weak = weak_from_this();
    onMainThread([weak, result, guid, urlList] {
        auto self = weak.lock();
        if (!self)
            return;
        auto current = self->lookUp(guid);
        // The copy in current keeps the callback usable after the removal. If a cancel gets in
        // after the lookup, remove returns false and the completion does not run. Removing first
        // also lets the callback start a new upload under the same id without losing its item.
        if (!current || !self->remove(guid))
            return;
        if (current->completionHandler)
            current->completionHandler(result, guid, urlList, std::nullopt);
    });
}

// "a.tar.gz" is hashed from "a" and keeps "gz", giving twelve digits and ".gz". A name without a
// dot serves as both parts, so "photo" ends in ".photo".
std::string ATUdpFileTaskManager::createHashName(const std::string& filename) {
    std::string firstPart = filename.substr(0, filename.find('.'));
    auto dot = filename.rfind('.');
    std::string lastPart = dot == std::string::npos ? filename : filename.substr(dot + 1);
    char timeText[64];
    // "%f" prints six decimals, so the time enters the hash in microseconds.
    std::snprintf(timeText, sizeof timeText, "%f", Clock::wallTimeNow());
    // The sequence number keeps two names apart when the clock has not moved between them.
    std::string hash = hashWithString(firstPart + timeText + "#" + std::to_string(g_hashSequence.fetch_add(1)));
    return hash.substr(0, 12) + "." + lastPart;
}

std::string ATUdpFileTaskManager::hashWithString(const std::string& text) {
    return md5Hex(text);
}

// 50 of 200 gives 0.25, and 200 of 200 gives 0.99, so a finished upload is known from its
// completion callback, not from the fraction. Treating a total of 0 as 1 avoids dividing by zero:
// 0 of 0 gives 0.
double ATUdpFileTaskManager::progressFraction(int totalCount, int completedCount) {
    double total = totalCount == 0 ? 1.0 : static_cast<double>(totalCount);
    return std::min(0.99, static_cast<double>(completedCount) / total);
}

// Counts ids, not files: a list of five paths adds one. An upload no longer counts once its
// completion callback runs.
std::size_t ATUdpFileTaskManager::pendingCount() const {
    std::lock_guard lock(lock_);
    return mutableUploadTaskKeyedByGuid_.size();
}
