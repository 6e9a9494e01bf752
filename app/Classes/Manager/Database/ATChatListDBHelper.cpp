// Chat-list rows: reads, upserts from messages and notices, partial updates, batches and the unread totals.
#include "Classes/Manager/Database/ATChatListDBHelper.h"

#include "Classes/Model/ATMessageDigest.h"

#include <cmath>
#include <limits>
#include <mutex>

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Manager/Database/ATDBIdList.h"
#include "Classes/Manager/Database/ATDBTable.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Model/ATChatListItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Model/ATNoticeMessageItem.h"
#include "foundation/Json.h"

using orm::Column;
using orm::Query;

namespace {

using Store = ATDBTable<ATChatListItem, &ATDatabaseManager::userTableOfChatList>;

orm::Condition rowKey(std::int64_t groupId, std::uint64_t category) {
    return Column("groupId") == groupId && Column("categoryType") == category;
}

// The unread count of a row after a received message or notice.
std::int32_t unread(std::int64_t type, std::int32_t total, const ATChatListItem* existing) {
    switch (type) {
        case ATChatListDBHelper::kUnReadAddOne:
            // A count already at the top of its range (a total the server set) stays there instead of overflowing.
            if (!existing)
                return 1;
            return existing->unReadCount == std::numeric_limits<std::int32_t>::max() ? existing->unReadCount
                                                                                     : existing->unReadCount + 1;
        case ATChatListDBHelper::kUnReadSetTotal:
            return total;
        default:
            return existing ? existing->unReadCount : 0;
    }
}

// Runs `step` for each element in one transaction; the first failure rolls back and answers false.
template <class List, class Step>
bool batch(const List& list, Step step) {
    auto t = Store::table();
    if (!t)
        return false;
    return t->database()
        ->runTransaction([&] {
            for (const auto& e : list)
                if (!step(*t, e))
                    return false;
            return true;
        })
        .ok();
}

std::string defaultDigest(const ATMessageItem& m) {
    return ATMessageTypeDigest(m);
}

std::mutex& digestMutex() {
    static std::mutex m;
    return m;
}

ATChatListDBHelper::Digest& digestSlot() {
    static ATChatListDBHelper::Digest d;
    return d;
}

std::int64_t officialUid(const ATAccount& account) {
    if (!account.officialUid)
        return 0;
    return Json::toInt64(nlohmann::json(*account.officialUid)).value_or(0);
}

// The row shows this message as its conversation's last one: its time, send state, ids and direction.
void takeLastMessage(ATChatListItem& row, const ATMessageItem& m) {
    row.lastMsgTime = m.msgTime;
    row.msgStatus = m.status;
    row.guid = m.guid;
    row.msgid = m.msgid;
    row.isMyMsg = m.isMyMsg;
}

// The row shows the contact a send or a left conversation names. A contact that lacks its id, name or avatar (a
// quick reply, or a chat opened without a stored contact) never blanks what the row already holds.
void takeContact(ATChatListItem& row, const ATContactProtocol& contact) {
    row.groupId = contact.groupId;
    if (contact.contactId != 0)
        row.contactId = contact.contactId;
    if (!contact.nickname.empty())
        row.nickname = contact.nickname;
    if (!contact.avatarUrl.empty())
        row.avatarUrl = contact.avatarUrl;
}

} // namespace

void ATChatListDBHelper::setMessageDigest(Digest digest) {
    std::lock_guard<std::mutex> lock(digestMutex());
    digestSlot() = std::move(digest);
}

std::string ATChatListDBHelper::messageDigest(const ATMessageItem& message) {
    Digest digest;
    {
        std::lock_guard<std::mutex> lock(digestMutex());
        digest = digestSlot();
    }
    return digest ? digest(message) : defaultDigest(message);
}

std::shared_ptr<ATChatListItem> ATChatListDBHelper::selectChatListItemWithContactId(std::int64_t chatId) {
    return Store::first(rowKey(chatId, ATChatListItem::kCategoryChat));
}

std::shared_ptr<ATChatListItem> ATChatListDBHelper::selectNoticeItemWithType(std::int64_t noticeGroup) {
    return Store::first(rowKey(noticeGroup, ATChatListItem::kCategoryNotice));
}

ATChatListDBHelper::Rows ATChatListDBHelper::selectChatList() {
    auto t = Store::table();
    if (!t)
        return {};
    auto r =
        t->select(Query().orderBy({Column("sort").desc(), Column("lastMsgTime").desc(), Column("contactId").desc()}));
    return std::move(r).valueOr(Rows{});
}

std::int32_t ATChatListDBHelper::selectUnReadMessageCount() {
    std::int64_t total = 0;
    for (const auto& row : selectChatList()) {
        if (row->unReadCount == 0)
            total += row->markUnRead ? 1 : 0;
        else if (row->categoryType == ATChatListItem::kCategoryNotice)
            total += 1;
        else
            total += row->unReadCount;
    }
    return static_cast<std::int32_t>(total);
}

