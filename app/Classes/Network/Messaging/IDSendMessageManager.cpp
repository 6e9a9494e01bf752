// The send line and the upload line.
#include "Classes/Network/Messaging/IDSendMessageManager.h"

#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Manager/Message/IDMessageUtility.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Network/ATUdpFileTaskManager.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "Classes/Network/Messaging/ATMessageParserManager.h"
#include "Classes/Network/Messaging/ATMessagingNetwork.h"
#include "Shared/ATImageHelper.h"
#include "foundation/Dispatch.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "media/photos/PHImageDecoder.h"
#include "media/photos/PHPhotoLibrary.h"
#include "packages/orm/Condition.h"
#include "uikit/drawing/UIImage.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// Sends messages strictly one after another while their files are uploaded on a second line. A
// message with a file that has no URL yet gets an entry in both lines; the two entries share the
// message object but have their own content and counters. The send line stops at such a head until
// the upload line stores the URL, rebuilds the content and wakes it, or marks the entry as failed.
// Each line keeps its head in the list until a final result and then starts the next one. Answers
// and delayed retries capture the generation and are ignored after a sign-out has raised it.
bool needsUpload(const ATMessageItem& m) {
    return m.fileurl.empty() || m.fileurl == "(null)";
}

// JSON has no infinity or NaN and the library would write "null" for them, so they become "0".
// Other values take the JSON form: 1.5 gives "1.5" and 3.0 gives "3.0".
std::string numberText(double value) {
    if (!std::isfinite(value))
        return "0";
    return nlohmann::json(value).dump();
}

// Absent data, data that is not an object and a missing key all give 0, so an answer without these
// fields still counts as an answer.
std::int64_t int64Of(const std::optional<nlohmann::json>& data, const char* key) {
    if (!data || !data->is_object())
        return 0;
    auto it = data->find(key);
    return it == data->end() ? 0 : ATMessageParserManager::integerValue(*it);
}

} // namespace

std::shared_ptr<IDSendMessageListItem>
IDSendMessageListItem::factorySendMessage(const std::shared_ptr<ATMessageItem>& message, const std::string& content,
                                          std::int32_t messageType, std::uint64_t sendMessageType, bool isFileMessage) {
    auto entry = std::make_shared<IDSendMessageListItem>();
    entry->message = message;
    entry->content = content;
    entry->messageType = messageType;
    entry->sendMessageType = sendMessageType;
    entry->isFileMessage = isFileMessage;
    entry->guid = message ? message->guid : "";
    // Counts attempts, not repeats: the first try is already number 1, so a limit of n allows n
    // tries in all.
    entry->retryCount = 1;
    return entry;
}

IDSendMessageManager& IDSendMessageManager::shared() {
    static IDSendMessageManager* manager = new IDSendMessageManager();
    return *manager;
}

