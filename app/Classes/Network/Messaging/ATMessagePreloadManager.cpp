// The post-connect sync: acknowledgements, pages, chat-list rows, the end of a run and its retries.
#include "Classes/Network/Messaging/ATMessagePreloadManager.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Manager/Database/ATNoticeMessageDBHelper.h"
#include "Classes/Manager/Database/ATReadRecordDBHelper.h"
#include "Classes/Manager/Message/IDMessageUtility.h"
#include "Classes/Model/ATChatListItem.h"
#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Model/ATMessageReadRecordItem.h"
#include "Classes/Model/ATNoticeMessageItem.h"
#include "Classes/Model/ATSyncTallyItem.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "Classes/Network/Messaging/ATMessageParserManager.h"
#include "Classes/Network/Messaging/ATMessagingNetwork.h"
#include "foundation/Log.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/Random.h"
#include "uikit/controllers/UIApplication.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_set>

// What the pages of an unfinished sync have brought so far: the accumulators of the chat-list rows, the messages
// for the end's notification and what was counted. A run that breaks off hands it to its retry with the baseline;
// its rows in "SyncTallyTable" bring it back after a restart. Only the work queue changes it, after the page's
// transaction has stored the same items.
struct ATMessagePreloadManager::Tally {
    // Guards chatLastMsgList alone, as noticeLock guards noticeLastMsgList. The sets, the message
    // list and nextSeq have no lock, so they depend on being used by one page at a time.
    std::mutex chatLock;
    std::mutex noticeLock;
    std::vector<std::shared_ptr<ATPreloadChatlistItem>> chatLastMsgList;
    std::vector<std::shared_ptr<ATPreloadChatlistItem>> noticeLastMsgList;
    // Chat messages only, in page order. finishRun moves them out into the finish notification,
    // after the rows are written.
    std::vector<std::shared_ptr<ATMessageItem>> syncAllChatMessages;
    // A guid stays here even when its message no longer exists locally, so a page that repeats it
    // neither counts it again nor counts as progress.
    std::unordered_set<std::string> seenGuids;
    std::unordered_set<std::int64_t> seenNotices;
    // storeTally only reads this, and accumulatePage moves it on after the commit, so a page that
    // was rolled back is numbered the same way on its next try.
    std::int64_t nextSeq = 0; // page order of the next item
};

// The items of one page that the tally has not seen, each with whether it counts as unread.
struct ATMessagePreloadManager::PageTally {
    // The flag is settled once in tallyPage, and then both storeTally and accumulatePage use it,
    // so the stored rows and the tally in memory cannot disagree.
    std::vector<std::pair<std::shared_ptr<ATMessageItem>, bool>> messages;
    std::vector<std::pair<std::shared_ptr<ATNoticeMessageItem>, bool>> notices;
};

// One attempt at the sync. Callbacks and queued blocks hold it by shared pointer and ask isCurrent
// before they act, so an attempt that was replaced can finish its pending work without effect.
struct ATMessagePreloadManager::Run {
    std::uint64_t id = 0;
    // Weak, so a pending request does not keep the account alive. Once the account is gone,
    // isCurrent answers false.
    std::weak_ptr<ATAccount> account;
    std::int64_t uid = 0;
    // The database open when the run began. Transactions go through this handle, and isCurrent
    // compares it with the one in use now, so pages cannot land in another member's database.
    std::shared_ptr<orm::Database> db;
    // Highest local chat message id before the first page of the sync. Only a message with a
    // greater id can add to an unread count: with 100 here, 101 may count and 100 may not.
    std::int64_t baseChat = 0;
    std::int64_t baseNotice = 0;
    std::shared_ptr<Tally> tally = std::make_shared<Tally>();
    int pages = 0;
    // Consecutive pages without a new item. It serves both as the limit that ends the run and as
    // the length of the pause before the next request.
    int idlePages = 0;
};

namespace {

// Builds the comma-separated key list that the database helpers take: {"a", "b"} gives "a,b" and
// an empty list gives "". Parts are neither quoted nor escaped.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty())
            out += ",";
        out += p;
    }
    return out;
}

// Keeps what only this device knows of a message the server sends again; notes which were stored already.
void keepLocalFields(const std::vector<std::shared_ptr<ATMessageItem>>& records, const std::string& guids,
                     std::unordered_set<std::string>& preexisting) {
    auto stored = ATMessageDBHelper::selectLocalMessagesWithGuids(guids);
    // Every guid found counts as stored already, even if its copy lies in another chat. The
    // stricter test on guid and chat below decides only whose local fields are taken over.
    for (const auto& s : stored)
        preexisting.insert(s->guid);
    for (const auto& m : records) {
        for (const auto& s : stored) {
            if (s->guid != m->guid || s->chatId != m->chatId)
                continue;
            // For a voice message from someone else the read mark survives as well as the file
            // path. The member's own voice messages keep the mark that came from the server.
            if (m->msgType == ATMessageItem::kTypeVoice) {
                m->setFilepath(s->filepath());
                if (!m->isMyMsg)
                    m->isRead = s->isRead;
            } else if (m->msgType == ATMessageItem::kTypeImage || m->msgType == ATMessageItem::kTypeFile ||
                       m->msgType == ATMessageItem::kTypeVideo) {
                m->setFilepath(s->filepath());
                m->filename = s->filename;
            }
            break;
        }
    }
}

