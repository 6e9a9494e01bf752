// ATMessageDBHelper: every read and write of "MessageTable" in the signed-in user's database. Class-level operations
// only; each fetches the table handle at the call and keeps nothing. With nobody signed in every operation does
// nothing: writers return false, readers an empty list, null or 0. Any thread; no lock of its own (each operation is
// atomic in the store, the two batches through their transaction). Chat ids and message ids are 64-bit throughout.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ATMessageItem;

class ATMessageDBHelper {
public:
    using Messages = std::vector<std::shared_ptr<ATMessageItem>>;
    ATMessageDBHelper() = delete;

    // Plain insert with every column; false (the stored row unchanged) when the guid is stored already.
    static bool insertMessage(const ATMessageItem& message);
    // One transaction that commits only when every insert succeeded; otherwise the table stays as it was.
    static bool insertMessages(const Messages& messages);
    static bool deleteAllMessages();
    static bool deleteMessageWithGuid(const std::string& guid);
    // Guids joined by ","; an empty piece matches nothing.
    static bool deleteMessagesWithGuids(const std::string& guids);
    static bool updateMessageUrl(const std::string& url, const std::string& guid);
    // filepath and filesize of the row of the record's guid.
    static bool updateMessageFilepath(const ATMessageItem& message);
    // content and msgType of the row of the record's guid.
    static bool updateMessageRevoke(const ATMessageItem& message);
    static bool updateMessageStatus(std::uint64_t status, const std::string& guid);
    // status, msgid, recordId and msgTime from the server's answer, on the row of `guid`.
    static bool updateMessageSuccess(const ATMessageItem& answer, const std::string& guid);
    // status 1 on every row whose status is not 0.
    static bool updateSendingMessageFail();
    // isRead of each record on its guid's row, in one transaction; the first failure rolls all back.
    static bool updateMessagesRead(const Messages& messages);
    static bool updateVoiceTranslateText(const ATMessageItem& message);
    static bool updateMessagesReadStatusWithChatId(std::int64_t chatId, std::int64_t readTime,
                                                   const std::vector<std::int64_t>& msgids);
    // viewed YES on the chat's received messages that are not viewed yet.
    static bool updateMessagesViewedWithChatId(std::int64_t chatId);
    static bool updateAudioMessageFilepath(const std::string& path, double duration, const std::string& guid);

    static std::shared_ptr<ATMessageItem> selectMessageWithGuid(const std::string& guid);
    // The chat's received, done message with the largest msgid, or null.
    static std::shared_ptr<ATMessageItem> selectLocalMaxMessageIdWithChatId(std::int64_t chatId);
    // Largest versionId / msgid of received, done messages; 0 when none.
    static std::int64_t selectLocalMaxVersion();
    static std::int64_t selectLocalMaxMessageId();
    static Messages selectUnViewMessageListWithChatId(std::int64_t chatId);
    static Messages selectUnSuccessMessageListWithChatId(std::int64_t chatId);
    // One page of 20: unsent rows first (status descending), then newest msgid, then msgTime.
    static Messages selectMessageListWithChatId(std::int64_t chatId, std::int64_t offset);
    static Messages selectLocalMessagesWithGuids(const std::string& guids);
    static Messages selectMessagesBiggerThanMsgid(std::int64_t msgid, std::int64_t chatId);
    static Messages selectFileMessages();

    static constexpr std::int64_t kPageSize = 20;
};