// Builds the JSON text sent as "content"; numbers are written as strings and the keys keep the
// order in which they are added. `put` leaves out empty values, so a picture that is not uploaded
// yet has no "url" at all. The text therefore has to be built again once the URL is known.
std::string IDSendMessageManager::factoryContentForMessage(const ATMessageItem& m) {
    nlohmann::ordered_json c = nlohmann::ordered_json::object();
    auto put = [&](const char* key, const std::string& value) {
        if (!value.empty())
            c[key] = value;
    };
    switch (m.msgType) {
        case ATMessageItem::kTypeText:
            c["type"] = "0";
            put("content", m.content);
            break;
        case ATMessageItem::kTypeImage:
            c["type"] = "3";
            put("url", m.fileurl);
            put("width", std::to_string(m.width));
            put("height", std::to_string(m.height));
            break;
        case ATMessageItem::kTypeLocation:
            c["type"] = "4";
            put("content", m.content);
            put("filename", m.filename);
            put("longitude", numberText(m.longitude));
            put("latitude", numberText(m.latitude));
            break;
        case ATMessageItem::kTypeVoice:
            c["type"] = "5";
            put("url", m.fileurl);
            put("duration", numberText(m.duration));
            break;
        case ATMessageItem::kTypeFile:
            c["type"] = "6";
            put("url", m.fileurl);
            put("filename", m.filename);
            put("width", std::to_string(m.width));
            put("height", std::to_string(m.height));
            put("size", std::to_string(m.filesize));
            break;
        case ATMessageItem::kTypeVideo:
            c["type"] = "8";
            put("url", m.fileurl);
            put("width", std::to_string(m.width));
            put("height", std::to_string(m.height));
            put("duration", numberText(m.duration));
            put("size", std::to_string(m.filesize));
            break;
        // A type without a case is sent as a text message with a fixed notice, so the entry still
        // passes through the line.
        default:
            c["type"] = "0";
            c["content"] = "暂不支持的消息类型";
            break;
    }
    // With the `replace` handler invalid UTF-8 becomes the replacement character; the default
    // handler would throw here.
    return c.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Takes the number of failures so far and returns seconds. An empty function brings back the
// doubling delay.
void IDSendMessageManager::setSendRetryDelay(std::function<double(std::int32_t)> delay) {
    sendRetryDelay_ = std::move(delay);
}

// The message being sent is included, as it leaves the list only with its final result.
std::size_t IDSendMessageManager::sendLineCount() const {
    std::lock_guard lock(commonSendLock_);
    return commonSendMessageList_.size();
}

std::size_t IDSendMessageManager::uploadLineCount() const {
    std::lock_guard lock(uploadLock_);
    return uploadMessageList_.size();
}

// Sets messages left as created or sending to failed when no entry of the send line stands for
// them any more. Those rows come from a run that ended, or from a line that was cleared, before
// the server's answer.
void IDSendMessageManager::markInterruptedMessagesFailed() {
    auto table = ATDatabaseManager::userTableOfMessage();
    if (!table)
        return;
    recoveredUid_ = ATCurrentAccountSource::currentUid();
    // The guids are copied under the lock so that the database update runs without it. Each one
    // narrows the condition, which keeps messages still in the line from being marked as failed.
    std::vector<std::string> waiting;
    {
        std::lock_guard lock(commonSendLock_);
        for (const auto& e : commonSendMessageList_)
            waiting.push_back(e->guid);
    }
    ATMessageItem failed;
    // The update names "status" as its one column, so the other fields of this otherwise empty
    // item do not reach the rows.
    failed.status = ATMessageItem::kStatusFailed;
    orm::Condition where = orm::Column("status") == std::int64_t(ATMessageItem::kStatusSending) ||
                           orm::Column("status") == std::int64_t(ATMessageItem::kStatusCreated);
    for (const auto& guid : waiting)
        where = where && orm::Column("guid") != guid;
    (void)table->update({"status"}, failed, where);
}

void IDSendMessageManager::recoverOncePerMember() {
    std::int64_t uid = ATCurrentAccountSource::currentUid();
    // A uid of 0 means that nobody is signed in. For a member already handled this is a plain
    // comparison, cheap enough to run on each send.
    if (uid == 0 || uid == recoveredUid_)
        return;
    recoveredUid_ = uid;
    markInterruptedMessagesFailed();
}

// Queues a message for sending and, when its file has no URL yet, for upload too. A null message
// or an empty guid is ignored, since answers, retries and deletions find their entry by guid.
void IDSendMessageManager::sendMessage(const std::shared_ptr<ATMessageItem>& message, std::uint64_t sendMessageType) {
    assert(RunLoop::isMainThread());
    if (!message || message->guid.empty())
        return;
    recoverOncePerMember();
    std::string content = factoryContentForMessage(*message);
    bool isFile = false;
    std::int32_t messageType = 0;
    switch (message->msgType) {
        case ATMessageItem::kTypeImage:
        case ATMessageItem::kTypeVoice:
        case ATMessageItem::kTypeVideo:
            isFile = true;
            break;
        case ATMessageItem::kTypeFile:
            isFile = true;
            messageType = 7;
            break;
        default:
            break;
    }
    // A file message that already has its URL, such as one whose upload succeeded before its
    // sending failed, goes to the send line alone.
    bool upload = isFile && needsUpload(*message);
    // The send line has to come first: the upload can fail at once, for example when the photo
    // asset is gone, and that failure is marked on the send line's entry.
    commonSendLine_insertListItem(
        IDSendMessageListItem::factorySendMessage(message, content, messageType, sendMessageType, isFile));
    if (upload)
        fileSendLine_insertListItem(
            IDSendMessageListItem::factorySendMessage(message, content, messageType, sendMessageType, isFile));
}

// --- send line ---------------------------------------------------------------------------------------------------

void IDSendMessageManager::commonSendLine_insertListItem(const Entry& entry) {
    {
        std::lock_guard lock(commonSendLock_);
        commonSendMessageList_.push_back(entry);
    }
    // Called for each new entry; when another message is on its way the call returns without doing
    // anything.
    commonSendLine_sendTopListItem();
}

// Starts the head of the line if nothing is being sent. The head is only looked at here and stays
// in the list, so a retry finds it in the same place and later messages cannot overtake it.
void IDSendMessageManager::commonSendLine_sendTopListItem() {
    Entry head;
    {
        std::lock_guard lock(commonSendLock_);
        if (commonSendMessageList_.empty()) {
            isCommonMessageSending_ = false;
            return;
        }
        if (isCommonMessageSending_)
            return;
        head = commonSendMessageList_.front();
    }
    // The upload failed while this entry was waiting. Removing it calls back into this method for
    // the next one.
    if (head->isFileSendFail) {
        commonSendLine_removeListItem(head->guid);
        return;
    }
    auto delegate = delegate_.lock();
    // The head still waits for its URL, so the line stops here. With picture A before text B, B is
    // not sent until A is done. The busy flag stays false so that the end of the upload can start
    // the head. Until then each new message comes through here again, and the delegate may hear of
    // the same guid more than once.
    if (head->isFileMessage && needsUpload(*head->message)) {
        head->message->status = ATMessageItem::kStatusSending;
        (void)ATMessageDBHelper::updateMessageStatus(ATMessageItem::kStatusSending, head->guid);
        if (delegate)
            delegate->sendMessageBeginSending(head->guid, head->indexId, true);
        return;
    }
    // Set before the request goes out, so that a message added meanwhile does not start a second
    // one.
    isCommonMessageSending_ = true;
    head->message->status = ATMessageItem::kStatusSending;
    (void)ATMessageDBHelper::updateMessageStatus(ATMessageItem::kStatusSending, head->guid);
    if (delegate)
        delegate->sendMessageBeginSending(head->guid, head->indexId, false);
    reqForSendMessage(head);
}

// Frees the line and starts the next head even when the guid is empty or no longer listed;
// otherwise an answer for a vanished entry would leave the line busy. It must not be used for a
// waiting message while another is being sent, as it clears the busy flag.
void IDSendMessageManager::commonSendLine_removeListItem(const std::string& guid) {
    if (!guid.empty()) {
        std::lock_guard lock(commonSendLock_);
        auto it = std::find_if(commonSendMessageList_.begin(), commonSendMessageList_.end(),
                               [&](const Entry& e) { return e->guid == guid; });
        if (it != commonSendMessageList_.end())
            commonSendMessageList_.erase(it);
    }
    isCommonMessageSending_ = false;
    commonSendLine_sendTopListItem();
}

IDSendMessageManager::Entry IDSendMessageManager::findSendingListItemWithGuid(const std::string& guid) {
    std::lock_guard lock(commonSendLock_);
    for (const auto& e : commonSendMessageList_) {
        if (e->guid == guid)
            return e;
    }
    return nullptr;
}

// The guid goes out as "pro_msg_id", so repeated attempts carry the same id. The callback keeps
// the guid and not the entry, and looks the entry up when the answer arrives.
void IDSendMessageManager::reqForSendMessage(const Entry& entry) {
    const std::uint64_t generation = generation_;
    const std::string guid = entry->guid;
    ATMessagingNetwork::network()->reqWithInterface(
        "customer.visitor.msg.send", {{"content", entry->content}, {"pro_msg_id", guid}},
        [this, generation, guid](unsigned status, std::int32_t code, const std::optional<std::string>&,
                                 const std::optional<nlohmann::json>& data) {
            if (generation != generation_)
                return;
            // Both have to be right: the transport's status and the server's own code, where 0 is
            // success.
            if (status != ATUdpNetwork::kStatusSuccess || code != 0)
                return udpSendMessageFailWithGuid(guid);
            udpSendMessageSuccessWithTime(int64Of(data, "time"), int64Of(data, "msgid"), int64Of(data, "recordid"),
                                          guid);
        });
}

// Writes the server's id, record id and time to the message and to the chat list by guid, which
// works even when the entry has left the line. Objects in memory and the delegate follow, and only
// then is the entry removed, because the removal may start the next message at once.
void IDSendMessageManager::udpSendMessageSuccessWithTime(std::int64_t time, std::int64_t msgid, std::int64_t recordId,
                                                         const std::string& guid) {
    ATMessageItem answer;
    answer.status = ATMessageItem::kStatusDone;
    answer.msgTime = time;
    answer.msgid = msgid;
    answer.recordId = recordId;
    (void)ATMessageDBHelper::updateMessageSuccess(answer, guid);
    (void)ATChatListDBHelper::updateChatlistMessageStatus(ATMessageItem::kStatusDone, msgid, time, guid);
    if (auto entry = findSendingListItemWithGuid(guid)) {
        entry->message->status = ATMessageItem::kStatusDone;
        entry->message->msgid = msgid;
        entry->message->recordId = recordId;
        entry->message->msgTime = time;
    }
    if (auto delegate = delegate_.lock())
        delegate->sendMessageFinishWithGuid(guid, msgid, recordId, 0);
    commonSendLine_removeListItem(guid);
    NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterDidSendMessageCallback);
}