// Adds `item` to the run's accumulator of its chat-list row (category and group), made on first use: the item
// becomes the row's last one (`last`), and an unread one adds to its count.
template <class Item>
void accumulateLast(std::mutex& lock, std::vector<std::shared_ptr<ATPreloadChatlistItem>>& rows, std::uint64_t category,
                    std::int64_t groupId, std::shared_ptr<Item> ATPreloadChatlistItem::*last,
                    const std::shared_ptr<Item>& item, bool unread) {
    // The latest call wins, with no comparison of ids or times, so callers must add items in page
    // order. Ids 5, 7, 6 added for one group leave 6 as the row's last item.
    std::lock_guard guard(lock);
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&](const auto& a) { return a->categoryType == category && a->groupId == groupId; });
    std::shared_ptr<ATPreloadChatlistItem> row;
    if (it == rows.end()) {
        row = std::make_shared<ATPreloadChatlistItem>();
        row->categoryType = category;
        row->groupId = groupId;
        rows.push_back(row);
    } else {
        row = *it;
    }
    (*row).*last = item;
    if (unread)
        row->insertUnReadCount++;
}

using orm::Column;
using orm::Query;

// The stored rows of a tally, read back for the member `uid`; nothing when there are none or they cannot be read as
// one tally (no header, another member's header, an unknown kind or an id that is not a number).
struct StoredTally {
    ATSyncTallyItem header;
    std::vector<std::shared_ptr<ATSyncTallyItem>> messages;
    std::vector<std::shared_ptr<ATSyncTallyItem>> notices;
    // Runs parallel to messages, as noticeIds does to notices. The keys are split off so the items
    // can be fetched in bulk.
    std::vector<std::string> guids;
    std::vector<std::string> noticeIds;
    std::int64_t nextSeq = 0;
};

std::optional<StoredTally> readStoredTally(std::int64_t uid) {
    auto table = ATDatabaseManager::userTableOfSyncTally();
    if (!table)
        return std::nullopt;
    // The order matters: restoreTally replays the rows as they come, and the last one replayed for
    // a chat becomes that chat's last message.
    auto rows = table->select(Query().orderBy({Column("seq").asc()}));
    if (!rows.ok() || rows.value().empty())
        return std::nullopt;
    StoredTally stored;
    bool header = false;
    for (const auto& row : rows.value()) {
        // One past the highest number in use: rows numbered up to 4 give 5, so pages after a
        // restart continue the order and do not reuse numbers.
        stored.nextSeq = std::max(stored.nextSeq, row->seq + 1);
        if (row->kind == ATSyncTallyItem::kKindHeader && row->rowKey == "header") {
            header = true;
            stored.header = *row;
        } else if (row->kind == ATSyncTallyItem::kKindMessage && !row->itemKey.empty()) {
            stored.messages.push_back(row);
            stored.guids.push_back(row->itemKey);
        } else if (row->kind == ATSyncTallyItem::kKindNotice) {
            std::int64_t id = 0;
            const char* end = row->itemKey.data() + row->itemKey.size();
            // The whole key must be a number. For "12a" the parse stops at the "a", so the tally
            // is refused as a whole and is not restored in part.
            auto [at, ec] = std::from_chars(row->itemKey.data(), end, id);
            if (ec != std::errc() || at != end || row->itemKey.empty())
                return std::nullopt;
            stored.notices.push_back(row);
            stored.noticeIds.push_back(row->itemKey);
        } else {
            return std::nullopt;
        }
    }
    // Without a header there is no baseline to judge later messages by, and a header with another
    // uid belongs to a different member's sync.
    if (!header || stored.header.uid != uid)
        return std::nullopt;
    return stored;
}

// The stored copies of the tally's items, read in slices so no query binds too many values.
template <class Item, class Select>
std::map<std::string, std::shared_ptr<Item>> selectBySlices(const std::vector<std::string>& keys, Select select,
                                                            std::string (*keyOf)(const Item&)) {
    constexpr std::size_t kSlice = 500;
    std::map<std::string, std::shared_ptr<Item>> found;
    // 1200 keys make three queries, of 500, 500 and 200. Keys with no stored item are simply
    // missing from the map, which callers must check for.
    for (std::size_t at = 0; at < keys.size(); at += kSlice) {
        std::vector<std::string> slice(keys.begin() + static_cast<std::ptrdiff_t>(at),
                                       keys.begin() + static_cast<std::ptrdiff_t>(std::min(keys.size(), at + kSlice)));
        for (const auto& item : select(joined(slice)))
            found[keyOf(*item)] = item;
    }
    return found;
}

std::string guidOf(const ATMessageItem& m) {
    return m.guid;
}

// Must give the same text as a tally row's itemKey, because restoreTally looks notices up by that
// key.
std::string noticeIdOf(const ATNoticeMessageItem& n) {
    return std::to_string(n.messageId);
}

// Best effort: a missing table or a failed delete is ignored here. finishRun does not use this,
// because there the delete has to succeed together with the row writes.
void clearStoredTally() {
    if (auto table = ATDatabaseManager::userTableOfSyncTally())
        (void)table->deleteAll();
}

} // namespace

// Created on first use and never destroyed, so the callbacks and delayed blocks that capture
// `this` stay valid until the process ends.
ATMessagePreloadManager& ATMessagePreloadManager::shared() {
    static ATMessagePreloadManager* manager = new ATMessagePreloadManager();
    return *manager;
}

// One point per member: uid 42 uses "kSyncMessageTimeKey_42". The key exists while a sync is
// unfinished, and finishRun removes it.
std::string ATMessagePreloadManager::syncPointKey(std::int64_t uid) {
    return "kSyncMessageTimeKey_" + std::to_string(uid);
}

// An empty function brings back the default, because getSyncRandomTime falls back to
// Random::next() when nothing is set.
void ATMessagePreloadManager::setRandomSource(std::function<std::uint32_t()> random) {
    std::lock_guard lock(mutex_);
    random_ = std::move(random);
}

