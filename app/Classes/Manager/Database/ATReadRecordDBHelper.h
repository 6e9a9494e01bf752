// ATReadRecordDBHelper: the receipts the server has not confirmed yet, in "ReadRecordTable": read receipts
// (recordType 1, one row per message id) and arrival acknowledgements (recordType 0, one row per contact and code).
// Operations on one kind never touch rows of the other. Class-level, no state, any thread; with nobody signed in
// writers return false and readers nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ATMessageReadRecordItem;

class ATReadRecordDBHelper {
public:
    using Records = std::vector<std::shared_ptr<ATMessageReadRecordItem>>;
    ATReadRecordDBHelper() = delete;

    static bool insertReadRecord(const ATMessageReadRecordItem& record);
    // Stores one read receipt per id of "12,15," for the chat, replacing the same ids, in one transaction. Chat 0 is
    // refused.
    static bool insertReadRecordWithChatId(std::int64_t chatId, const std::string& recordIds);
    // Deletes the chat's read receipts of those ids; arrival acknowledgements stay.
    static bool deleteReadRecordWithChatId(std::int64_t chatId, const std::string& recordIds);
    static Records selectAllFailReadRecords();
    // Records the acknowledgement point of (contact, code), in one transaction. The point never moves backwards: a
    // lower id than the stored one changes nothing, the same id only adds the confirmation.
    static bool insertReceiveMessageWithContactId(std::int64_t contactId, std::int64_t messageId,
                                                  std::uint64_t messageCode, bool isSuccess);
    static std::shared_ptr<ATMessageReadRecordItem> selectReceiveMessageWithContactId(std::int64_t contactId,
                                                                                      std::uint64_t messageCode);
    // Marks confirmed every acknowledgement of each record's contact and code up to its messageId (and the records).
    static bool updateReceiveMessageSuccess(const Records& records);
    static Records selectAllFailReceiveMessages();
};