// A failed message has no server id or time, so the chat-list update gets zeros for them.
void IDSendMessageManager::writeFailed(const ATMessageItem& message) {
    (void)ATMessageDBHelper::updateMessageStatus(ATMessageItem::kStatusFailed, message.guid);
    (void)ATChatListDBHelper::updateChatlistMessageStatus(ATMessageItem::kStatusFailed, 0, 0, message.guid);
}

// Tries the same head again after a pause until kMaxSendAttempts tries are used up, then marks it
// as failed and lets the line move on.
void IDSendMessageManager::udpSendMessageFailWithGuid(const std::string& guid) {
    auto entry = findSendingListItemWithGuid(guid);
    if (!entry) {
        commonSendLine_removeListItem(guid);
        return;
    }
    if (entry->retryCount < kMaxSendAttempts) {
        std::int32_t failures = entry->retryCount++;
        // Without a function set by setSendRetryDelay the pause doubles: 1 s after the first
        // failure, then 2, 4 and 8, and 16 s from the fifth on.
        double delay = sendRetryDelay_ ? sendRetryDelay_(failures) : std::min(16.0, std::pow(2.0, failures - 1));
        const std::uint64_t generation = generation_;
        // The line stays busy with this head until the pause is over.
        RunLoop::main().postAfter(delay, [this, generation] {
            // After a sign-out the flag may already belong to the next member's sending, so an old
            // pause must not clear it.
            if (generation != generation_)
                return;
            isCommonMessageSending_ = false;
            commonSendLine_sendTopListItem();
        });
        return;
    }
    entry->message->status = ATMessageItem::kStatusFailed;
    writeFailed(*entry->message);
    if (auto delegate = delegate_.lock())
        delegate->sendMessageFailWithGuid(guid, entry->indexId);
    commonSendLine_removeListItem(guid);
}