// Gives the wait before a retry from the number of failures: 1 for counts 0 to 2, 2 for counts 3
// to 9, then a random value from 3 to 10. A random 13 has the low bits 5, which makes 8.
double ATMessagePreloadManager::getSyncRandomTime() {
    std::int32_t c = syncRandomTime_.load();
    if (c < 3)
        return 1;
    if (c < 10)
        return 2;
    std::function<std::uint32_t()> random;
    {
        // Only the copy is made under the lock. The function itself runs outside it, so it may use
        // the manager without blocking on mutex_.
        std::lock_guard lock(mutex_);
        random = random_;
    }
    std::uint32_t r = random ? random() : Random::next();
    return 3 + static_cast<double>(r & 7u);
}

// A run may act only while its id is the latest, its account is still the signed-in one and its
// database is still the open one. The last two can change without a new id, so all three are
// tested.
bool ATMessagePreloadManager::isCurrent(const Run& run) const {
    if (run.id != runId_.load())
        return false;
    auto account = run.account.lock();
    return account && account == ATCurrentAccountSource::currentAccount() &&
           ATDatabaseManager::userDatabaseForTransactionUse() == run.db;
}

void ATMessagePreloadManager::syncChatlist() {
    // One sync at a time. A call made after the first page arrived is remembered and starts
    // another run when this one ends; a call made before that is dropped, since the running sync
    // has yet to handle a page.
    if (isSyncChatlist_.load()) {
        if (isParserSyncData_.load())
            isShouldReSyncChatlist_ = true;
        return;
    }
    auto account = ATCurrentAccountSource::currentAccount();
    auto db = ATDatabaseManager::userDatabaseForTransactionUse();
    // Leaves before a flag is set, so a call without a member or an open database changes nothing
    // and a later call can still start.
    if (!account || account->uid <= 0 || !db)
        return;
    isSyncChatlist_ = true;
    isParserSyncData_ = false;
    auto run = std::make_shared<Run>();
    // Taking a new id makes every earlier run stale at once, along with its pending callbacks and
    // any retry still waiting.
    run->id = ++runId_;
    run->account = account;
    run->uid = account->uid;
    run->db = db;
    {
        // The run must be in run_ before the acknowledgement step, because startPreloading takes
        // it from there and not from an argument.
        std::lock_guard lock(mutex_);
        run_ = run;
    }
    acknowledgeThenSync(run);
}

// Sends the pending receive records in one batch before asking for pages. A failed batch stops the
// run and leads to a retry, so the first page is requested only after the acknowledgement went
// through or there was nothing to send.
void ATMessagePreloadManager::acknowledgeThenSync(const std::shared_ptr<Run>& run) {
    auto records = ATReadRecordDBHelper::selectAllFailReceiveMessages();
    if (records.empty()) {
        startPreloading();
        return;
    }
    nlohmann::json msgs = nlohmann::json::array();
    for (const auto& r : records) {
        msgs.push_back({{"max_msgid", std::to_string(r->messageId)},
                        {"code", std::to_string(r->messageCode)},
                        {"srcid", std::to_string(r->contactId)}});
    }
    ATMessagingNetwork::network()->reqWithInterface(
        "msg.member.msg.arriveBatch", {{"msgs", msgs.dump()}},
        [this, run](unsigned status, std::int32_t, const std::optional<std::string>&,
                    const std::optional<nlohmann::json>& data) {
            if (!isCurrent(*run))
                return failRun(run);
            if (status != ATUdpNetwork::kStatusSuccess)
                return failRun(run);
            // Only records that the reply names and that can be read are marked as received. A
            // successful reply without a list marks none, and the sync still goes on.
            ATReadRecordDBHelper::Records confirmed;
            if (data && data->is_array()) {
                for (const auto& item : *data) {
                    auto record = std::make_shared<ATMessageReadRecordItem>();
                    if (item.is_object() && ATMessageReadRecordItem::keyTable().read(item, *record))
                        confirmed.push_back(record);
                }
            }
            if (!confirmed.empty())
                (void)ATReadRecordDBHelper::updateReceiveMessageSuccess(confirmed);
            startPreloading();
        });
}

// Settles what the run counts against and where it begins, then asks for the first page. The
// baseline comes from memory after a failed run, from the stored tally after a restart, or else
// from the highest local ids.
void ATMessagePreloadManager::startPreloading() {
    std::shared_ptr<Run> run;
    {
        std::lock_guard lock(mutex_);
        run = run_;
    }
    // A missing run is passed on as null, which failRun treats as a failure of the present state
    // and answers with a retry.
    if (!run || !isCurrent(*run))
        return failRun(run);
    auto& defaults = NSUserDefaults::standardUserDefaults();
    std::string key = syncPointKey(run->uid);
    std::int64_t point = 0;
    auto stored = defaults.stringForKey(key);
    if (stored)
        point = ATMessageParserManager::integerValue(nlohmann::json(*stored));
    bool carried = false;
    {
        // The baseline and the tallies of an unfinished sync (its point still stored) are kept for its retries.
        std::lock_guard lock(mutex_);
        // A stored point marks a sync that has not finished. Without it the baseline in memory is
        // not reused, nor is one that belongs to another member.
        if (stored && baseline_ && baseline_->uid == run->uid) {
            run->baseChat = baseline_->chat;
            run->baseNotice = baseline_->notice;
            run->tally = baseline_->tally;
            carried = true;
        }
    }
    if (!carried) {
        // After a restart the tally comes back from the member's database; otherwise a sync starts a new one.
        if (!restoreTally(*run)) {
            // Leftover rows, such as another member's or unreadable ones, must go before the first
            // page adds its own, or they would mix with the new tally and spoil a later restore.
            clearStoredTally();
            // Has to be read before a page of this sync is stored. Afterwards the highest id would
            // include the new messages, and none of them would count as unread.
            run->baseChat = ATMessageDBHelper::selectLocalMaxMessageId();
            run->baseNotice = ATNoticeMessageDBHelper::selectLocalMaxMessageId();
        }
        std::lock_guard lock(mutex_);
        // Shares the tally by pointer, so what later pages add is there for the retry without
        // being copied back.
        baseline_ = Baseline{run->uid, run->baseChat, run->baseNotice, run->tally};
    }
    // With no point yet, the sync starts after the newest version held locally: 120 for messages
    // and 95 for notices give 120. It is saved right away, which also marks the sync as unfinished
    // for the retries.
    if (point == 0) {
        point = std::max(ATMessageDBHelper::selectLocalMaxVersion(), ATNoticeMessageDBHelper::selectLocalMaxVersion());
        defaults.setString(std::to_string(point), key);
        (void)defaults.synchronize();
    }
    requestPage(run, point, "");
}

