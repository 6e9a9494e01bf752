// ATChatListDBHelper: every read and write of "ChatListTable": one row per conversation (categoryType 0, keyed by
// the conversation id) and one per notice group (categoryType 1, keyed by the group number). A chat row and a
// notice-group row with the same groupId are two rows, and every operation here keeps them apart.
//
// Class-level operations only, no state. With nobody signed in writers return false, readers nothing and the totals
// 0. Any thread; the read-then-write upserts are not atomic as a pair (the last write wins).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Model/ATContactProtocol.h"

struct ATChatListItem;
struct ATMessageItem;
struct ATNoticeMessageItem;

class ATChatListDBHelper {
public:
    using Rows = std::vector<std::shared_ptr<ATChatListItem>>;
    // How a received message or notice changes the unread count (see receivedMessage...).
    enum UnReadInsertType : std::int64_t { kUnReadAddOne = 1, kUnReadSetTotal = 2, kUnReadKeep = 3 };
    ATChatListDBHelper() = delete;

    static std::shared_ptr<ATChatListItem> selectChatListItemWithContactId(std::int64_t chatId);
    static std::shared_ptr<ATChatListItem> selectNoticeItemWithType(std::int64_t noticeGroup);
    // Pinned first, then newest lastMsgTime, then contactId descending.
    static Rows selectChatList();
    // Tab badge: each row adds unReadCount, a notice group at most 1, a row at 0 adds its markUnRead.
    static std::int32_t selectUnReadMessageCount();
    // Back button: every row of another groupId adds unReadCount, or markUnRead when that is 0.
    static std::int32_t selectUnReadMessageCountWithContactId(std::int64_t chatId);

    // Upserts the row by its key; a row with groupId 0 and categoryType 0 is refused.
    static bool insertOrUpdateChatListItem(const ATChatListItem& row);
    static void insertOrUpdateChatList(const ATContactProtocol& contact, const ATMessageItem& message);
    // The partner of a chat row that a message opens (a live packet or a sync run): the stored contact of the
    // message's peer (the sender of a received message), else the service contact stored in that conversation,
    // else the service account's name and avatar only for the service account's own conversation, else no name
    // (the contact id is the peer's). Sets groupId, contactId, nickname and avatarUrl.
    static void takeNewChatPeer(ATChatListItem& row, const ATMessageItem& message);
    static void exitChatCtlWithInsertOrUpdateChatlistRemindState(std::uint64_t remindState, bool audioChat,
                                                                 const ATContactProtocol& contact,
                                                                 const ATMessageItem& message);
    static void receivedMessageWithInsertOrUpdateChatlist(const ATMessageItem& message, std::int64_t unReadInsertType,
                                                          std::int32_t totalNum);
    static void receivedNoticeWithInsertOrUpdateChatlist(const ATNoticeMessageItem& notice,
                                                         std::int64_t unReadInsertType, std::int32_t totalNum);

    static bool updateChatlistMessageStatus(std::uint64_t status, std::int64_t msgid, std::int64_t msgTime,
                                            const std::string& guid);
    static bool updateChatListInfo(const ATChatListItem& row);
    static bool updateChatlistNicknameWithContactId(std::int64_t chatId, const std::string& nickName);
    static bool updateChatlistSort(bool sort, const ATContactProtocol& contact);
    static bool updateChatlistMarkUnRead(bool markUnRead, const ATContactProtocol& contact);
    static bool updateChatlistUnReadCountZeroWithContactId(std::int64_t groupId, std::uint64_t listCategory);
    static bool updateAllChatlistUnReadCountZero();
    static bool updateChatlistReadStatusWithChatId(std::int64_t chatId, const std::vector<std::int64_t>& msgids);

    // Batches: one transaction each, rows in order; the first failing statement rolls all back.
    static bool insertChatListItems(const Rows& rows);
    static bool updateChatListItems(const Rows& rows);
    static bool updateChatlistUnReadCountWithChatlist(const Rows& rows);
    static bool updateChatlistInfos(const std::vector<ATContactProtocol>& contacts);
    // Deletes, for each row, the rows of its kind (categoryType) with its contactId and groupId.
    static bool deleteChatListItems(const Rows& rows);

    // Deletes the row of this kind (the given row's categoryType) with its groupId; a chat row and a notice-group row
    // that share the number are kept apart.
    static bool deleteChatListWithContact(const ATChatListItem& row);

    // The one-line digest of a message shown in its chat row. The messaging utilities may install their own.
    using Digest = std::function<std::string(const ATMessageItem&)>;
    static void setMessageDigest(Digest digest);
    static std::string messageDigest(const ATMessageItem& message);
};