// --- upload line -------------------------------------------------------------------------------------------------

void IDSendMessageManager::fileSendLine_insertListItem(const Entry& entry) {
    bool onlyOne;
    {
        std::lock_guard lock(uploadLock_);
        uploadMessageList_.push_back(entry);
        onlyOne = uploadMessageList_.size() == 1;
    }
    // An idle line starts at once. While a file is fetched from the photo library isPressFile_
    // holds back the second condition, so a new entry does not start the head twice.
    if (!isFileUploading_ || (onlyOne && !isPressFile_))
        fileSendLine_sendTopListItem();
}

// Starts the head without checking whether it is already running, so callers have to know that no
// transfer is going on. It is called again for the same head after its file was prepared and for
// each repeated upload.
void IDSendMessageManager::fileSendLine_sendTopListItem() {
    Entry head;
    {
        std::lock_guard lock(uploadLock_);
        if (uploadMessageList_.empty()) {
            isFileUploading_ = false;
            uploadGuid_.reset();
            uploadPercent_ = 0;
            return;
        }
        head = uploadMessageList_.front();
    }
    isFileUploading_ = true;
    uploadGuid_ = head->guid;
    uploadPercent_ = 0;
    // A file that is already there is uploaded directly. After a preparation setFilepath has
    // filled the path, so the second pass for that entry ends here and does not prepare it again.
    if (!head->message->filepath().empty() && !head->message->storedFilepath().empty()) {
        fileSendLine_sendTopListItemWithPathExist(head);
        return;
    }
    if (!head->message->localIdentifier.empty()) {
        prepareFromPhotoLibrary(head);
        return;
    }
    // With neither a path nor a library identifier the entry still goes to the uploader, with
    // whatever filepath() gives.
    fileSendLine_sendTopListItemWithPathExist(head);
}