// Requests a page for the run in progress from a version the caller chooses. Without a run it does
// nothing, and it does not start one.
void ATMessagePreloadManager::syncMessageListWithMaxVersionId(std::int64_t maxVersion, const std::string& repull) {
    std::shared_ptr<Run> run;
    {
        std::lock_guard lock(mutex_);
        run = run_;
    }
    if (run)
        requestPage(run, maxVersion, repull);
}

void ATMessagePreloadManager::requestPage(const std::shared_ptr<Run>& run, std::int64_t maxVersion,
                                          const std::string& repull) {
    if (ATCurrentAccountSource::currentUid() <= 0 || !isCurrent(*run)) {
        // The id is still the latest, but the account or database changed. The flags are cleared
        // so that a later syncChatlist is not turned away. With a newer id they belong to the
        // newer run and must be left alone.
        if (run->id == runId_.load()) {
            isSyncChatlist_ = false;
            isParserSyncData_ = false;
            isShouldReSyncChatlist_ = false;
        }
        return;
    }
    nlohmann::json params = {{"max_ver", std::to_string(maxVersion)}, {"code", "2,5"}};
    // Hands back the value the previous page supplied. The first request of a run has none and
    // leaves the key out.
    if (!repull.empty())
        params["repull"] = repull;
    ATMessagingNetwork::network()->reqWithInterface(
        "msg.member.msg.sync", params,
        [this, run](unsigned status, std::int32_t, const std::optional<std::string>&,
                    const std::optional<nlohmann::json>& data) {
            if (status != ATUdpNetwork::kStatusSuccess || !isCurrent(*run))
                return failRun(run);
            // A successful reply that is not an object is handled as an empty page: nothing to
            // store and no end mark, so it counts as an idle page.
            nlohmann::json page = data && data->is_object() ? *data : nlohmann::json::object();
            // Storing a page means database work, so it moves off the thread of the network
            // callback. The block keeps its own copy of the page.
            dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_HIGH),
                           [this, run, page] { handlePage(run, page); });
        });
}

// Feeds a page to the current run directly, on the caller's thread, and passes through the same
// steps as a page from the network.
void ATMessagePreloadManager::parserPerloadingData(const nlohmann::json& data) {
    std::shared_ptr<Run> run;
    {
        std::lock_guard lock(mutex_);
        run = run_;
    }
    if (run)
        handlePage(run, data.is_object() ? data : nlohmann::json::object());
}

// Pages come in version order: once a page is stored, a run that breaks off (a failed request, a killed app) starts
// again after its newest version instead of from the point the first run began at.
void ATMessagePreloadManager::advanceSyncPoint(const Run& run,
                                               const std::vector<std::shared_ptr<ATMessageItem>>& records,
                                               const std::vector<std::shared_ptr<ATNoticeMessageItem>>& notices) {
    std::int64_t newest = 0;
    for (const auto& m : records)
        newest = std::max(newest, m->versionId);
    for (const auto& n : notices)
        newest = std::max(newest, n->versionId);
    auto& defaults = NSUserDefaults::standardUserDefaults();
    const std::string key = syncPointKey(run.uid);
    std::int64_t point = 0;
    if (auto stored = defaults.stringForKey(key))
        point = ATMessageParserManager::integerValue(nlohmann::json(*stored));
    // The point only moves forward: at 120, a page with versions 118 and 125 moves it to 125, and
    // a page that ends at 110 leaves it. A run that is no longer current must not write the key
    // either.
    if (newest <= point || !isCurrent(run))
        return;
    defaults.setString(std::to_string(newest), key);
    (void)defaults.synchronize();
}

// The phases of one page: read it, store it, note which of its messages count as new, add it to the run's
// accumulators, then ask for the next page or finish the run.
void ATMessagePreloadManager::handlePage(const std::shared_ptr<Run>& run, const nlohmann::json& data) {
    if (!isCurrent(*run))
        return failRun(run);
    // From here on, a syncChatlist call is remembered for a follow-up run instead of being
    // dropped.
    isParserSyncData_ = true;
    run->pages++;
    const Page page = readPage(data);
    PageTally tallied;
    // On failure neither the sync point nor the tally in memory has moved, so the retry asks for
    // this page's items again and counts them as if for the first time.
    if (!storePage(run, page, tallied)) {
        LOG_WARN("sync page not stored ({} messages, {} notices)", page.records.size(), page.notices.size());
        return failRun(run);
    }
    // Must come after the commit. Moved earlier, the point could pass messages that were never
    // stored, and a retry would start beyond them.
    advanceSyncPoint(*run, page.records, page.notices);
    const bool fresh = accumulatePage(*run, tallied);
    // A stored page shows that the sync is moving again, so the next failure starts from the short
    // waits.
    syncRandomTime_ = 1;
    scheduleAfterPage(run, page, fresh);
}

