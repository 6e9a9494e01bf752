// ATNoticeMessageDBHelper: every read and write of "NoticeTable" in the signed-in user's database. Class-level, no
// state, any thread; with nobody signed in writers return false and readers nothing or 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ATNoticeMessageItem;

class ATNoticeMessageDBHelper {
public:
    using Notices = std::vector<std::shared_ptr<ATNoticeMessageItem>>;
    ATNoticeMessageDBHelper() = delete;

    // Plain insert; false (the stored row unchanged) when the messageId is stored already.
    static bool insertMessage(const ATNoticeMessageItem& notice);
    // All or none, in one transaction.
    static bool insertMessages(const Notices& notices);
    // Ids joined by ","; pieces that are not decimal ids match nothing.
    static bool deleteMessagesWithMessageIds(const std::string& messageIds);
    static bool deleteAllMessages();

    static std::int64_t selectLocalMaxVersion();
    static std::int64_t selectLocalMaxMessageId();
    static std::int64_t selectMaxMessageIdWithMsgType(std::int64_t msgType);
    // The stored notices with these ids (in any order); pieces that are not decimal ids match nothing.
    static Notices selectMessagesWithMessageIds(const std::string& messageIds);
    // One page of 20 of the group, newest messageId first.
    static Notices selectMessageItemsWithMsgtype(std::int64_t msgType, std::int64_t offset);

    static constexpr std::int64_t kPageSize = 20;
};