// Returns the bytes to upload and fills `thumbnail` with a small copy, which stays empty for
// pictures up to 153600 bytes (150 KB). Where decoding or compressing gives nothing, the bytes
// from the step before are kept.
std::vector<std::uint8_t> IDSendMessageManager::preparedImageData(const std::vector<std::uint8_t>& data,
                                                                  bool isOriginal,
                                                                  std::vector<std::uint8_t>* thumbnail) {
    constexpr std::size_t kLimitBytes = 153600;
    UIImagePtr image;
    // Decodes on first need and keeps the image, so a small original that needs neither a copy nor
    // compression is not decoded here.
    auto decoded = [&] {
        if (!image)
            image = PHImageDecoder::decode(data);
        return image;
    };
    if (thumbnail) {
        thumbnail->clear();
        if (data.size() > kLimitBytes && decoded())
            *thumbnail = ATImageHelper::at_compressImage(image, 150);
    }
    std::vector<std::uint8_t> out = data;
    if (!isOriginal) {
        // Above 150 KB the target is 150 KB, below it 80 percent of the size in whole kilobytes.
        // 100000 bytes are 97 KB and give a target of 77; 1500 bytes are 1 KB and give 0, which
        // skips the compression.
        std::size_t limitKB = data.size() > kLimitBytes ? 150 : static_cast<std::size_t>((data.size() / 1024) * 0.8);
        // A picture too small for the rule (a limit under 1 KB) is sent as it is, never shrunk to nothing.
        if (limitKB >= 1 && decoded()) {
            // A large picture's file and small copy follow the same rule (150 KB): it is compressed once.
            const bool sameAsSmall = thumbnail && !thumbnail->empty() && limitKB == 150;
            auto compressed = sameAsSmall ? *thumbnail : ATImageHelper::at_compressImage(image, limitKB);
            // A result that is empty or no smaller than the source is dropped.
            if (!compressed.empty() && compressed.size() < data.size())
                out = std::move(compressed);
        }
    }
    // Checked last, on the bytes that will really be sent, so a HEIC picture sent as original is
    // turned into JPEG too. If the conversion gives nothing, the HEIC bytes stay.
    if (PHPhotoLibrary::contentTypeForImageData(out) == "HEIC") {
        if (auto heic = PHImageDecoder::decode(out)) {
            auto jpeg = UIImageJPEGRepresentation(heic, 0.83);
            if (!jpeg.empty())
                out = std::move(jpeg);
        }
    }
    return out;
}

