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
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "Classes/Network/Messaging/ATMessageParserManager.h"
#include "Classes/Network/Messaging/ATMessagingNetwork.h"
#include "MainMudule/MessageModule/Model/ATChatListItem.h"
#include "MainMudule/MessageModule/Model/ATContactItem.h"
#include "MainMudule/MessageModule/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/Model/ATMessageReadRecordItem.h"
#include "MainMudule/MessageModule/Model/ATNoticeMessageItem.h"
#include "foundation/Log.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/Random.h"
#include "uikit/UIApplication.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

struct ATMessagePreloadManager::Run {
    std::uint64_t id = 0;
    std::weak_ptr<ATAccount> account;
    std::int64_t uid = 0;
    std::shared_ptr<orm::Database> db;
    std::int64_t baseChat = 0;
    std::int64_t baseNotice = 0;
    std::mutex chatLock;
    std::mutex noticeLock;
    std::vector<std::shared_ptr<ATPreloadChatlistItem>> chatLastMsgList;
    std::vector<std::shared_ptr<ATPreloadChatlistItem>> noticeLastMsgList;
    std::vector<std::shared_ptr<ATMessageItem>> syncAllChatMessages;
    std::unordered_set<std::string> seenGuids;
    std::unordered_set<std::int64_t> seenNotices;
    int pages = 0;
    int idlePages = 0;
};

namespace {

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
    for (const auto& s : stored)
        preexisting.insert(s->guid);
    for (const auto& m : records) {
        for (const auto& s : stored) {
            if (s->guid != m->guid || s->chatId != m->chatId)
                continue;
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

} // namespace

ATMessagePreloadManager& ATMessagePreloadManager::shared() {
    static ATMessagePreloadManager* manager = new ATMessagePreloadManager();
    return *manager;
}

std::string ATMessagePreloadManager::syncPointKey(std::int64_t uid) {
    return "kSyncMessageTimeKey_" + std::to_string(uid);
}

void ATMessagePreloadManager::setRandomSource(std::function<std::uint32_t()> random) {
    std::lock_guard lock(mutex_);
    random_ = std::move(random);
}

double ATMessagePreloadManager::getSyncRandomTime() {
    std::int32_t c = syncRandomTime_.load();
    if (c < 3)
        return 1;
    if (c < 10)
        return 2;
    std::function<std::uint32_t()> random;
    {
        std::lock_guard lock(mutex_);
        random = random_;
    }
    std::uint32_t r = random ? random() : Random::next();
    return 3 + static_cast<double>(r & 7u);
}

bool ATMessagePreloadManager::isCurrent(const Run& run) const {
    if (run.id != runId_.load())
        return false;
    auto account = run.account.lock();
    return account && account == ATCurrentAccountSource::currentAccount() &&
           ATDatabaseManager::userDatabaseForTransactionUse() == run.db;
}

void ATMessagePreloadManager::syncChatlist() {
    if (isSyncChatlist_.load()) {
        if (isParserSyncData_.load())
            isShouldReSyncChatlist_ = true;
        return;
    }
    auto account = ATCurrentAccountSource::currentAccount();
    auto db = ATDatabaseManager::userDatabaseForTransactionUse();
    if (!account || account->uid <= 0 || !db)
        return;
    isSyncChatlist_ = true;
    isParserSyncData_ = false;
    auto run = std::make_shared<Run>();
    run->id = ++runId_;
    run->account = account;
    run->uid = account->uid;
    run->db = db;
    {
        std::lock_guard lock(mutex_);
        run_ = run;
    }
    acknowledgeThenSync(run);
}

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

void ATMessagePreloadManager::startPreloading() {
    std::shared_ptr<Run> run;
    {
        std::lock_guard lock(mutex_);
        run = run_;
    }
    if (!run || !isCurrent(*run))
        return failRun(run);
    auto& defaults = NSUserDefaults::standardUserDefaults();
    std::string key = syncPointKey(run->uid);
    std::int64_t point = 0;
    if (auto stored = defaults.stringForKey(key))
        point = ATMessageParserManager::integerValue(nlohmann::json(*stored));
    {
        // The baseline of an unfinished sync is kept for its retries.
        std::lock_guard lock(mutex_);
        if (point != 0 && baseline_ && baseline_->uid == run->uid) {
            run->baseChat = baseline_->chat;
            run->baseNotice = baseline_->notice;
        } else {
            run->baseChat = ATMessageDBHelper::selectLocalMaxMessageId();
            run->baseNotice = ATNoticeMessageDBHelper::selectLocalMaxMessageId();
            baseline_ = Baseline{run->uid, run->baseChat, run->baseNotice};
        }
    }
    if (point == 0) {
        point = std::max(ATMessageDBHelper::selectLocalMaxVersion(), ATNoticeMessageDBHelper::selectLocalMaxVersion());
        defaults.setString(std::to_string(point), key);
        (void)defaults.synchronize();
    }
    requestPage(run, point, "");
}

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
        if (run->id == runId_.load()) {
            isSyncChatlist_ = false;
            isParserSyncData_ = false;
            isShouldReSyncChatlist_ = false;
        }
        return;
    }
    nlohmann::json params = {{"max_ver", std::to_string(maxVersion)}, {"code", "2,5"}};
    if (!repull.empty())
        params["repull"] = repull;
    ATMessagingNetwork::network()->reqWithInterface(
        "msg.member.msg.sync", params,
        [this, run](unsigned status, std::int32_t, const std::optional<std::string>&,
                    const std::optional<nlohmann::json>& data) {
            if (status != ATUdpNetwork::kStatusSuccess || !isCurrent(*run))
                return failRun(run);
            nlohmann::json page = data && data->is_object() ? *data : nlohmann::json::object();
            dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_HIGH),
                           [this, run, page] { handlePage(run, page); });
        });
}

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
    if (newest <= point || !isCurrent(run))
        return;
    defaults.setString(std::to_string(newest), key);
    (void)defaults.synchronize();
}

