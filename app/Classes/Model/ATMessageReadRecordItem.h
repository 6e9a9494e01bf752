// ATMessageReadRecordItem: one receipt the server has not confirmed yet, a read receipt (recordType 1, one row per
// message id) or an arrival acknowledgement (recordType 0, one row per contact and code), in "ReadRecordTable".
// A plain record without a lock.
#pragma once

#include <cstdint>

#include "foundation/JsonMapper.h"
#include "packages/orm/Binding.h"

struct ATMessageReadRecordItem {
    enum : std::uint64_t { kArrival = 0, kRead = 1 };

    std::int64_t contactId = 0;    // chat id, or the notice group for a notice acknowledgement
    std::uint64_t messageCode = 0; // 5 chat messages, 2 notices; 0 in read receipts
    std::uint64_t recordType = 0;
    std::int64_t messageId = 0;
    bool isSuccess = false; // arrival acknowledgements: confirmed by the server

    // "srcid", "code" and "max_msgid" of an "msg.member.msg.arriveBatch" answer; the others by their own names.
    static const JsonMapper<ATMessageReadRecordItem>& keyTable();
    // Five integer columns; no key, no index.
    static const orm::Binding<ATMessageReadRecordItem>& binding();
};