// Turns the reply into typed items without touching the run or the database. Missing or malformed
// parts are skipped, so one bad entry does not cost the rest of the page.
ATMessagePreloadManager::Page ATMessagePreloadManager::readPage(const nlohmann::json& data) {
    Page page;
    auto readInt = [&](const char* key) -> std::int64_t {
        auto it = data.find(key);
        return it == data.end() ? 0 : ATMessageParserManager::integerValue(*it);
    };
    page.clear = readInt("clear");
    page.end = readInt("end");
    if (auto it = data.find("repull"); it != data.end() && it->is_string())
        page.repull = it->get<std::string>();

    page.contacts = readContacts(data);

    // The page's items, deduplicated by key (the last copy wins).
    std::map<std::string, std::size_t> recordIndex;
    // The indexes map a key to its position in the page, so a repeated item replaces the earlier
    // copy in place: A, B, A' becomes A', B.
    std::map<std::int64_t, std::size_t> noticeIndex;
    auto list = data.find("list");
    // A page without a list is still valid: its end mark, repull value and contacts are returned
    // and acted on.
    if (list == data.end() || !list->is_array())
        return page;
    for (const auto& item : *list) {
        if (!item.is_object())
            continue;
        nlohmann::json copy = item;
        nlohmann::json content = ATMessageParserManager::decodeContent(copy);
        // Content that decodes to null is removed altogether, so the item parsers do not receive
        // the raw value in its place.
        if (content.is_null())
            copy.erase("content");
        else
            copy["content"] = std::move(content);
        auto code = copy.find("code");
        // The two codes match the "2,5" asked for in requestPage: 5 is read as a chat message and
        // 2 as a notice. Entries with any other code, or none, are ignored.
        std::int64_t kind = code == copy.end() ? 0 : ATMessageParserManager::integerValue(*code);
        if (kind == 5) {
            auto m = ATMessageItem::parserOnlineMessage(copy);
            if (!m || m->guid.empty())
                continue;
            if (auto at = recordIndex.find(m->guid); at != recordIndex.end()) {
                page.records[at->second] = m;
            } else {
                recordIndex[m->guid] = page.records.size();
                page.records.push_back(m);
            }
        } else if (kind == 2) {
            auto n = ATNoticeMessageItem::noticeWithJson(copy);
            if (!n)
                continue;
            if (auto at = noticeIndex.find(n->messageId); at != noticeIndex.end()) {
                page.notices[at->second] = n;
            } else {
                noticeIndex[n->messageId] = page.notices.size();
                page.notices.push_back(n);
            }
        }
    }
    return page;
}

std::vector<std::shared_ptr<ATContactItem>> ATMessagePreloadManager::readContacts(const nlohmann::json& data) {
    // The server names the peer of each of the member's chats ("contacts", in the contact record's keys), so a chat
    // row and its conversation show who the member talks to. A contact without its user or its chat is left out.
    std::vector<std::shared_ptr<ATContactItem>> contacts;
    auto list = data.find("contacts");
    if (list == data.end() || !list->is_array())
        return contacts;
    for (const auto& item : *list) {
        if (!item.is_object())
            continue;
        auto contact = ATContactItem::contactWithJson(item);
        if (contact && contact->contactId > 0 && contact->groupId > 0)
            contacts.push_back(std::move(contact));
    }
    return contacts;
}

// Runs inside storePage's transaction. The first failed write returns false, which fails the whole
// page, so contacts and messages are stored together or not at all.
bool ATMessagePreloadManager::storeContacts(const Page& page, std::int64_t ownUid) {
    for (const auto& contact : page.contacts) {
        if (contact->contactId == ownUid)
            continue; // the member is no peer of its own chats
        ATChatListItem row;
        row.groupId = contact->groupId;
        row.contactId = contact->contactId;
        row.nickname = contact->nickname();
        row.avatarUrl = contact->avatarUrl;
        if (!ATContactListDBHelper::insertOrReplaceContact(*contact) || !ATChatListDBHelper::updateChatListInfo(row))
            return false;
    }
    return true;
}

bool ATMessagePreloadManager::storePage(const std::shared_ptr<Run>& run, const Page& page, PageTally& tallied) {
    // Nothing to write counts as success with an empty tally, which the scheduler then sees as an
    // idle page. A page with contacts alone is stored but is idle too.
    if (page.records.empty() && page.notices.empty() && page.contacts.empty())
        return true;
    std::vector<std::string> guids;
    for (const auto& m : page.records)
        guids.push_back(m->guid);
    std::vector<std::string> noticeIds;
    for (const auto& n : page.notices)
        noticeIds.push_back(std::to_string(n->messageId));

    // The whole page in one transaction with its tally rows, written only for the run's own account. The stored
    // copies are read inside it, so a live packet of the same message is either stored before (and counted by the
    // parser) or refused after.
    return run->db
        ->runTransaction([&] {
            // Asked again here because the account may have changed between handlePage's check and
            // the start of the transaction.
            if (!isCurrent(*run) || !storeContacts(page, run->uid))
                return false;
            std::unordered_set<std::string> preexisting;
            if (!page.records.empty()) {
                // Must run before the delete below, which removes the very copies whose file paths
                // and read marks are taken over.
                keepLocalFields(page.records, joined(guids), preexisting);
                // The clear mark works per kind: chat messages are wiped only when the page brings
                // chat messages, and notices only when it brings notices. Otherwise just the items
                // being replaced are deleted.
                bool removed = page.clear >= 1 ? ATMessageDBHelper::deleteAllMessages()
                                               : ATMessageDBHelper::deleteMessagesWithGuids(joined(guids));
                if (!removed || !ATMessageDBHelper::insertMessages(page.records))
                    return false;
            }
            if (!page.notices.empty()) {
                bool removed = page.clear >= 1
                                   ? ATNoticeMessageDBHelper::deleteAllMessages()
                                   : ATNoticeMessageDBHelper::deleteMessagesWithMessageIds(joined(noticeIds));
                if (!removed || !ATNoticeMessageDBHelper::insertMessages(page.notices))
                    return false;
            }
            tallied = tallyPage(*run, page, countableMessages(*run, page, preexisting));
            // The tally rows commit with the messages they describe. Stored separately, a crash
            // between the two could leave messages in the database that a restarted sync takes for
            // old ones and never counts.
            return storeTally(*run, tallied);
        })
        .ok();
}

