// The voice download queue.
#include "Classes/Network/Messaging/ATChatLoadManager.h"

#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Manager/Message/ATVoiceDuration.h"
#include "Classes/Manager/Message/IDMessageUtility.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Network/ATNetwork.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "foundation/Dispatch.h"
#include "foundation/MD5.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "kits/http/HttpTypes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

// Runs a first-in, first-out queue of voice downloads. Both load methods append an item and, when
// nothing is running, hand the front one to downloadAudio, which raises the running flag and
// fetches the bytes. The result goes to completed on a global queue; that writes the file, then
// takes the item off the queue or keeps it for another try, and startNext lowers the flag and
// carries on. The lock covers the queue and the flag, while a generation number ties downloads and
// retry timers to the session that started them.
ATChatLoadManager& ATChatLoadManager::shared() {
    // Allocated once and not deleted, so the blocks that capture `this` on the queues stay valid
    // until the process ends.
    static ATChatLoadManager* manager = new ATChatLoadManager();
    return *manager;
}

std::string ATChatLoadManager::voiceFileNameForURL(const std::string& url) {
    // Cuts the query and fragment off, then takes what follows the last slash. "a/b%20c.amr?x=1"
    // gives "b%20c.amr", which the filter turns into "b20c.amr". With no slash, npos + 1 wraps to
    // 0 and the whole text is used.
    std::string path = url.substr(0, url.find_first_of("?#"));
    std::string last = path.substr(path.find_last_of('/') + 1);
    std::string safe;
    for (unsigned char c : last) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_')
            safe += static_cast<char>(c);
    }
    while (!safe.empty() && safe.front() == '.')
        safe.erase(safe.begin());
    // Keeps the tail, not the head, so that the file extension survives the cut.
    if (safe.size() > 64)
        safe = safe.substr(safe.size() - 64);
    // Reached when nothing usable is left, for example for an address ending in a slash or in
    // "..".
    if (safe.empty())
        safe = "voice";
    // The digest covers the query too, so addresses that differ only there get different names.
    return md5Hex(url).substr(0, 8) + "_" + safe;
}

namespace {

// The server said no file is at the address, or the file is over the voice limit: asking again cannot bring it.
bool isMissingFile(const std::optional<ATNetworkError>& error) {
    // Without an error the answer is false, so a failure of unknown cause is retried.
    return error && ((error->domain == ATHttpStatusErrorDomain && (error->code == 404 || error->code == 410)) ||
                     (error->domain == ATHttpTransportErrorDomain && error->code == kHttpErrorAnswerTooLarge));
}

} // namespace

void ATChatLoadManager::setDownloader(Downloader downloader) {
    std::lock_guard lock(hooksMutex_);
    downloader_ = std::move(downloader);
}

std::int32_t ATChatLoadManager::recordedDuration(const std::string& path) {
    auto seconds = ATVoiceDuration::ofPeerFile(path);
    return seconds ? seconds.value() : 1;
}

void ATChatLoadManager::setDurationReader(DurationReader reader) {
    std::lock_guard lock(hooksMutex_);
    durationReader_ = reader ? std::move(reader) : DurationReader(&recordedDuration);
}

std::size_t ATChatLoadManager::queuedCount() const {
    std::lock_guard lock(loadLock_);
    return audioList_.size();
}

void ATChatLoadManager::loadAudioMessage(const std::shared_ptr<ATMessageItem>& message) {
    if (!message || message->fileurl.empty() || message->guid.empty())
        return;
    std::shared_ptr<ATChatLoadItem> first;
    {
        std::lock_guard lock(loadLock_);
        // A message that is waiting, downloading or between retries is still in the list, so
        // asking again for it adds nothing. Plain file items have an empty guid and cannot match
        // here.
        for (const auto& item : audioList_) {
            if (item->guid == message->guid)
                return;
        }
        auto item = std::make_shared<ATChatLoadItem>();
        item->message = message;
        item->fileUrl = message->fileurl;
        item->guid = message->guid;
        audioList_.push_back(item);
        // Starts the front, not the new item: during a retry wait the flag is down while the
        // waiting item still heads the queue.
        if (!audioLoading_)
            first = audioList_.front();
    }
    if (first)
        downloadAudio(first);
}

