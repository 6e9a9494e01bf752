// ATSyncTallyItem: one stored row of "SyncTallyTable", what the pages of an unfinished post-connect sync have counted
// so far, so that a sync cut off by a killed app still builds the chat-list rows of the pages it stored. One header
// row (`kind` 0) holds the member and the unread baseline; every message (`kind` 1, `itemKey` its guid) and notice
// (`kind` 2, `itemKey` its message id in decimal) the sync stored has a row with its page order (`seq`) and whether
// it counts as unread. The rows are written in the transaction that stores their page and deleted in the one that
// writes the chat-list rows. A shared record without a lock.
#pragma once

#include <cstdint>
#include <string>

#include "packages/orm/Binding.h"

struct ATSyncTallyItem {
    enum : std::int64_t { kKindHeader = 0, kKindMessage = 1, kKindNotice = 2 };

    std::string rowKey; // "header", "m" + guid or "n" + message id
    std::int64_t kind = kKindHeader;
    std::string itemKey;
    std::int64_t seq = 0;
    bool counted = false;
    std::int64_t uid = 0;
    std::int64_t baseChat = 0;
    std::int64_t baseNotice = 0;

    static ATSyncTallyItem header(std::int64_t uid, std::int64_t baseChat, std::int64_t baseNotice);
    static ATSyncTallyItem message(const std::string& guid, std::int64_t seq, bool counted);
    static ATSyncTallyItem notice(std::int64_t messageId, std::int64_t seq, bool counted);

    // Eight columns in field order, `rowKey` the primary key.
    static const orm::Binding<ATSyncTallyItem>& binding();
};