// Fetches the head's video or picture from the photo library into a file, stores its path and
// starts the line again, which then uploads it. Each way out clears isPressFile_, except after a
// sign-out, where the reset has done so already.
void IDSendMessageManager::prepareFromPhotoLibrary(const Entry& entry) {
    auto& library = PHPhotoLibrary::sharedPhotoLibrary();
    auto asset = library.fetchAssetWithLocalIdentifier(entry->message->localIdentifier);
    if (!asset) {
        fileSendMessageFail(entry, entry->guid);
        return;
    }
    isPressFile_ = true;
    const std::uint64_t generation = generation_;
    if (entry->message->msgType == ATMessageItem::kTypeVideo) {
        std::string name =
            entry->message->filename.empty() ? IDMessageUtility::createHashName("video.mp4") : entry->message->filename;
        // The name is appended to the video directory, so it has to be a plain file name; one with
        // a slash, "." or ".." would point somewhere else and is replaced by a generated name.
        if (name.find('/') != std::string::npos || name == "." || name == "..")
            name = IDMessageUtility::createHashName("video.mp4");
        std::string target = ATFileManagerHelper::videoDirectoryPathOfCurrentUser() + "/" + name;
        library.exportVideo(*asset, target, [this, entry, generation](bool ok, std::string path) {
            // Compared before the flag is touched, since isPressFile_ may by now describe the next
            // member's file.
            if (generation != generation_)
                return;
            isPressFile_ = false;
            if (!ok) {
                fileSendMessageFail(entry, entry->guid);
                return;
            }
            auto size = NSFileManager::defaultManager().fileSizeAtPath(path);
            // The size is only known now, after the content was first built. It reaches the server
            // because the content is built again when the upload is done.
            entry->message->filesize = size ? static_cast<std::int64_t>(size.value()) : 0;
            entry->message->setFilepath(path);
            (void)ATMessageDBHelper::updateMessageFilepath(*entry->message);
            fileSendLine_sendTopListItem();
        });
        return;
    }
    library.requestImageData(*asset, [this, entry, generation](std::optional<std::vector<std::uint8_t>> data) {
        if (generation != generation_)
            return;
        if (!data) {
            isPressFile_ = false;
            fileSendMessageFail(entry, entry->guid);
            return;
        }
        auto message = entry->message;
        // Decoding and compressing run on a global queue to keep the main thread free. The message
        // is changed only back on the main thread, where the lines and their flags are used.
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT),
                       [this, entry, message, generation, bytes = std::move(*data)] {
                           std::vector<std::uint8_t> thumbnail;
                           auto prepared = preparedImageData(bytes, message->isOriginal, &thumbnail);
                           std::string name = message->filename.empty() ? IDMessageUtility::createHashName("image.jpg")
                                                                        : message->filename;
                           std::string path = IDMessageUtility::saveImageData(prepared, name);
                           // The file's presence on disk decides whether saving worked.
                           bool stored = NSFileManager::defaultManager().fileExistsAtPath(path);
                           // The small copy is saved under the same name as the picture; a picture
                           // without one saves nothing here.
                           if (!thumbnail.empty())
                               (void)IDMessageUtility::saveSmallImageData(thumbnail, name);
                           dispatch_async(dispatch_get_main_queue(),
                                          [this, entry, message, generation, path, stored, size = prepared.size()] {
                                              // A second comparison, because a sign-out can happen
                                              // while the picture is being compressed.
                                              if (generation != generation_)
                                                  return;
                                              isPressFile_ = false;
                                              if (!stored) {
                                                  fileSendMessageFail(entry, entry->guid);
                                                  return;
                                              }
                                              message->filesize = static_cast<std::int64_t>(size);
                                              message->setFilepath(path);
                                              (void)ATMessageDBHelper::updateMessageFilepath(*message);
                                              fileSendLine_sendTopListItem();
                                          });
                       });
    });
}

void IDSendMessageManager::fileSendLine_sendTopListItemWithPathExist(const Entry& entry) {
    const std::uint64_t generation = generation_;
    const std::string guid = entry->guid;
    std::int64_t uid = ATCurrentAccountSource::currentUid();
    auto uploader = ATMessagingNetwork::uploader();
    runningUploadId_ = uploader->uploadFileWithModuleType(
        ATUdpFileTaskManager::kModuleFile, std::string(entry->message->filepath()), uid,
        [this, generation, guid](const std::string&, std::int32_t, std::int32_t, std::int32_t, double fraction,
                                 std::int32_t) {
            if (generation != generation_)
                return;
            // Progress stops at 0.99 even when all bytes are out, because the message itself still
            // has to be sent after the upload.
            double capped = std::min(fraction, 0.99);
            uploadGuid_ = guid;
            uploadPercent_ = capped;
            if (auto delegate = delegate_.lock())
                delegate->sendMessageUploadingFileProgress(capped, guid, 0);
        },
        [this, generation, guid](std::int64_t result, const std::optional<std::string>&,
                                 const std::optional<std::vector<std::string>>& urls,
                                 const std::optional<std::string>&) {
            if (generation != generation_)
                return;
            // The transfer is over, so a cancel arriving from now on has nothing to stop.
            runningUploadId_.reset();
            // One file is uploaded per entry, so the first URL is taken. Without one the text
            // stays empty, and the result is not treated as a success.
            std::string url = urls && !urls->empty() ? urls->front() : "";
            fileSendCallbackWithResult(result, guid, url);
        });
}

