// Message table operations over the table handle of the signed-in user's database.
#include "Classes/Manager/Database/ATMessageDBHelper.h"

#include "Classes/Manager/Database/ATDBIdList.h"
#include "Classes/Manager/Database/ATDBTable.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Model/ATMessageItem.h"

using orm::Column;
using orm::Query;

namespace {

using Store = ATDBTable<ATMessageItem, &ATDatabaseManager::userTableOfMessage>;

orm::Condition received() {
    return Column("status") == 0 && Column("isMyMsg") == false;
}

} // namespace

bool ATMessageDBHelper::insertMessage(const ATMessageItem& message) {
    auto t = Store::table();
    return t && t->insert(message).ok();
}

bool ATMessageDBHelper::insertMessages(const Messages& messages) {
    auto t = Store::table();
    return t && t->insert(messages).ok();
}

bool ATMessageDBHelper::deleteAllMessages() {
    auto t = Store::table();
    return t && t->deleteAll().ok();
}

bool ATMessageDBHelper::deleteMessageWithGuid(const std::string& guid) {
    auto t = Store::table();
    return t && t->deleteWhere(Column("guid") == guid).ok();
}

bool ATMessageDBHelper::deleteMessagesWithGuids(const std::string& guids) {
    auto t = Store::table();
    return t && t->deleteWhere(Column("guid").in(ATDBIdList::guids(guids))).ok();
}

bool ATMessageDBHelper::updateMessageUrl(const std::string& url, const std::string& guid) {
    ATMessageItem v;
    v.fileurl = url;
    return Store::update({"fileurl"}, v, Column("guid") == guid);
}

bool ATMessageDBHelper::updateMessageFilepath(const ATMessageItem& message) {
    return Store::update({"filepath", "filesize"}, message, Column("guid") == message.guid);
}

bool ATMessageDBHelper::updateMessageRevoke(const ATMessageItem& message) {
    return Store::update({"content", "msgType"}, message, Column("guid") == message.guid);
}

bool ATMessageDBHelper::updateMessageStatus(std::uint64_t status, const std::string& guid) {
    ATMessageItem v;
    v.status = status;
    return Store::update({"status"}, v, Column("guid") == guid);
}

bool ATMessageDBHelper::updateMessageSuccess(const ATMessageItem& answer, const std::string& guid) {
    return Store::update({"status", "msgid", "recordId", "msgTime"}, answer, Column("guid") == guid);
}

bool ATMessageDBHelper::updateSendingMessageFail() {
    ATMessageItem v;
    v.status = ATMessageItem::kStatusFailed;
    return Store::update({"status"}, v, Column("status") != 0);
}

bool ATMessageDBHelper::updateMessagesRead(const Messages& messages) {
    auto t = Store::table();
    if (!t)
        return false;
    return t->database()
        ->runTransaction([&] {
            for (const auto& m : messages)
                if (!m || !t->update({"isRead"}, *m, Column("guid") == m->guid).ok())
                    return false;
            return true;
        })
        .ok();
}

bool ATMessageDBHelper::updateVoiceTranslateText(const ATMessageItem& message) {
    return Store::update({"voiceTranslateText"}, message, Column("guid") == message.guid);
}

bool ATMessageDBHelper::updateMessagesReadStatusWithChatId(std::int64_t chatId, std::int64_t readTime,
                                                           const std::vector<std::int64_t>& msgids) {
    ATMessageItem v;
    v.isRead = true;
    v.readTime = readTime;
    return Store::update({"isRead", "readTime"}, v,
                         Column("chatId") == chatId && Column("msgid").in(ATDBIdList::ids(msgids)));
}

bool ATMessageDBHelper::updateMessagesViewedWithChatId(std::int64_t chatId) {
    ATMessageItem v;
    v.viewed = true;
    return Store::update({"viewed"}, v,
                         Column("chatId") == chatId && Column("isMyMsg") == false && Column("viewed") == false);
}

bool ATMessageDBHelper::updateAudioMessageFilepath(const std::string& path, double duration, const std::string& guid) {
    ATMessageItem v;
    v.setFilepath(path);
    v.duration = duration;
    return Store::update({"filepath", "duration"}, v, Column("guid") == guid);
}

std::shared_ptr<ATMessageItem> ATMessageDBHelper::selectMessageWithGuid(const std::string& guid) {
    return Store::first(Query().where(Column("guid") == guid));
}

std::shared_ptr<ATMessageItem> ATMessageDBHelper::selectLocalMaxMessageIdWithChatId(std::int64_t chatId) {
    return Store::first(Query().where(Column("chatId") == chatId && received()).orderBy({Column("msgid").desc()}));
}

std::int64_t ATMessageDBHelper::selectLocalMaxVersion() {
    auto m = Store::first(Query().where(received()).orderBy({Column("versionId").desc()}));
    return m ? m->versionId : 0;
}

std::int64_t ATMessageDBHelper::selectLocalMaxMessageId() {
    auto m = Store::first(Query().where(received()).orderBy({Column("msgid").desc()}));
    return m ? m->msgid : 0;
}

ATMessageDBHelper::Messages ATMessageDBHelper::selectUnViewMessageListWithChatId(std::int64_t chatId) {
    return Store::select(Query()
                             .where(Column("chatId") == chatId && Column("viewed") == false)
                             .orderBy({Column("msgid").desc(), Column("msgTime").desc()}));
}

ATMessageDBHelper::Messages ATMessageDBHelper::selectUnSuccessMessageListWithChatId(std::int64_t chatId) {
    return Store::select(Query()
                             .where(Column("chatId") == chatId && Column("status") != 0)
                             .orderBy({Column("status").asc(), Column("msgid").desc(), Column("msgTime").desc()}));
}

ATMessageDBHelper::Messages ATMessageDBHelper::selectMessageListWithChatId(std::int64_t chatId, std::int64_t offset) {
    return Store::select(Query()
                             .where(Column("chatId") == chatId)
                             .orderBy({Column("status").desc(), Column("msgid").desc(), Column("msgTime").desc()})
                             .limit(kPageSize)
                             .offset(offset));
}

ATMessageDBHelper::Messages ATMessageDBHelper::selectLocalMessagesWithGuids(const std::string& guids) {
    return Store::select(Query().where(Column("guid").in(ATDBIdList::guids(guids))));
}

ATMessageDBHelper::Messages ATMessageDBHelper::selectMessagesBiggerThanMsgid(std::int64_t msgid, std::int64_t chatId) {
    return Store::select(Query()
                             .where(Column("chatId") == chatId && Column("msgid") > msgid)
                             .orderBy({Column("msgid").desc(), Column("msgTime").desc()}));
}

ATMessageDBHelper::Messages ATMessageDBHelper::selectFileMessages() {
    return Store::select(Query().where(Column("msgType") == ATMessageItem::kTypeFile));
}
