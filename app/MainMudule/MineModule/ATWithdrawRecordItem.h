// ATWithdrawRecordItem: one withdrawal as "qly.UserData.getUserWithdrawalList" lists it: "id" (recordId), "title",
// "way" (0 WeChat, anything else Alipay), "state" (status: 0 under way, 2 refused, anything else done), "info",
// "amount" (shown as sent) and "ctime" (Unix seconds). Read by the key-table mapper: numbers and texts both read,
// a missing key leaves its field empty. Plain record, shared with the rows through std::shared_ptr.
#pragma once

#include "foundation/JsonMapper.h"

#include <cstdint>
#include <string>

struct ATWithdrawRecordItem {
    std::string recordId;
    std::string title;
    std::uint64_t way = 0;
    std::uint64_t status = 0;
    std::string info;
    std::string amount;
    std::string ctime;

    static const JsonMapper<ATWithdrawRecordItem>& keyTable();
};

// ATPrizeRecordItem: one bonus credited, as "qly.UserData.getUserRewardList" lists it: "id", "title", "info",
// "amount" (yuan), "ctime"; every field text (a number reads as its decimal text).
struct ATPrizeRecordItem {
    std::string recordId;
    std::string title;
    std::string info;
    std::string amount;
    std::string ctime;

    static const JsonMapper<ATPrizeRecordItem>& keyTable();
};