// Decides what follows an upload: hand the URL to the send line, try again after a second, or fail
// the message. An entry that is gone from the line only makes it move on.
void IDSendMessageManager::fileSendCallbackWithResult(std::int64_t result, const std::string& guid,
                                                      const std::string& fileUrl) {
    Entry entry;
    {
        std::lock_guard lock(uploadLock_);
        for (const auto& e : uploadMessageList_) {
            if (e->guid == guid) {
                entry = e;
                break;
            }
        }
    }
    if (!entry) {
        fileSendLine_removeListItem(guid);
        return;
    }
    if (result == ATUdpFileTaskManager::kResultSuccess && !fileUrl.empty()) {
        entry->message->fileurl = fileUrl;
        uploadPercent_ = 0.99;
        uploadGuid_ = guid;
        if (auto delegate = delegate_.lock())
            delegate->sendMessageUploadingFileProgress(0.99, guid, 0);
        (void)ATMessageDBHelper::updateMessageUrl(fileUrl, guid);
        // The message gets its URL and can be sent before the upload line turns to its next file.
        fileSendLine_callbackWithGuid(guid, fileUrl, true);
        fileSendLine_removeListItem(guid);
        return;
    }
    const std::uint64_t generation = generation_;
    // The entry is still the head, so starting the line again after the second uploads the same
    // file once more.
    auto restartLater = [this, generation] {
        RunLoop::main().postAfter(1.0, [this, generation] {
            if (generation == generation_)
                fileSendLine_sendTopListItem();
        });
    };
    // Attempts are counted from 1: with a limit of 3, the third such result fails the message.
    if (result == kUploadResultRetry) {
        if (entry->retryCount >= kMaxUploadAttempts) {
            fileSendMessageFail(entry, guid);
            return;
        }
        {
            std::lock_guard lock(uploadLock_);
            entry->retryCount++;
        }
        restartLater();
        return;
    }
    // Restarts have a counter of their own and do not use up attempts. Once they are spent the
    // result falls through to the failure below.
    if (result == kUploadResultRestart && entry->transientCount < kMaxTransientRestarts) {
        entry->transientCount++;
        restartLater();
        return;
    }
    fileSendMessageFail(entry, guid);
}

void IDSendMessageManager::fileSendLine_callbackWithGuid(const std::string& guid, const std::string& fileUrl,
                                                         bool isSuccess) {
    // This is the send line's own entry, not the upload line's. The two share the message but not
    // the content, which was built without the URL and has to be renewed here.
    if (auto entry = findSendingListItemWithGuid(guid)) {
        if (isSuccess) {
            entry->message->fileurl = fileUrl;
            entry->content = factoryContentForMessage(*entry->message);
        } else {
            // Only marked, not removed: an entry behind others stays until it becomes the head,
            // and the send line drops it then.
            entry->isFileSendFail = true;
        }
    }
    commonSendLine_sendTopListItem();
}

// Takes a message whose file cannot be sent out of both lines and marks it as failed. The upload
// line's removal comes last because it may start the next file at once, so this entry has to be
// settled by then.
void IDSendMessageManager::fileSendMessageFail(const Entry& entry, const std::string& guid) {
    fileSendLine_callbackWithGuid(guid, "", false);
    if (auto delegate = delegate_.lock())
        delegate->sendMessageFailWithGuid(guid, entry->indexId);
    entry->message->status = ATMessageItem::kStatusFailed;
    writeFailed(*entry->message);
    fileSendLine_removeListItem(guid);
}

