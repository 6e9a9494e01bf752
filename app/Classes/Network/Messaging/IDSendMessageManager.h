// IDSendMessageManager: delivers the user's outgoing messages. Two first-in-first-out lines in memory: the send line
// sends one message at a time ("customer.visitor.msg.send"), the upload line uploads one media file at a time
// (preparing it from the photo library first when needed). A media message sits in both: the upload gives it its
// address, then the send line sends it. Each status change goes to the message table, each final result also to the
// chat-list table, and progress to the one delegate (the open conversation).
//
// Main thread only: every entry point, and every answer (requests, uploads, the photo library) arrives there; the
// image compression runs on a global queue and hops back. The locks "com.tenvara.message.commonSend.lock" and
// "com.tenvara.message.upload.lock" guard only the two arrays.
//
// Retries are bounded and spaced on the current Clock: a failed send is tried again after 1, 2, 4, 8 and 16 s (six
// attempts in all), an upload answered 102 after 1 s (61 attempts), one answered 105 after 1 s (at most 10 times);
// then the message fails (status 1). At sign-out (resetForSignOut) the running upload is cancelled and both lines are
// emptied; answers still on their way for the previous member do nothing. Messages that an ended process left in
// status 2 or 3 are marked failed (markInterruptedMessagesFailed) when a member signs in (ATMessageCenter), and
// otherwise once per signed-in member before the first send.
#pragma once

#include "foundation/NSLock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ATMessageItem;

class IDSendMessageManagerDelegate {
public:
    virtual ~IDSendMessageManagerDelegate() = default;
    virtual void sendMessageBeginSending(const std::string& guid, std::int32_t indexId, bool isUploading) = 0;
    virtual void sendMessageFinishWithGuid(const std::string& guid, std::int64_t msgid, std::int64_t recordId,
                                           std::int32_t indexId) = 0;
    virtual void sendMessageFailWithGuid(const std::string& guid, std::int32_t indexId) = 0;
    virtual void sendMessageUploadingFileProgress(double progress, const std::string& guid, std::int32_t indexId) = 0;
};

struct IDSendMessageListItem {
    std::shared_ptr<ATMessageItem> message;
    std::string content;
    std::uint64_t sendMessageType = 0;
    std::int32_t messageType = 0;
    std::string guid;
    std::int32_t indexId = 0;
    std::int32_t retryCount = 1;
    std::int32_t transientCount = 0; // uploads answered 105
    bool isFileMessage = false;
    bool isFileSendFail = false;

    static std::shared_ptr<IDSendMessageListItem> factorySendMessage(const std::shared_ptr<ATMessageItem>& message,
                                                                     const std::string& content,
                                                                     std::int32_t messageType,
                                                                     std::uint64_t sendMessageType, bool isFileMessage);
};

class IDSendMessageManager {
public:
    static constexpr std::int32_t kMaxSendAttempts = 6;
    static constexpr std::int32_t kMaxUploadAttempts = 61;
    static constexpr std::int32_t kMaxTransientRestarts = 10;
    static constexpr std::int64_t kUploadResultRetry = 102;
    static constexpr std::int64_t kUploadResultRestart = 105;

    static IDSendMessageManager& shared();

    void sendMessage(const std::shared_ptr<ATMessageItem>& message, std::uint64_t sendMessageType);
    void deleteSendMessageWithGuid(const std::string& guid);
    // The member's cancel: a waiting message is withdrawn as above; the one whose file is being uploaded has its
    // transfer cancelled and fails (the delegate hears sendMessageFailWithGuid), and the next upload starts.
    void cancelSendMessageWithGuid(const std::string& guid);
    void deleteAllSendMessage();
    void resetForSignOut();
    // Status 1 on every stored message left in status 2 or 3 that is on neither line; the member's first send then
    // does not do it again.
    void markInterruptedMessagesFailed();

    std::shared_ptr<IDSendMessageManagerDelegate> sendCommonMessageDelegate() const { return delegate_.lock(); }
    void setSendCommonMessageDelegate(const std::shared_ptr<IDSendMessageManagerDelegate>& delegate) {
        delegate_ = delegate;
    }
    const std::optional<std::string>& uploadGuid() const { return uploadGuid_; }
    double uploadPercent() const { return uploadPercent_; }

    static std::string factoryContentForMessage(const ATMessageItem& message);
    // The data a picked picture is sent as (compression, HEIC to JPEG); `thumbnail` gets the small copy, if any.
    static std::vector<std::uint8_t> preparedImageData(const std::vector<std::uint8_t>& data, bool isOriginal,
                                                       std::vector<std::uint8_t>* thumbnail);

    // The pause before send attempt n + 1 after n failures (tests shorten it).
    void setSendRetryDelay(std::function<double(std::int32_t failures)> delay);
    std::size_t sendLineCount() const;
    std::size_t uploadLineCount() const;

private:
    IDSendMessageManager() = default;
    using Entry = std::shared_ptr<IDSendMessageListItem>;

    void commonSendLine_insertListItem(const Entry& entry);
    void commonSendLine_sendTopListItem();
    void commonSendLine_removeListItem(const std::string& guid);
    Entry findSendingListItemWithGuid(const std::string& guid);
    void reqForSendMessage(const Entry& entry);
    void udpSendMessageSuccessWithTime(std::int64_t time, std::int64_t msgid, std::int64_t recordId,
                                       const std::string& guid);
    void udpSendMessageFailWithGuid(const std::string& guid);

    void fileSendLine_insertListItem(const Entry& entry);
    void fileSendLine_sendTopListItem();
    void fileSendLine_sendTopListItemWithPathExist(const Entry& entry);
    void fileSendLine_removeListItem(const std::string& guid);
    void fileSendCallbackWithResult(std::int64_t result, const std::string& guid, const std::string& fileUrl);
    void fileSendLine_callbackWithGuid(const std::string& guid, const std::string& fileUrl, bool isSuccess);
    void fileSendMessageFail(const Entry& entry, const std::string& guid);
    void prepareFromPhotoLibrary(const Entry& entry);
    void writeFailed(const ATMessageItem& message);
    void recoverOncePerMember();

    std::optional<std::string> uploadGuid_;
    double uploadPercent_ = 0;
    std::weak_ptr<IDSendMessageManagerDelegate> delegate_;
    mutable NSLock commonSendLock_{"com.tenvara.message.commonSend.lock"};
    std::vector<Entry> commonSendMessageList_;
    bool isCommonMessageSending_ = false;
    mutable NSLock uploadLock_{"com.tenvara.message.upload.lock"};
    std::vector<Entry> uploadMessageList_;
    bool isFileUploading_ = false;
    bool isPressFile_ = false;
    std::optional<std::string> runningUploadId_;
    std::uint64_t generation_ = 0;
    std::int64_t recoveredUid_ = 0;
    std::function<double(std::int32_t)> sendRetryDelay_;
};
