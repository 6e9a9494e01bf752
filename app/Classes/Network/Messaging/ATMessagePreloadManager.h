// ATMessagePreloadManager: the sync after every IM connect. A run first confirms the arrival acknowledgements the
// server has not confirmed ("msg.member.msg.arriveBatch"), then pulls "msg.member.msg.sync" pages from the stored
// sync point, stores each page, counts the new unread messages per conversation and notice group, rebuilds those
// chat-list rows at the end, posts "ATMessageCenterSyncChatlistDataFinishNoti" and sets the packet parser live. A
// failed request ends the run and starts a new one after a delay that grows with the failures.
//
// Threads: a run starts, requests its first page and hears every answer on the main thread; pages are handled one
// after another on the high-priority global queue. Flags and counters are atomic values.
//
// A run belongs to the account that was signed in when it started: each page is written in one transaction (the
// deletion of re-pulled copies and the inserts together) and only while that account is still signed in and its
// database still the open one, so nothing of a run that failed or met a sign-out reaches the next user's database.
// The unread baseline and the tallies (the chat-list rows' accumulators, the messages for the end's notification) of
// a sync that has not finished yet are carried over to its retries, so the messages and rows of pages a failed run
// stored still count and still get their chat-list rows at the end. The tally is also stored, row by row in
// "SyncTallyTable" of the member's database, in the transaction of the page it counts, so an app killed mid-sync
// brings it back at its next sync; the rows go in the transaction that writes the chat-list rows and at sign-out, and
// rows that cannot be read as one tally of the member are dropped for a new one. Items are deduplicated within a page and across
// the pages of a run (a page the server repeats adds nothing twice). The stored sync point moves to the newest version
// of every page stored, so a run that breaks off (or an app killed mid-sync) starts again where it got to; a chat item without "promsgid" cannot be kept
// apart from others and is not stored. A server that never says "end": pages that bring nothing new are requested
// with a growing delay, and after kMaxIdlePages of them in a row, or kMaxPagesPerRun pages in all, the run ends as
// if the last page had said "end".
#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

struct ATMessageItem;
struct ATNoticeMessageItem;
struct ATContactItem;
struct ATChatListItem;

struct ATPreloadChatlistItem {
    std::uint64_t categoryType = 0; // 0 conversation, 1 notice group
    std::int64_t groupId = 0;
    std::int32_t insertUnReadCount = 0;
    std::shared_ptr<ATMessageItem> lastChatMessage;
    std::shared_ptr<ATNoticeMessageItem> lastNoticeMessage;
};

class ATMessagePreloadManager {
public:
    static constexpr int kMaxIdlePages = 5;
    static constexpr int kMaxPagesPerRun = 20000;

    static ATMessagePreloadManager& shared();

    // Main thread.
    void syncChatlist();
    void resetSyncChatlistStatus();
    void startPreloading();
    void syncMessageListWithMaxVersionId(std::int64_t maxVersion, const std::string& repull);
    // The work queue.
    void parserPerloadingData(const nlohmann::json& data);
    void retryRequestSysn();
    double getSyncRandomTime();
    std::shared_ptr<ATChatListItem> backChatlistWithLastChatMessage(const ATMessageItem& message,
                                                                    std::int32_t unReadCountAdd);
    std::shared_ptr<ATChatListItem> backChatlistWithLastNoticeMessage(const ATNoticeMessageItem& notice,
                                                                      std::int64_t unReadCountAdd);

    // Sign-out: the run in flight writes nothing more and schedules nothing; the carried baseline and the stored tally
    // are dropped.
    void cancelForSignOut();
    // Tests: forgets every run, as a new process starts, and keeps what is stored (a relaunch in the same sandbox).
    void resetForRelaunch();

    bool isSyncChatlist() const { return isSyncChatlist_.load(); }
    std::int32_t syncRandomTime() const { return syncRandomTime_.load(); }
    // "kSyncMessageTimeKey_<uid>".
    static std::string syncPointKey(std::int64_t uid);
    // The random source of the longest delays (tests fix it).
    void setRandomSource(std::function<std::uint32_t()> random);

    struct Run;
    struct Tally;
    struct PageTally;

private:
    ATMessagePreloadManager() = default;
    bool isCurrent(const Run& run) const;
    void requestPage(const std::shared_ptr<Run>& run, std::int64_t maxVersion, const std::string& repull);
    // One page of a run, phase by phase (handlePage runs them in this order).
    struct Page {
        std::int64_t clear = 0;
        std::int64_t end = 0;
        std::string repull;
        std::vector<std::shared_ptr<ATMessageItem>> records;       // by guid, the last copy of the page kept
        std::vector<std::shared_ptr<ATNoticeMessageItem>> notices; // by message id, likewise
        std::vector<std::shared_ptr<ATContactItem>> contacts;      // the peers of the member's chats, as sent
    };
    void handlePage(const std::shared_ptr<Run>& run, const nlohmann::json& data);
    static Page readPage(const nlohmann::json& data);
    static std::vector<std::shared_ptr<ATContactItem>> readContacts(const nlohmann::json& data);
    // The page's contacts (never the member itself) and their names on the chat rows that exist; inside the page's
    // transaction.
    static bool storeContacts(const Page& page, std::int64_t ownUid);
    // False when the page could not be stored for the run's account; `tallied` gets what the page adds to the tally,
    // stored in the same transaction.
    bool storePage(const std::shared_ptr<Run>& run, const Page& page, PageTally& tallied);
    std::unordered_set<std::string> countableMessages(const Run& run, const Page& page,
                                                      const std::unordered_set<std::string>& preexisting);
    static PageTally tallyPage(const Run& run, const Page& page, const std::unordered_set<std::string>& countable);
    static bool storeTally(const Run& run, const PageTally& tallied);
    // The baseline and tally a killed app left in the member's database; false (run unchanged) when there is none.
    static bool restoreTally(Run& run);
    // Adds a stored page's new items to the tally; true when there were any.
    static bool accumulatePage(Run& run, const PageTally& tallied);
    void scheduleAfterPage(const std::shared_ptr<Run>& run, const Page& page, bool fresh);
    void advanceSyncPoint(const Run& run, const std::vector<std::shared_ptr<ATMessageItem>>& records,
                          const std::vector<std::shared_ptr<ATNoticeMessageItem>>& notices);
    void finishRun(const std::shared_ptr<Run>& run);
    void failRun(const std::shared_ptr<Run>& run);
    void acknowledgeThenSync(const std::shared_ptr<Run>& run);
    void forgetRuns();

    std::atomic<std::int32_t> syncRandomTime_{0};
    std::atomic<bool> isSyncChatlist_{false};
    std::atomic<bool> isParserSyncData_{false};
    std::atomic<bool> isShouldReSyncChatlist_{false};
    std::atomic<std::uint64_t> runId_{0};
    mutable std::mutex mutex_;
    std::shared_ptr<Run> run_;
    struct Baseline {
        std::int64_t uid = 0;
        std::int64_t chat = 0;
        std::int64_t notice = 0;
        std::shared_ptr<Tally> tally;
    };
    std::optional<Baseline> baseline_;
    std::unordered_set<std::string> uncounted_; // stored by sync pages, not yet counted in a finished run
    std::int64_t uncountedUid_ = 0;
    std::function<std::uint32_t()> random_;
};
