// Notice table operations.
#include "Classes/Manager/Database/ATNoticeMessageDBHelper.h"

#include "Classes/Manager/Database/ATDBIdList.h"
#include "Classes/Manager/Database/ATDBTable.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Model/ATNoticeMessageItem.h"

using orm::Column;
using orm::Query;

namespace {

using Store = ATDBTable<ATNoticeMessageItem, &ATDatabaseManager::userTableOfNoticeMessage>;

} // namespace

bool ATNoticeMessageDBHelper::insertMessage(const ATNoticeMessageItem& notice) {
    auto t = Store::table();
    return t && t->insert(notice).ok();
}

bool ATNoticeMessageDBHelper::insertMessages(const Notices& notices) {
    auto t = Store::table();
    return t && t->insert(notices).ok();
}

bool ATNoticeMessageDBHelper::deleteMessagesWithMessageIds(const std::string& messageIds) {
    auto t = Store::table();
    return t && t->deleteWhere(Column("messageId").in(ATDBIdList::ids(messageIds))).ok();
}

bool ATNoticeMessageDBHelper::deleteAllMessages() {
    auto t = Store::table();
    return t && t->deleteAll().ok();
}

std::int64_t ATNoticeMessageDBHelper::selectLocalMaxVersion() {
    auto n = Store::first(Query().orderBy({Column("versionId").desc()}));
    return n ? n->versionId : 0;
}

std::int64_t ATNoticeMessageDBHelper::selectLocalMaxMessageId() {
    auto n = Store::first(Query().orderBy({Column("messageId").desc()}));
    return n ? n->messageId : 0;
}

std::int64_t ATNoticeMessageDBHelper::selectMaxMessageIdWithMsgType(std::int64_t msgType) {
    auto n = Store::first(Query().where(Column("msgType") == msgType).orderBy({Column("messageId").desc()}));
    return n ? n->messageId : 0;
}

ATNoticeMessageDBHelper::Notices ATNoticeMessageDBHelper::selectMessagesWithMessageIds(const std::string& messageIds) {
    return Store::select(Query().where(Column("messageId").in(ATDBIdList::ids(messageIds))));
}

ATNoticeMessageDBHelper::Notices ATNoticeMessageDBHelper::selectMessageItemsWithMsgtype(std::int64_t msgType,
                                                                                        std::int64_t offset) {
    auto t = Store::table();
    if (!t)
        return {};
    auto r = t->select(Query()
                           .where(Column("msgType") == msgType)
                           .orderBy({Column("messageId").desc()})
                           .limit(kPageSize)
                           .offset(offset));
    return std::move(r).valueOr(Notices{});
}
