// Column binding of the chat-list row.
#include "Classes/Model/ATChatListItem.h"

// Describes how a chat-list row is stored, pairing each saved field with a column name. The
// description is built on the first call, which the language makes safe between threads, and later
// calls return the same object.
const orm::Binding<ATChatListItem>& ATChatListItem::binding() {
    using C = ATChatListItem;
    // chatlistExisted has no column here, so a loaded row keeps its default of false. The key
    // joins groupId with categoryType, so a chat numbered 7 and a notice group numbered 7 are two
    // separate rows.
    static const auto b = orm::Binding<ATChatListItem>()
                              .column("contactId", &C::contactId)
                              .column("groupId", &C::groupId)
                              .column("categoryType", &C::categoryType)
                              .column("nickname", &C::nickname)
                              .column("community", &C::community)
                              .column("avatarUrl", &C::avatarUrl)
                              .column("sort", &C::sort)
                              .column("unReadCount", &C::unReadCount)
                              .column("markUnRead", &C::markUnRead)
                              .column("audioChat", &C::audioChat)
                              .column("content", &C::content)
                              .column("msgid", &C::msgid)
                              .column("remindState", &C::remindState)
                              .column("msgStatus", &C::msgStatus)
                              .column("isMyMsg", &C::isMyMsg)
                              .column("isRead", &C::isRead)
                              .column("lastMsgTime", &C::lastMsgTime)
                              .column("guid", &C::guid)
                              .constraint("MUTIPRIMARY", {"groupId", "categoryType"});
    return b;
}