void ATChatLoadManager::loadVoiceFile(const std::string& url, const std::string& savePath,
                                      std::function<void(bool)> completion) {
    auto report = [completion](bool success) {
        if (completion)
            dispatch_async(dispatch_get_main_queue(), [completion, success] { completion(success); });
    };
    if (url.empty() || savePath.empty()) {
        report(false);
        return;
    }
    std::shared_ptr<ATChatLoadItem> first;
    {
        std::lock_guard lock(loadLock_);
        for (const auto& item : audioList_) {
            if (!item->message && item->fileUrl == url && item->savePath == savePath) {
                // Wraps the earlier completion and the new one, so a single download answers both
                // callers in the order they asked. This changes the item under the lock, as
                // finishFile reads it there.
                item->completion = [before = item->completion, completion](bool success) {
                    if (before)
                        before(success);
                    if (completion)
                        completion(success);
                };
                return;
            }
        }
        auto item = std::make_shared<ATChatLoadItem>();
        item->fileUrl = url;
        item->savePath = savePath;
        item->completion = std::move(completion);
        audioList_.push_back(item);
        if (!audioLoading_)
            first = audioList_.front();
    }
    if (first)
        downloadAudio(first);
}

// Called with loadLock_ held, which guards the item's completion.
void ATChatLoadManager::finishFile(const std::shared_ptr<ATChatLoadItem>& item, bool success) {
    if (item->message || !item->completion)
        return;
    // Posted rather than called, because the lock is held here and the completion may queue
    // another file.
    dispatch_async(dispatch_get_main_queue(), [completion = item->completion, success] { completion(success); });
}

void ATChatLoadManager::downloadAudio(const std::shared_ptr<ATChatLoadItem>& item) {
    {
        std::lock_guard lock(loadLock_);
        // Two callers can both have seen the flag down; the second one leaves here. Its item stays
        // queued and is reached through startNext.
        if (audioLoading_)
            return;
        audioLoading_ = true;
    }
    std::string savePath = !item->message ? item->savePath
                                          : ATFileManagerHelper::voiceDirectoryPathOfCurrentUser() + "/" +
                                                voiceFileNameForURL(item->fileUrl);
    Downloader downloader;
    {
        std::lock_guard lock(hooksMutex_);
        downloader = downloader_;
    }
    // Taken when the download starts, so that completed can tell an answer from before a sign-out.
    const std::uint64_t generation = generation_.load();
    auto done = [this, item, generation](std::optional<std::vector<std::uint8_t>> data, bool missing) {
        // Moves the file and database work off the thread that delivered the answer, which may be
        // the main one.
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT),
                       [this, item, generation, missing, data = std::move(data)]() mutable {
                           completed(item, std::move(data), generation, missing);
                       });
    };
    if (downloader) {
        // This hook reports bytes or nothing, without a cause, so its failures count as retryable.
        downloader(item->fileUrl, savePath,
                   [done](std::optional<std::vector<std::uint8_t>> data) { done(std::move(data), false); });
        return;
    }
    auto start = [url = item->fileUrl, savePath, done] {
        // The download lands beside the final file; its bytes are then written into place (or dropped).
        std::string part = savePath + ".download";
        ATNetwork::reqForDownloadWithUrl(
            url, part, nullptr,
            [done, part](bool ok, const std::optional<std::vector<std::uint8_t>>& data,
                         const std::optional<ATNetworkError>& error) {
                auto& fm = NSFileManager::defaultManager();
                std::optional<std::vector<std::uint8_t>> bytes;
                // Uses the bytes handed over in memory when there are some, else reads them back
                // from the part file.
                if (ok && data && !data->empty()) {
                    bytes = data;
                } else if (ok) {
                    if (auto file = fm.contentsAtPath(part); file.ok())
                        bytes = std::move(file.value());
                }
                if (fm.fileExistsAtPath(part))
                    (void)fm.removeItemAtPath(part);
                done(bytes, isMissingFile(error));
            },
            kMaxVoiceBytes);
    };
    if (RunLoop::isMainThread())
        start();
    else
        dispatch_async(dispatch_get_main_queue(), start);
}