// Picks the unseen items and decides which count as unread. It only reads the run's tally, since
// the transaction around it may still fail.
ATMessagePreloadManager::PageTally
ATMessagePreloadManager::tallyPage(const Run& run, const Page& page, const std::unordered_set<std::string>& countable) {
    // Only what this sync has not seen yet (in this run or in the runs that broke off before it).
    const Tally& tally = *run.tally;
    PageTally tallied;
    for (const auto& m : page.records) {
        // To count, a chat message must be first stored by this sync, have an id above the
        // baseline, be not yet viewed and come from someone else. One that fails this is still
        // tallied and can still become its chat's last message.
        if (!tally.seenGuids.count(m->guid))
            tallied.messages.emplace_back(m, countable.count(m->guid) && m->msgid > run.baseChat && !m->viewed &&
                                                 !m->isMyMsg);
    }
    for (const auto& n : page.notices) {
        // Notices have no check for copies stored earlier: only the baseline and the viewed mark
        // decide.
        if (!tally.seenNotices.count(n->messageId))
            tallied.notices.emplace_back(n, n->messageId > run.baseNotice && !n->viewed);
    }
    return tallied;
}

bool ATMessagePreloadManager::storeTally(const Run& run, const PageTally& tallied) {
    if (tallied.messages.empty() && tallied.notices.empty())
        return true;
    auto table = ATDatabaseManager::userTableOfSyncTally();
    if (!table)
        return false;
    std::vector<std::shared_ptr<ATSyncTallyItem>> rows;
    // The header goes in with every batch, so the rows left after any page can be restored on
    // their own.
    rows.push_back(std::make_shared<ATSyncTallyItem>(ATSyncTallyItem::header(run.uid, run.baseChat, run.baseNotice)));
    // A local copy, numbering messages first and then notices, just as accumulatePage does. From
    // 7, two messages and a notice take 7, 8 and 9, and accumulatePage then leaves nextSeq at 10.
    std::int64_t seq = run.tally->nextSeq;
    for (const auto& [m, counted] : tallied.messages)
        rows.push_back(std::make_shared<ATSyncTallyItem>(ATSyncTallyItem::message(m->guid, seq++, counted)));
    for (const auto& [n, counted] : tallied.notices)
        rows.push_back(std::make_shared<ATSyncTallyItem>(ATSyncTallyItem::notice(n->messageId, seq++, counted)));
    return table->insertOrReplace(rows).ok();
}

// Rebuilds the tally by replaying the stored rows against the stored messages. When it returns
// false the run is unchanged, and the caller sets up a new baseline.
bool ATMessagePreloadManager::restoreTally(Run& run) {
    auto stored = readStoredTally(run.uid);
    if (!stored)
        return false;
    run.baseChat = stored->header.baseChat;
    run.baseNotice = stored->header.baseNotice;
    auto tally = std::make_shared<Tally>();
    tally->nextSeq = stored->nextSeq;
    auto messages =
        selectBySlices<ATMessageItem>(stored->guids, ATMessageDBHelper::selectLocalMessagesWithGuids, guidOf);
    auto notices = selectBySlices<ATNoticeMessageItem>(
        stored->noticeIds, ATNoticeMessageDBHelper::selectMessagesWithMessageIds, noticeIdOf);
    // The items in page order, as the pages added them; one deleted since adds nothing but stays seen.
    for (const auto& row : stored->messages) {
        tally->seenGuids.insert(row->itemKey);
        auto m = messages.find(row->itemKey);
        if (m == messages.end())
            continue;
        tally->syncAllChatMessages.push_back(m->second);
        // Uses the flag saved with the row, not the message's present state. Category and group
        // must match those in accumulatePage, or later pages would open a second row for the same
        // chat.
        accumulateLast(tally->chatLock, tally->chatLastMsgList, 0, m->second->chatId,
                       &ATPreloadChatlistItem::lastChatMessage, m->second, row->counted);
    }
    for (const auto& row : stored->notices) {
        tally->seenNotices.insert(std::stoll(row->itemKey)); // a number: readStoredTally checked it
        auto n = notices.find(row->itemKey);
        if (n == notices.end())
            continue;
        accumulateLast(tally->noticeLock, tally->noticeLastMsgList, 1, n->second->msgType,
                       &ATPreloadChatlistItem::lastNoticeMessage, n->second, row->counted);
    }
    run.tally = tally;
    return true;
}

std::unordered_set<std::string>
ATMessagePreloadManager::countableMessages(const Run& run, const Page& page,
                                           const std::unordered_set<std::string>& preexisting) {
    // Messages this page stored first wait to be counted until a run finishes (also across failed runs); a copy
    // stored by the live parser was counted there.
    std::unordered_set<std::string> countable;
    std::lock_guard lock(mutex_);
    // The set belongs to one member at a time, so guids noted for a previous member are dropped
    // first.
    if (uncountedUid_ != run.uid) {
        uncounted_.clear();
        uncountedUid_ = run.uid;
    }
    for (const auto& m : page.records) {
        // Say a page first stores A and the run then breaks off: when A comes again it is already
        // stored, but it is still in uncounted_ and can count. A message B that the live parser
        // stored was never in the set, so it does not.
        if (!preexisting.count(m->guid))
            uncounted_.insert(m->guid);
        if (uncounted_.count(m->guid))
            countable.insert(m->guid);
    }
    return countable;
}