void IDSendMessageManager::fileSendLine_removeListItem(const std::string& guid) {
    if (!guid.empty()) {
        std::lock_guard lock(uploadLock_);
        auto it = std::find_if(uploadMessageList_.begin(), uploadMessageList_.end(),
                               [&](const Entry& e) { return e->guid == guid; });
        if (it != uploadMessageList_.end())
            uploadMessageList_.erase(it);
    }
    // Also runs when nothing was removed. With an empty line it resets the flag, guid and
    // percentage of the upload.
    fileSendLine_sendTopListItem();
}

// Removes a waiting message and leaves a running one alone. The position in the upload line
// decides: -1 is not listed, 0 is the head, which only cancelSendMessageWithGuid can stop, and
// anything above is still waiting and is taken out of both lines.
void IDSendMessageManager::deleteSendMessageWithGuid(const std::string& guid) {
    std::ptrdiff_t uploadPosition = -1;
    {
        std::lock_guard lock(uploadLock_);
        for (std::size_t i = 0; i < uploadMessageList_.size(); ++i) {
            if (uploadMessageList_[i]->guid == guid) {
                uploadPosition = static_cast<std::ptrdiff_t>(i);
                break;
            }
        }
        if (uploadPosition > 0)
            uploadMessageList_.erase(uploadMessageList_.begin() + uploadPosition);
    }
    if (uploadPosition == 0)
        return;
    if (uploadPosition > 0) {
        Entry removed;
        {
            std::lock_guard lock(commonSendLock_);
            auto it = std::find_if(commonSendMessageList_.begin(), commonSendMessageList_.end(),
                                   [&](const Entry& e) { return e->guid == guid; });
            if (it != commonSendMessageList_.end()) {
                removed = *it;
                commonSendMessageList_.erase(it);
            }
        }
        // Called without holding either lock, so the delegate may call back into this manager. The
        // database rows are not changed here.
        if (auto delegate = delegate_.lock())
            delegate->sendMessageFailWithGuid(guid, removed ? removed->indexId : 0);
        return;
    }
    std::lock_guard lock(commonSendLock_);
    // Starts at 1 because the head may be on its way to the server. With A, B and C in the line,
    // deleting B works and deleting A does nothing.
    for (std::size_t i = 1; i < commonSendMessageList_.size(); ++i) {
        if (commonSendMessageList_[i]->guid == guid) {
            commonSendMessageList_.erase(commonSendMessageList_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void IDSendMessageManager::cancelSendMessageWithGuid(const std::string& guid) {
    Entry head;
    {
        std::lock_guard lock(uploadLock_);
        if (!uploadMessageList_.empty() && uploadMessageList_.front()->guid == guid)
            head = uploadMessageList_.front();
    }
    // Only a transfer that has started can be cancelled; a head still being prepared goes on as before.
    if (!head || !runningUploadId_) {
        deleteSendMessageWithGuid(guid);
        return;
    }
    ATMessagingNetwork::uploader()->cancelUploadFileTaskWithGuid(*runningUploadId_);
    // Reset before the failure is handled, because that may start the next upload and store its id
    // here; a later reset would lose it.
    runningUploadId_.reset();
    fileSendMessageFail(head, guid);
}

// Empties both lines and stops the running transfer. Neither the delegate nor the database hears
// of it, so the rows keep their status until markInterruptedMessagesFailed sets them to failed.
void IDSendMessageManager::deleteAllSendMessage() {
    if (runningUploadId_) {
        ATMessagingNetwork::uploader()->cancelUploadFileTaskWithGuid(*runningUploadId_);
        runningUploadId_.reset();
    }
    {
        std::lock_guard lock(uploadLock_);
        uploadMessageList_.clear();
    }
    isFileUploading_ = false;
    {
        std::lock_guard lock(commonSendLock_);
        commonSendMessageList_.clear();
    }
    isCommonMessageSending_ = false;
    isPressFile_ = false;
    uploadGuid_.reset();
    uploadPercent_ = 0;
}

void IDSendMessageManager::resetForSignOut() {
    // Raised first, so an answer the cancelled transfer may give during the clearing is already
    // ignored.
    generation_++;
    deleteAllSendMessage();
    // The same member signing in again has to be recovered again, since the clearing above may
    // have left messages marked as sending.
    recoveredUid_ = 0;
}
