// Key table and column binding of the receipt record.
#include "Classes/Model/ATMessageReadRecordItem.h"

// Maps the same five receipt fields to JSON and to table columns, under names that partly differ:
// messageId is read from "max_msgid" but stored as "messageId". Without a key or constraint the
// table accepts repeated rows, so keeping one row per receipt is up to the code that writes them.
const JsonMapper<ATMessageReadRecordItem>& ATMessageReadRecordItem::keyTable() {
    using R = ATMessageReadRecordItem;
    static const JsonMapper<ATMessageReadRecordItem> table{
        {&R::contactId, {"srcid"}},     {&R::messageCode, {"code"}},    {&R::recordType, {"recordType"}},
        {&R::messageId, {"max_msgid"}}, {&R::isSuccess, {"isSuccess"}},
    };
    return table;
}

const orm::Binding<ATMessageReadRecordItem>& ATMessageReadRecordItem::binding() {
    using R = ATMessageReadRecordItem;
    static const auto b = orm::Binding<ATMessageReadRecordItem>()
                              .column("contactId", &R::contactId)
                              .column("messageCode", &R::messageCode)
                              .column("recordType", &R::recordType)
                              .column("messageId", &R::messageId)
                              .column("isSuccess", &R::isSuccess);
    return b;
}