void ATMessagePreloadManager::handlePage(const std::shared_ptr<Run>& run, const nlohmann::json& data) {
    if (!isCurrent(*run))
        return failRun(run);
    isParserSyncData_ = true;
    run->pages++;
    auto readInt = [&](const char* key) -> std::int64_t {
        auto it = data.find(key);
        return it == data.end() ? 0 : ATMessageParserManager::integerValue(*it);
    };
    const std::int64_t clear = readInt("clear");
    const std::int64_t end = readInt("end");
    std::string repull;
    if (auto it = data.find("repull"); it != data.end() && it->is_string())
        repull = it->get<std::string>();

    // The page's items, deduplicated by key (the last copy wins).
    std::vector<std::shared_ptr<ATMessageItem>> records;
    std::map<std::string, std::size_t> recordIndex;
    std::vector<std::shared_ptr<ATNoticeMessageItem>> notices;
    std::map<std::int64_t, std::size_t> noticeIndex;
    if (auto list = data.find("list"); list != data.end() && list->is_array()) {
        for (const auto& item : *list) {
            if (!item.is_object())
                continue;
            nlohmann::json copy = item;
            nlohmann::json content = ATMessageParserManager::decodeContent(copy);
            if (content.is_null())
                copy.erase("content");
            else
                copy["content"] = std::move(content);
            auto code = copy.find("code");
            std::int64_t kind = code == copy.end() ? 0 : ATMessageParserManager::integerValue(*code);
            if (kind == 5) {
                auto m = ATMessageItem::parserOnlineMessage(copy);
                if (!m || m->guid.empty())
                    continue;
                if (auto at = recordIndex.find(m->guid); at != recordIndex.end()) {
                    records[at->second] = m;
                } else {
                    recordIndex[m->guid] = records.size();
                    records.push_back(m);
                }
            } else if (kind == 2) {
                auto n = ATNoticeMessageItem::noticeWithJson(copy);
                if (!n)
                    continue;
                if (auto at = noticeIndex.find(n->messageId); at != noticeIndex.end()) {
                    notices[at->second] = n;
                } else {
                    noticeIndex[n->messageId] = notices.size();
                    notices.push_back(n);
                }
            }
        }
    }

    std::vector<std::string> guids;
    for (const auto& m : records)
        guids.push_back(m->guid);
    std::vector<std::string> noticeIds;
    for (const auto& n : notices)
        noticeIds.push_back(std::to_string(n->messageId));

    // The whole page in one transaction, written only for the run's own account. The stored copies are read inside
    // it, so a live packet of the same message is either stored before (and counted by the parser) or refused after.
    std::unordered_set<std::string> preexisting;
    bool written = true;
    if (!records.empty() || !notices.empty()) {
        written = run->db
                      ->runTransaction([&] {
                          if (!isCurrent(*run))
                              return false;
                          if (!records.empty()) {
                              keepLocalFields(records, joined(guids), preexisting);
                              bool removed = clear >= 1 ? ATMessageDBHelper::deleteAllMessages()
                                                        : ATMessageDBHelper::deleteMessagesWithGuids(joined(guids));
                              if (!removed || !ATMessageDBHelper::insertMessages(records))
                                  return false;
                          }
                          if (!notices.empty()) {
                              bool removed =
                                  clear >= 1 ? ATNoticeMessageDBHelper::deleteAllMessages()
                                             : ATNoticeMessageDBHelper::deleteMessagesWithMessageIds(joined(noticeIds));
                              if (!removed || !ATNoticeMessageDBHelper::insertMessages(notices))
                                  return false;
                          }
                          return true;
                      })
                      .isOk();
    }
    if (!written) {
        LOG_WARN("sync page not stored ({} messages, {} notices)", records.size(), notices.size());
        return failRun(run);
    }
    advanceSyncPoint(*run, records, notices);
    // Messages this page stored first wait to be counted until a run finishes (also across failed runs); a copy
    // stored by the live parser was counted there.
    std::unordered_set<std::string> countable;
    {
        std::lock_guard lock(mutex_);
        if (uncountedUid_ != run->uid) {
            uncounted_.clear();
            uncountedUid_ = run->uid;
        }
        for (const auto& m : records) {
            if (!preexisting.count(m->guid))
                uncounted_.insert(m->guid);
            if (uncounted_.count(m->guid))
                countable.insert(m->guid);
        }
    }

    // Accumulate what this run has not seen yet.
    bool fresh = false;
    for (const auto& m : records) {
        if (!run->seenGuids.insert(m->guid).second)
            continue;
        fresh = true;
        run->syncAllChatMessages.push_back(m);
        std::lock_guard lock(run->chatLock);
        auto it = std::find_if(run->chatLastMsgList.begin(), run->chatLastMsgList.end(),
                               [&](const auto& a) { return a->categoryType == 0 && a->groupId == m->chatId; });
        std::shared_ptr<ATPreloadChatlistItem> acc;
        if (it == run->chatLastMsgList.end()) {
            acc = std::make_shared<ATPreloadChatlistItem>();
            acc->categoryType = 0;
            acc->groupId = m->chatId;
            run->chatLastMsgList.push_back(acc);
        } else {
            acc = *it;
        }
        acc->lastChatMessage = m;
        if (countable.count(m->guid) && m->msgid > run->baseChat && !m->viewed)
            acc->insertUnReadCount++;
    }
    for (const auto& n : notices) {
        if (!run->seenNotices.insert(n->messageId).second)
            continue;
        fresh = true;
        std::lock_guard lock(run->noticeLock);
        auto it = std::find_if(run->noticeLastMsgList.begin(), run->noticeLastMsgList.end(),
                               [&](const auto& a) { return a->categoryType == 1 && a->groupId == n->msgType; });
        std::shared_ptr<ATPreloadChatlistItem> acc;
        if (it == run->noticeLastMsgList.end()) {
            acc = std::make_shared<ATPreloadChatlistItem>();
            acc->categoryType = 1;
            acc->groupId = n->msgType;
            run->noticeLastMsgList.push_back(acc);
        } else {
            acc = *it;
        }
        acc->lastNoticeMessage = n;
        if (n->messageId > run->baseNotice && !n->viewed)
            acc->insertUnReadCount++;
    }
    syncRandomTime_ = 1;

    run->idlePages = fresh ? 0 : run->idlePages + 1;
    if (end == 1 || run->idlePages >= kMaxIdlePages || run->pages >= kMaxPagesPerRun) {
        if (end != 1)
            LOG_WARN("sync ended without the server's end after {} pages", run->pages);
        return finishRun(run);
    }
    if (run->idlePages == 0) {
        requestPage(run, 0, repull);
        return;
    }
    // A page that brought nothing new: the next one after a growing pause.
    dispatch_after(static_cast<double>(run->idlePages), dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_HIGH),
                   [this, run, repull] { requestPage(run, 0, repull); });
}