// Brings the tally in memory in line with the rows just committed. The result tells whether the
// page held anything new, which decides between an immediate next request and a pause.
bool ATMessagePreloadManager::accumulatePage(Run& run, const PageTally& tallied) {
    Tally& tally = *run.tally;
    for (const auto& [m, counted] : tallied.messages) {
        tally.seenGuids.insert(m->guid);
        tally.nextSeq++;
        tally.syncAllChatMessages.push_back(m);
        accumulateLast(tally.chatLock, tally.chatLastMsgList, 0, m->chatId, &ATPreloadChatlistItem::lastChatMessage, m,
                       counted);
    }
    for (const auto& [n, counted] : tallied.notices) {
        tally.seenNotices.insert(n->messageId);
        tally.nextSeq++;
        accumulateLast(tally.noticeLock, tally.noticeLastMsgList, 1, n->msgType,
                       &ATPreloadChatlistItem::lastNoticeMessage, n, counted);
    }
    return !tallied.messages.empty() || !tallied.notices.empty();
}

void ATMessagePreloadManager::scheduleAfterPage(const std::shared_ptr<Run>& run, const Page& page, bool fresh) {
    run->idlePages = fresh ? 0 : run->idlePages + 1;
    // Reaching either page limit ends the run just as the server's end mark does: the rows are
    // written and the sync point is removed. The limits keep a server that never sends the mark
    // from holding the sync open.
    if (page.end == 1 || run->idlePages >= kMaxIdlePages || run->pages >= kMaxPagesPerRun) {
        if (page.end != 1)
            LOG_WARN("sync ended without the server's end after {} pages", run->pages);
        return finishRun(run);
    }
    if (run->idlePages == 0) {
        // Only the first request of a run carries a version. Later ones send 0 with the repull
        // value of the page before.
        requestPage(run, 0, page.repull);
        return;
    }
    // A page that brought nothing new: the next one after a growing pause.
    dispatch_after(static_cast<double>(run->idlePages), dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_HIGH),
                   [this, run, repull = page.repull] { requestPage(run, 0, repull); });
}

// Prepares the chat's row in memory and writes nothing. An existing row is merged with the run's
// last message, and finishRun saves the result.
std::shared_ptr<ATChatListItem> ATMessagePreloadManager::backChatlistWithLastChatMessage(const ATMessageItem& m,
                                                                                         std::int32_t unReadCountAdd) {
    std::string digest = IDMessageUtility::displayMessageTextContent(m);
    auto row = ATChatListDBHelper::selectChatListItemWithContactId(m.chatId);
    if (row) {
        row->unReadCount += unReadCountAdd;
        row->lastMsgTime = std::max(row->lastMsgTime, m.msgTime);
        // The preview changes only for a message at least as new as the one shown. A row at msgid
        // 50 ignores 48 but takes a fresh copy of 50. With remindState 1 the preview stays as it
        // is, while the count and time above still change.
        if (row->remindState != 1 && m.msgid >= row->msgid) {
            row->msgStatus = m.status;
            row->content = digest;
            row->guid = m.guid;
            row->msgid = m.msgid;
            row->isMyMsg = m.isMyMsg;
        }
        // Tells finishRun whether to update this row or insert it.
        row->chatlistExisted = true;
        return row;
    }
    // A new row shows its own peer (the one rule of every new chat row).
    row = std::make_shared<ATChatListItem>();
    row->categoryType = 0;
    ATChatListDBHelper::takeNewChatPeer(*row, m);
    row->unReadCount = unReadCountAdd;
    row->lastMsgTime = m.msgTime;
    row->content = digest;
    row->msgStatus = m.status;
    row->guid = m.guid;
    row->msgid = m.msgid;
    row->isMyMsg = m.isMyMsg;
    row->chatlistExisted = false;
    return row;
}

std::shared_ptr<ATChatListItem>
ATMessagePreloadManager::backChatlistWithLastNoticeMessage(const ATNoticeMessageItem& n, std::int64_t unReadCountAdd) {
    // There is one row per notice type, and for a new row the type serves as its group id.
    auto row = ATChatListDBHelper::selectNoticeItemWithType(n.msgType);
    if (row) {
        row->unReadCount += static_cast<std::int32_t>(unReadCountAdd);
        row->chatlistExisted = true;
    } else {
        row = std::make_shared<ATChatListItem>();
        row->categoryType = 1;
        row->groupId = n.msgType;
        row->unReadCount = static_cast<std::int32_t>(unReadCountAdd);
        row->chatlistExisted = false;
    }
    // Unlike a chat row, title, picture, time and text are always taken from this notice, without
    // comparing it to what the row showed before.
    row->nickname = n.noticeName.empty() ? "消息通知" : n.noticeName;
    row->avatarUrl = n.noticeAvatar;
    // Converting NaN, infinity or an out-of-range value to an integer is undefined in C++, so a
    // non-finite time becomes 0. Fractions are cut off: 12.9 gives 12.
    row->lastMsgTime = std::isfinite(n.time) ? static_cast<std::int64_t>(n.time) : 0;
    row->content = n.title;
    return row;
}