std::int32_t ATChatListDBHelper::selectUnReadMessageCountWithContactId(std::int64_t chatId) {
    std::int64_t total = 0;
    for (const auto& row : selectChatList()) {
        // Only the open chat's own row is left out; a notice group that shares its number still counts.
        if (row->categoryType == ATChatListItem::kCategoryChat && row->groupId == chatId)
            continue;
        total += row->unReadCount != 0 ? row->unReadCount : (row->markUnRead ? 1 : 0);
    }
    return static_cast<std::int32_t>(total);
}

bool ATChatListDBHelper::insertOrUpdateChatListItem(const ATChatListItem& row) {
    if (row.groupId == 0 && row.categoryType == 0)
        return false;
    auto t = Store::table();
    return t && t->insertOrReplace(row).ok();
}

void ATChatListDBHelper::insertOrUpdateChatList(const ATContactProtocol& contact, const ATMessageItem& message) {
    auto stored = selectChatListItemWithContactId(contact.groupId);
    ATChatListItem row = stored ? *stored : ATChatListItem{};
    row.categoryType = ATChatListItem::kCategoryChat;
    takeContact(row, contact);
    takeLastMessage(row, message);
    row.content = messageDigest(message);
    row.unReadCount = 0;
    (void)insertOrUpdateChatListItem(row);
}

void ATChatListDBHelper::exitChatCtlWithInsertOrUpdateChatlistRemindState(std::uint64_t remindState, bool audioChat,
                                                                          const ATContactProtocol& contact,
                                                                          const ATMessageItem& message) {
    auto stored = selectChatListItemWithContactId(contact.groupId);
    if (!stored && message.content.empty())
        return;
    ATChatListItem row = stored ? *stored : ATChatListItem{};
    if (!stored)
        row.unReadCount = 0;
    row.categoryType = ATChatListItem::kCategoryChat;
    takeContact(row, contact);
    row.remindState = remindState;
    row.audioChat = audioChat;
    takeLastMessage(row, message);
    row.content = messageDigest(message);
    row.isRead = message.isRead;
    (void)insertOrUpdateChatListItem(row);
}

void ATChatListDBHelper::receivedMessageWithInsertOrUpdateChatlist(const ATMessageItem& m, std::int64_t type,
                                                                   std::int32_t totalNum) {
    auto stored = selectChatListItemWithContactId(m.chatId);
    ATChatListItem row;
    if (stored) {
        row = *stored;
        row.unReadCount = unread(type, totalNum, stored.get());
        if (row.remindState != 1)
            row.content = messageDigest(m);
    } else {
        takeNewChatPeer(row, m);
        row.unReadCount = unread(type, totalNum, nullptr);
        row.content = messageDigest(m);
    }
    takeLastMessage(row, m);
    (void)insertOrUpdateChatListItem(row);
}

void ATChatListDBHelper::takeNewChatPeer(ATChatListItem& row, const ATMessageItem& m) {
    row.groupId = m.chatId;
    auto account = ATCurrentAccountSource::currentAccount();
    const std::int64_t serviceUid = account ? officialUid(*account) : 0;
    const std::int64_t serviceGid =
        account && account->officialGid ? Json::toInt64(nlohmann::json(*account->officialGid)).value_or(0) : 0;
    const std::int64_t peer = m.isMyMsg ? 0 : m.fromId;
    std::shared_ptr<ATContactItem> contact;
    if (peer != 0)
        contact = ATContactListDBHelper::selectContactWithGroupId(m.chatId, peer);
    else if (account)
        contact = ATContactListDBHelper::selectPeerOfGroupId(m.chatId, ATCurrentAccountSource::currentUid());
    if (!contact && serviceUid != 0)
        contact = ATContactListDBHelper::selectContactWithGroupId(m.chatId, serviceUid);
    if (contact) {
        row.contactId = contact->contactId;
        row.groupId = contact->groupId;
        row.nickname = contact->nickname();
        row.avatarUrl = contact->avatarUrl;
    } else if (serviceUid != 0 && (peer == serviceUid || (serviceGid != 0 && m.chatId == serviceGid))) {
        row.contactId = serviceUid;
        row.nickname = account->officialName.value_or("");
        row.avatarUrl = account->officialHeadUrl.value_or("");
    } else {
        row.contactId = peer;
    }
}

void ATChatListDBHelper::receivedNoticeWithInsertOrUpdateChatlist(const ATNoticeMessageItem& n, std::int64_t type,
                                                                  std::int32_t totalNum) {
    auto stored = selectNoticeItemWithType(n.msgType);
    ATChatListItem row = stored ? *stored : ATChatListItem{};
    row.categoryType = ATChatListItem::kCategoryNotice;
    row.groupId = n.msgType;
    row.nickname = n.noticeName.empty() ? "消息通知" : n.noticeName;
    row.avatarUrl = n.noticeAvatar;
    row.unReadCount = unread(type, totalNum, stored.get());
    // A time too large for the column keeps the stored one rather than overflowing.
    double t = std::trunc(n.time);
    if (std::isfinite(t) && t > -9.2e18 && t < 9.2e18)
        row.lastMsgTime = static_cast<std::int64_t>(t);
    row.content = n.title;
    (void)insertOrUpdateChatListItem(row);
}

