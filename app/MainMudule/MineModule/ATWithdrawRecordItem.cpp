// The key tables of the wallet's records.
#include "MainMudule/MineModule/ATWithdrawRecordItem.h"

// Maps the JSON keys of withdrawals and prizes to the fields of their records, with one table per
// record type.
const JsonMapper<ATWithdrawRecordItem>& ATWithdrawRecordItem::keyTable() {
    using R = ATWithdrawRecordItem;
    // Built on the first call and kept, so the returned reference stays valid. The key "state"
    // fills status.
    static const JsonMapper<R> table{
        {&R::recordId, {"id"}}, {&R::title, {"title"}},   {&R::way, {"way"}},     {&R::status, {"state"}},
        {&R::info, {"info"}},   {&R::amount, {"amount"}}, {&R::ctime, {"ctime"}},
    };
    return table;
}

const JsonMapper<ATPrizeRecordItem>& ATPrizeRecordItem::keyTable() {
    using R = ATPrizeRecordItem;
    static const JsonMapper<R> table{
        {&R::recordId, {"id"}},   {&R::title, {"title"}}, {&R::info, {"info"}},
        {&R::amount, {"amount"}}, {&R::ctime, {"ctime"}},
    };
    return table;
}