void ATChatLoadManager::completed(const std::shared_ptr<ATChatLoadItem>& item,
                                  std::optional<std::vector<std::uint8_t>> data, std::uint64_t generation,
                                  bool missing) {
    // Leaves before touching the queue or the flag: the sign-out has reset both, and they may
    // already serve a newer download.
    if (generation != generation_.load())
        return;
    bool fileWritten = false;
    if (data && !item->message) {
        fileWritten = IDMessageUtility::writeFileAtomically(item->savePath, *data);
    } else if (data) {
        std::string path =
            ATFileManagerHelper::voiceDirectoryPathOfCurrentUser() + "/" + voiceFileNameForURL(item->fileUrl);
        if (IDMessageUtility::writeFileAtomically(path, *data)) {
            DurationReader reader;
            {
                std::lock_guard lock(hooksMutex_);
                reader = durationReader_;
            }
            std::int32_t seconds = reader ? std::max(1, reader(path)) : 1;
            // The message object changes and the notification goes out only once the row is
            // updated, so listeners see path and duration already in place.
            if (ATMessageDBHelper::updateAudioMessageFilepath(path, seconds, item->guid)) {
                item->message->setFilepath(path);
                item->message->duration = seconds;
                auto message = item->message;
                dispatch_async(dispatch_get_main_queue(), [message] {
                    NSNotificationCenter::defaultCenter().postNotificationName(IDNotificationVoiceDownloadFinish,
                                                                               NSNotificationObject(message));
                });
            }
        }
    }
    // Once bytes have arrived the item leaves the queue even if writing them failed; only failed
    // downloads are retried.
    if (data) {
        std::shared_ptr<ATChatLoadItem> next;
        {
            std::lock_guard lock(loadLock_);
            std::erase(audioList_, item);
            finishFile(item, fileWritten);
            if (!audioList_.empty())
                next = audioList_.front();
        }
        startNext(next, 0);
        return;
    }
    std::shared_ptr<ATChatLoadItem> next;
    double delay = 0;
    {
        std::lock_guard lock(loadLock_);
        // A retried item stays at the front, so later voices wait behind it. The count goes up
        // first: the first failure makes it 1 and waits 2^0 = 1 s, the fifth makes it 5 and waits
        // 2^4 = 16 s, and the sixth drops the item.
        if (!missing && !audioList_.empty() && audioList_.front() == item && item->retryCount < kMaxRetries) {
            item->retryCount++;
            next = item;
            delay = std::pow(2.0, item->retryCount - 1);
        } else {
            std::erase(audioList_, item);
            finishFile(item, false);
            if (!audioList_.empty())
                next = audioList_.front();
        }
    }
    startNext(next, delay);
}

void ATChatLoadManager::startNext(std::shared_ptr<ATChatLoadItem> next, double delay) {
    {
        // The flag must be down before downloadAudio is called, which would otherwise return at
        // once. With nothing next, the queue rests until another load call.
        std::lock_guard lock(loadLock_);
        audioLoading_ = false;
    }
    if (!next)
        return;
    if (delay <= 0) {
        downloadAudio(next);
        return;
    }
    // A sign-out during the wait changes the number, and the timer then does nothing.
    const std::uint64_t generation = generation_.load();
    dispatch_after(delay, dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [this, next, generation] {
        if (generation == generation_.load())
            downloadAudio(next);
    });
}

void ATChatLoadManager::resetForSignOut() {
    // Raised before the queue is emptied. A running download is not stopped, but its answer now
    // carries an old number and is dropped.
    generation_++;
    std::lock_guard lock(loadLock_);
    for (const auto& item : audioList_)
        finishFile(item, false);
    audioList_.clear();
    // Lowered here because the dropped answer will not reach startNext; left up, it would keep
    // later voices from starting.
    audioLoading_ = false;
}