std::shared_ptr<ATChatListItem> ATMessagePreloadManager::backChatlistWithLastChatMessage(const ATMessageItem& m,
                                                                                         std::int32_t unReadCountAdd) {
    std::string digest = IDMessageUtility::displayMessageTextContent(m);
    auto row = ATChatListDBHelper::selectChatListItemWithContactId(m.chatId);
    if (row) {
        row->unReadCount += unReadCountAdd;
        row->lastMsgTime = std::max(row->lastMsgTime, m.msgTime);
        if (row->remindState != 1 && m.msgid >= row->msgid) {
            row->msgStatus = m.status;
            row->content = digest;
            row->guid = m.guid;
            row->msgid = m.msgid;
            row->isMyMsg = m.isMyMsg;
        }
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
    row->nickname = n.noticeName.empty() ? "消息通知" : n.noticeName;
    row->avatarUrl = n.noticeAvatar;
    row->lastMsgTime = std::isfinite(n.time) ? static_cast<std::int64_t>(n.time) : 0;
    row->content = n.title;
    return row;
}

void ATMessagePreloadManager::finishRun(const std::shared_ptr<Run>& run) {
    std::vector<std::shared_ptr<ATPreloadChatlistItem>> chats, groups;
    {
        std::lock_guard lock(run->chatLock);
        chats.swap(run->chatLastMsgList);
    }
    {
        std::lock_guard lock(run->noticeLock);
        groups.swap(run->noticeLastMsgList);
    }
    ATChatListDBHelper::Rows inserts, updates;
    for (const auto& acc : chats) {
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
                           return true;
                       })
                       .isOk();
    if (!written)
        return failRun(run);
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(syncPointKey(run->uid));
    (void)defaults.synchronize();
    {
        std::lock_guard lock(mutex_);
        if (baseline_ && baseline_->uid == run->uid)
            baseline_.reset();
        if (uncountedUid_ == run->uid)
            uncounted_.clear();
    }
    auto messages = std::make_shared<std::vector<std::shared_ptr<ATMessageItem>>>(std::move(run->syncAllChatMessages));
    dispatch_async(dispatch_get_main_queue(), [this, run, messages] {
        if (run->id != runId_.load())
            return;
        NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterSyncChatlistDataFinishNoti,
                                                                   NSNotificationObject(messages));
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
        if (app.applicationState() == UIApplicationState::background)
            app.setApplicationIconBadgeNumber(ATChatListDBHelper::selectUnReadMessageCount());
    });
}

void ATMessagePreloadManager::failRun(const std::shared_ptr<Run>& run) {
    if (run && run->id != runId_.load())
        return; // a run that was cancelled or replaced schedules nothing
    retryRequestSysn();
}

void ATMessagePreloadManager::retryRequestSysn() {
    isSyncChatlist_ = false;
    isParserSyncData_ = false;
    std::uint64_t id = runId_.load();
    dispatch_async(dispatch_get_main_queue(), [this, id] {
        if (ATCurrentAccountSource::currentUid() == 0 || id != runId_.load())
            return;
        double delay = getSyncRandomTime();
        syncRandomTime_++;
        dispatch_after(delay, dispatch_get_main_queue(), [this, id] {
            if (id == runId_.load())
                syncChatlist();
        });
    });
}

void ATMessagePreloadManager::resetSyncChatlistStatus() {
    if (isSyncChatlist_.load()) {
        isShouldReSyncChatlist_ = true;
        ATMessageParserManager::shared().updateParserState(0);
    }
}

void ATMessagePreloadManager::cancelForSignOut() {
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
