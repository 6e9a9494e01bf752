// Read receipt and arrival acknowledgement rows.
#include "Classes/Manager/Database/ATReadRecordDBHelper.h"

#include "Classes/Manager/Database/ATDBIdList.h"
#include "Classes/Manager/Database/ATDBTable.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Model/ATMessageReadRecordItem.h"

using orm::Column;
using orm::Query;
using R = ATMessageReadRecordItem;

namespace {

using Store = ATDBTable<ATMessageReadRecordItem, &ATDatabaseManager::userTableOfReadRecord>;

orm::Condition readReceipts(std::int64_t chatId, const std::string& ids) {
    return Column("contactId") == chatId && Column("recordType") == R::kRead &&
           Column("messageId").in(ATDBIdList::ids(ids));
}

orm::Condition acknowledgement(std::int64_t contactId, std::uint64_t code) {
    return Column("contactId") == contactId && Column("messageCode") == code && Column("recordType") == R::kArrival;
}

} // namespace

bool ATReadRecordDBHelper::insertReadRecord(const ATMessageReadRecordItem& record) {
    auto t = Store::table();
    return t && t->insert(record).ok();
}

bool ATReadRecordDBHelper::insertReadRecordWithChatId(std::int64_t chatId, const std::string& recordIds) {
    if (chatId == 0)
        return false;
    auto t = Store::table();
    if (!t)
        return false;
    return t->database()
        ->runTransaction([&] {
            // Replacing inside the same transaction: a failed insert keeps the receipts stored before.
            if (!t->deleteWhere(readReceipts(chatId, recordIds)).ok())
                return false;
            for (const auto& id : ATDBIdList::ids(recordIds)) {
                R row;
                row.contactId = chatId;
                row.recordType = R::kRead;
                row.messageId = std::get<std::int64_t>(id);
                if (!t->insert(row).ok())
                    return false;
            }
            return true;
        })
        .ok();
}

bool ATReadRecordDBHelper::deleteReadRecordWithChatId(std::int64_t chatId, const std::string& recordIds) {
    auto t = Store::table();
    return t && t->deleteWhere(readReceipts(chatId, recordIds)).ok();
}

ATReadRecordDBHelper::Records ATReadRecordDBHelper::selectAllFailReadRecords() {
    return Store::select(Column("recordType") == R::kRead);
}

bool ATReadRecordDBHelper::insertReceiveMessageWithContactId(std::int64_t contactId, std::int64_t messageId,
                                                             std::uint64_t messageCode, bool isSuccess) {
    auto t = Store::table();
    if (!t)
        return false;
    R row;
    row.contactId = contactId;
    row.messageId = messageId;
    row.messageCode = messageCode;
    row.isSuccess = isSuccess;
    row.recordType = R::kArrival;
    return t->database()
        ->runTransaction([&] {
            auto stored = t->selectOne(orm::Query().where(acknowledgement(contactId, messageCode)));
            if (!stored.ok())
                return false;
            if (const auto& held = stored.value()) {
                if (held->messageId > messageId)
                    return true;
                if (held->messageId == messageId)
                    row.isSuccess = row.isSuccess || held->isSuccess;
            }
            return t->deleteWhere(acknowledgement(contactId, messageCode)).ok() && t->insert(row).ok();
        })
        .ok();
}

std::shared_ptr<ATMessageReadRecordItem>
ATReadRecordDBHelper::selectReceiveMessageWithContactId(std::int64_t contactId, std::uint64_t messageCode) {
    auto t = Store::table();
    if (!t)
        return nullptr;
    auto r = t->selectOne(Query().where(acknowledgement(contactId, messageCode)));
    return std::move(r).valueOr(nullptr);
}

bool ATReadRecordDBHelper::updateReceiveMessageSuccess(const Records& records) {
    auto t = Store::table();
    if (!t)
        return false;
    return t->database()
        ->runTransaction([&] {
            for (const auto& r : records) {
                if (!r)
                    return false;
                r->isSuccess = true;
                if (!t->update({"isSuccess"}, *r,
                               acknowledgement(r->contactId, r->messageCode) && Column("messageId") <= r->messageId)
                         .ok())
                    return false;
            }
            return true;
        })
        .ok();
}

ATReadRecordDBHelper::Records ATReadRecordDBHelper::selectAllFailReceiveMessages() {
    return Store::select(Column("recordType") == R::kArrival && Column("isSuccess") == false);
}