bool ATChatListDBHelper::updateChatlistMessageStatus(std::uint64_t status, std::int64_t msgid, std::int64_t msgTime,
                                                     const std::string& guid) {
    ATChatListItem v;
    v.msgStatus = status;
    if (status != 0)
        return Store::update({"msgStatus"}, v, Column("guid") == guid);
    v.msgid = msgid;
    v.lastMsgTime = msgTime;
    return Store::update({"msgStatus", "msgid", "lastMsgTime"}, v, Column("guid") == guid);
}

bool ATChatListDBHelper::updateChatListInfo(const ATChatListItem& row) {
    return Store::update({"nickname", "contactId", "avatarUrl"}, row,
                         rowKey(row.groupId, ATChatListItem::kCategoryChat));
}

bool ATChatListDBHelper::updateChatlistNicknameWithContactId(std::int64_t chatId, const std::string& nickName) {
    ATChatListItem v;
    v.nickname = nickName;
    return Store::update({"nickname"}, v, rowKey(chatId, ATChatListItem::kCategoryChat));
}

bool ATChatListDBHelper::updateChatlistSort(bool sort, const ATContactProtocol& contact) {
    ATChatListItem v;
    v.sort = sort;
    return Store::update({"sort"}, v,
                         Column("contactId") == contact.contactId && rowKey(contact.groupId, contact.categoryType));
}

bool ATChatListDBHelper::updateChatlistMarkUnRead(bool markUnRead, const ATContactProtocol& contact) {
    ATChatListItem v;
    v.markUnRead = markUnRead;
    return Store::update({"markUnRead"}, v,
                         Column("contactId") == contact.contactId && rowKey(contact.groupId, contact.categoryType));
}

bool ATChatListDBHelper::updateChatlistUnReadCountZeroWithContactId(std::int64_t groupId, std::uint64_t listCategory) {
    ATChatListItem v;
    return Store::update({"unReadCount", "markUnRead"}, v, rowKey(groupId, listCategory));
}

bool ATChatListDBHelper::updateAllChatlistUnReadCountZero() {
    auto t = Store::table();
    return t && t->update({"unReadCount"}, ATChatListItem{}, std::nullopt).ok();
}

bool ATChatListDBHelper::updateChatlistReadStatusWithChatId(std::int64_t chatId,
                                                            const std::vector<std::int64_t>& msgids) {
    ATChatListItem v;
    v.isRead = true;
    return Store::update({"isRead"}, v,
                         rowKey(chatId, ATChatListItem::kCategoryChat) && Column("msgid").in(ATDBIdList::ids(msgids)));
}

bool ATChatListDBHelper::insertChatListItems(const Rows& rows) {
    return batch(rows, [](auto& t, const auto& r) { return r && t.insert(*r).ok(); });
}

bool ATChatListDBHelper::updateChatListItems(const Rows& rows) {
    static const std::vector<std::string> keepDraft = {"unReadCount", "msgid",   "lastMsgTime", "guid",
                                                       "msgStatus",   "isMyMsg", "isRead"};
    static const std::vector<std::string> all = {"unReadCount", "content",   "msgid",   "lastMsgTime",
                                                 "guid",        "msgStatus", "isMyMsg", "isRead"};
    return batch(rows, [](auto& t, const auto& r) {
        return r && t.update(r->remindState == 1 ? keepDraft : all, *r, rowKey(r->groupId, r->categoryType)).ok();
    });
}

bool ATChatListDBHelper::updateChatlistUnReadCountWithChatlist(const Rows& rows) {
    return batch(rows, [](auto& t, const auto& r) {
        return r && t.update({"unReadCount"}, *r, rowKey(r->groupId, r->categoryType)).ok();
    });
}

bool ATChatListDBHelper::updateChatlistInfos(const std::vector<ATContactProtocol>& contacts) {
    return batch(contacts, [](auto& t, const ATContactProtocol& c) {
        ATChatListItem v;
        v.avatarUrl = c.avatarUrl;
        v.nickname = c.nickname;
        return t.update({"avatarUrl", "nickname"}, v, rowKey(c.groupId, ATChatListItem::kCategoryChat)).ok();
    });
}

bool ATChatListDBHelper::deleteChatListItems(const Rows& rows) {
    return batch(rows, [](auto& t, const auto& r) {
        return r && t.deleteWhere(Column("contactId") == r->contactId && rowKey(r->groupId, r->categoryType)).ok();
    });
}

bool ATChatListDBHelper::deleteChatListWithContact(const ATChatListItem& row) {
    auto t = Store::table();
    return t && t->deleteWhere(rowKey(row.groupId, row.categoryType)).ok();
}
