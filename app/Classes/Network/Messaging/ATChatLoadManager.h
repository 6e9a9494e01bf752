// ATChatLoadManager: downloads received voice files one at a time into the signed-in user's voice folder, records
// path and duration in the message row and posts "IDNotificationVoiceDownloadFinish" (main thread) for each file.
//
// Callers queue on the main thread; completions work on a global queue. The lock
// "com.tenvara.message.chatload.lock" guards the queue and the test-and-set of the running flag, and is never held
// while downloading, writing or using the database. A failed download is tried again after 1, 2, 4, 8 and 16 s on the
// current Clock (six attempts in all), then dropped; an address the server says has no file (HTTP 404 or 410) is
// dropped at once, as is a file longer than kMaxVoiceBytes. The file name is the address's last part made safe (letters,
// digits, ".", "-", "_") behind a short digest of the whole address, so two addresses never share a file and no
// name leaves the folder; a failed write leaves the row untouched. resetForSignOut empties the queue.
#pragma once

#include "foundation/NSLock.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct ATMessageItem;

struct ATChatLoadItem {
    std::shared_ptr<ATMessageItem> message; // none for a plain file download (loadVoiceFile)
    std::string fileUrl;
    std::string guid;
    std::int32_t retryCount = 0;
    // A plain file download: where the file goes, and who hears the outcome (once, on the main thread).
    std::string savePath;
    std::function<void(bool success)> completion;
};

class ATChatLoadManager {
public:
    static constexpr std::int32_t kMaxRetries = 5;
    // A voice file longer than this is refused while it downloads (and dropped, not retried).
    static constexpr std::int64_t kMaxVoiceBytes = 16 << 20;
    // Downloads the address (with the app's resumable download by default); the completion gets the bytes or
    // nothing, on any thread.
    using Downloader = std::function<void(const std::string& url, const std::string& savePath,
                                          std::function<void(std::optional<std::vector<std::uint8_t>>)> done)>;
    using DurationReader = std::function<std::int32_t(const std::string& path)>;

    static ATChatLoadManager& shared();

    void loadAudioMessage(const std::shared_ptr<ATMessageItem>& message);
    // Queues a voice file that no stored message tracks (the voice player page's): it waits its turn behind the
    // other voices, is retried like them, and is written to `savePath`; `completion` runs once on the main thread,
    // with true once the file is in place, false when it was dropped (after the last retry, a write that failed,
    // or a sign-out). A request for an address and path already queued adds its completion to that one.
    void loadVoiceFile(const std::string& url, const std::string& savePath, std::function<void(bool)> completion);
    void downloadAudio(const std::shared_ptr<ATChatLoadItem>& item);
    void resetForSignOut();

    // "<8 hex digits of the address's MD5>_<safe last part>".
    static std::string voiceFileNameForURL(const std::string& url);
    void setDownloader(Downloader downloader);
    // The duration of a voice file in whole seconds, at least 1; by default (and after an empty reader) the voice
    // recorder's reader of peer files, which gives 1 for a file it cannot decode.
    void setDurationReader(DurationReader reader);
    std::size_t queuedCount() const;

private:
    ATChatLoadManager() = default;
    // `missing`: the server answered that no file is at the address (HTTP 404 or 410); it is not tried again.
    void completed(const std::shared_ptr<ATChatLoadItem>& item, std::optional<std::vector<std::uint8_t>> data,
                   std::uint64_t generation, bool missing);
    void startNext(std::shared_ptr<ATChatLoadItem> next, double delay);
    // Tells a plain file download's caller how it ended.
    void finishFile(const std::shared_ptr<ATChatLoadItem>& item, bool success);

    mutable NSLock loadLock_{"com.tenvara.message.chatload.lock"};
    std::vector<std::shared_ptr<ATChatLoadItem>> audioList_;
    bool audioLoading_ = false;
    std::atomic<std::uint64_t> generation_{0};
    std::mutex hooksMutex_;
    Downloader downloader_;
    static std::int32_t recordedDuration(const std::string& path);
    DurationReader durationReader_{&recordedDuration};
};
