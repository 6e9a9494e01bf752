// The stored rows of an unfinished sync's tally.
#include "Classes/Model/ATSyncTallyItem.h"

ATSyncTallyItem ATSyncTallyItem::header(std::int64_t uid, std::int64_t baseChat, std::int64_t baseNotice) {
    ATSyncTallyItem row;
    row.rowKey = "header";
    row.kind = kKindHeader;
    row.uid = uid;
    row.baseChat = baseChat;
    row.baseNotice = baseNotice;
    return row;
}

ATSyncTallyItem ATSyncTallyItem::message(const std::string& guid, std::int64_t seq, bool counted) {
    ATSyncTallyItem row;
    row.rowKey = "m" + guid;
    row.kind = kKindMessage;
    row.itemKey = guid;
    row.seq = seq;
    row.counted = counted;
    return row;
}

ATSyncTallyItem ATSyncTallyItem::notice(std::int64_t messageId, std::int64_t seq, bool counted) {
    ATSyncTallyItem row;
    row.rowKey = "n" + std::to_string(messageId);
    row.kind = kKindNotice;
    row.itemKey = std::to_string(messageId);
    row.seq = seq;
    row.counted = counted;
    return row;
}

const orm::Binding<ATSyncTallyItem>& ATSyncTallyItem::binding() {
    static const auto b = orm::Binding<ATSyncTallyItem>()
                              .column("rowKey", &ATSyncTallyItem::rowKey)
                              .primaryKey()
                              .column("kind", &ATSyncTallyItem::kind)
                              .column("itemKey", &ATSyncTallyItem::itemKey)
                              .column("seq", &ATSyncTallyItem::seq)
                              .column("counted", &ATSyncTallyItem::counted)
                              .column("uid", &ATSyncTallyItem::uid)
                              .column("baseChat", &ATSyncTallyItem::baseChat)
                              .column("baseNotice", &ATSyncTallyItem::baseNotice);
    return b;
}