// Turns the accumulators into chat-list rows, writes them, closes the sync and reports it on the
// main queue. Until the write has succeeded, nothing a retry needs is cleared.
void ATMessagePreloadManager::finishRun(const std::shared_ptr<Run>& run) {
    // The accumulators are read, not taken: a write that fails leaves them to the retry.
    Tally& tally = *run->tally;
    std::vector<std::shared_ptr<ATPreloadChatlistItem>> chats, groups;
    {
        std::lock_guard lock(tally.chatLock);
        chats = tally.chatLastMsgList;
    }
    {
        std::lock_guard lock(tally.noticeLock);
        groups = tally.noticeLastMsgList;
    }
    ATChatListDBHelper::Rows inserts, updates;
    for (const auto& acc : chats) {
        // A row without a last message has nothing to show, so it is left out.
        if (!acc->lastChatMessage)
            continue;
        auto row = backChatlistWithLastChatMessage(*acc->lastChatMessage, acc->insertUnReadCount);
        (row->chatlistExisted ? updates : inserts).push_back(row);
    }
    for (const auto& acc : groups) {
        if (!acc->lastNoticeMessage)
            continue;
        auto row = backChatlistWithLastNoticeMessage(*acc->lastNoticeMessage, acc->insertUnReadCount);
        (row->chatlistExisted ? updates : inserts).push_back(row);
    }
    bool written = run->db
                       ->runTransaction([&] {
                           if (!isCurrent(*run))
                               return false;
                           if (!inserts.empty() && !ATChatListDBHelper::insertChatListItems(inserts))
                               return false;
                           if (!updates.empty() && !ATChatListDBHelper::updateChatListItems(updates))
                               return false;
                           // Deleting the tally in the same transaction as the row writes keeps
                           // counts from being added twice. If the rows were saved but the tally
                           // survived, a restart would restore it and add the same unread numbers
                           // again.
                           auto tallyTable = ATDatabaseManager::userTableOfSyncTally();
                           return tallyTable && tallyTable->deleteAll().ok();
                       })
                       .ok();
    if (!written)
        return failRun(run);
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // With the point gone the sync is over, and the next one starts from the newest local version.
    // This must wait for the commit, or a failed write would lose the sign that work is still
    // open.
    defaults.removeObjectForKey(syncPointKey(run->uid));
    (void)defaults.synchronize();
    {
        std::lock_guard lock(mutex_);
        if (baseline_ && baseline_->uid == run->uid)
            baseline_.reset();
        // These messages are now counted in the chat list, so another copy of them must not count
        // again.
        if (uncountedUid_ == run->uid)
            uncounted_.clear();
    }
    {
        std::lock_guard lock(tally.chatLock);
        tally.chatLastMsgList.clear();
    }
    {
        std::lock_guard lock(tally.noticeLock);
        tally.noticeLastMsgList.clear();
    }
    auto messages = std::make_shared<std::vector<std::shared_ptr<ATMessageItem>>>(std::move(tally.syncAllChatMessages));
    dispatch_async(dispatch_get_main_queue(), [this, run, messages] {
        // The run may have been cancelled or replaced while this block waited. It must then
        // neither report nor touch flags that belong to a newer run.
        if (run->id != runId_.load())
            return;
        NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterSyncChatlistDataFinishNoti,
                                                                   NSNotificationObject(messages));
        // Tested after the notification, while the flags are still set, so a sync requested up to
        // this point is picked up. The flags must be cleared first, or syncChatlist would return
        // at once. The parser state is left for the follow-up run to set.
        if (isShouldReSyncChatlist_.load()) {
            isSyncChatlist_ = false;
            isParserSyncData_ = false;
            isShouldReSyncChatlist_ = false;
            syncChatlist();
            return;
        }
        ATMessageParserManager::shared().updateParserState(1);
        isSyncChatlist_ = false;
        isParserSyncData_ = false;
        auto& app = UIApplication::sharedApplication();
        // The badge is set here only while the app is in the background, from the unread total
        // that includes the rows just written.
        if (app.applicationState() == UIApplicationState::background)
            app.setApplicationIconBadgeNumber(ATChatListDBHelper::selectUnReadMessageCount());
    });
}

void ATMessagePreloadManager::failRun(const std::shared_ptr<Run>& run) {
    if (run && run->id != runId_.load())
        return; // a run that was cancelled or replaced schedules nothing
    retryRequestSysn();
}

// Clears the flags, then waits on the main queue before starting over. The id is taken now and
// compared after each hop, so a sign-out or a sync started meanwhile cancels the retry.
void ATMessagePreloadManager::retryRequestSysn() {
    isSyncChatlist_ = false;
    isParserSyncData_ = false;
    std::uint64_t id = runId_.load();
    dispatch_async(dispatch_get_main_queue(), [this, id] {
        if (ATCurrentAccountSource::currentUid() == 0 || id != runId_.load())
            return;
        // The delay is read before the count goes up. Starting from 0, the first three retries
        // wait 1 each, the next seven wait 2, and the random waits follow.
        double delay = getSyncRandomTime();
        syncRandomTime_++;
        dispatch_after(delay, dispatch_get_main_queue(), [this, id] {
            if (id == runId_.load())
                syncChatlist();
        });
    });
}

// Asks a running sync to go round once more and sets the parser state to 0, which finishRun sets
// back to 1 when no further run is due. With no sync running it does nothing.
void ATMessagePreloadManager::resetSyncChatlistStatus() {
    if (isSyncChatlist_.load()) {
        isShouldReSyncChatlist_ = true;
        ATMessageParserManager::shared().updateParserState(0);
    }
}

void ATMessagePreloadManager::cancelForSignOut() {
    // Comes first, so that a page still being handled fails its isCurrent check and does not add
    // tally rows after they were cleared.
    forgetRuns();
    // The member's database is still open here; a page of the cancelled run no longer writes to it.
    clearStoredTally();
}

// Drops the runs in memory but leaves the stored tally, so the next sync can restore it. The retry
// waits start from the shortest again.
void ATMessagePreloadManager::resetForRelaunch() {
    forgetRuns();
    syncRandomTime_ = 0;
}

void ATMessagePreloadManager::forgetRuns() {
    // The new id comes before the flags are cleared. Callbacks of the old run then find themselves
    // out of date, and failRun schedules no retry for them.
    runId_++;
    isSyncChatlist_ = false;
    isParserSyncData_ = false;
    isShouldReSyncChatlist_ = false;
    std::lock_guard lock(mutex_);
    run_.reset();
    baseline_.reset();
    uncounted_.clear();
    uncountedUid_ = 0;
}
