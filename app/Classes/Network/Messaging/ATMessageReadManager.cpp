// Read receipts and arrival acknowledgements.
#include "Classes/Network/Messaging/ATMessageReadManager.h"

#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Manager/Database/ATNoticeMessageDBHelper.h"
#include "Classes/Manager/Database/ATReadRecordDBHelper.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Model/ATMessageReadRecordItem.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Network/Messaging/ATMessagingNetwork.h"
#include "foundation/Dispatch.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "uikit/controllers/UIApplicationNotifications.h"

#include <algorithm>

namespace {

// Read ids are gathered per chat in a cache and the messages themselves in a second list. Two
// delayed main-thread steps empty them: one stores the receipts and then requests them, the other
// sets the read flags. A receipt's row is deleted only after the server's success, so failed ones
// can be queued again through the same entry point. Arrival acknowledgements skip the cache and
// are stored as unconfirmed before their request. Delayed steps and answers compare the generation
// they captured with the current one, which a sign-out raises, and do nothing when the two differ.
void onMain(std::function<void()> fn) {
    if (RunLoop::isMainThread())
        fn();
    else
        dispatch_async(dispatch_get_main_queue(), std::move(fn));
}

} // namespace

// Allocated once and never deleted, so delayed steps and request callbacks that hold `this` cannot
// outlive it.
ATMessageReadManager& ATMessageReadManager::shared() {
    static ATMessageReadManager* manager = new ATMessageReadManager();
    return *manager;
}

ATMessageReadManager::ATMessageReadManager() {
    NSNotificationCenter::defaultCenter().addObserver(
        observerOwner_, UIApplicationWillTerminateNotification,
        [this](const NSNotification&) { applicationWillTerminateNoti(); });
}

// The whole text between two commas has to equal the id. In "12,15," the id "1" equals neither
// "12" nor "15" and is not found, while "15" matches at position 3. The ending comma moves `start`
// to the list's size, which ends the loop; an empty list gives false.
bool ATMessageReadManager::idListContains(const std::string& list, const std::string& id) {
    std::size_t start = 0;
    while (start < list.size()) {
        auto comma = list.find(',', start);
        std::size_t len = (comma == std::string::npos ? list.size() : comma) - start;
        if (list.compare(start, len, id) == 0 && len == id.size())
            return true;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return false;
}

std::map<std::string, std::string> ATMessageReadManager::readCacheSnapshot() const {
    std::lock_guard lock(cacheMutex_);
    return readCache_;
}

// A null message or a msgid of 0 queues nothing. An id already waiting for its chat returns early,
// since the call that first added it has scheduled the steps.
void ATMessageReadManager::insertRecordForRead(const std::shared_ptr<ATMessageItem>& message) {
    if (!message || message->msgid == 0)
        return;
    const std::string key = std::to_string(message->chatId);
    const std::string id = std::to_string(message->msgid);
    {
        std::lock_guard lock(cacheMutex_);
        auto it = readCache_.find(key);
        if (it == readCache_.end()) {
            readCache_[key] = id + ",";
        } else {
            if (idListContains(it->second, id))
                return;
            it->second += id + ",";
        }
    }
    const std::uint64_t generation = generation_.load();
    // The flag lets one delayed step serve all reads of the next second: ids added meanwhile join
    // the cache that step will take. The generation is compared on reaching the main thread and
    // again after the delay, because a sign-out can fall into either gap.
    onMain([this, generation] {
        if (isPostReadReq_ || generation != generation_.load())
            return;
        isPostReadReq_ = true;
        RunLoop::main().postAfter(1.0, [this, generation] {
            if (generation == generation_.load())
                postReadReq();
        });
    });
    {
        std::lock_guard lock(updateMutex_);
        updateMessages_.push_back(message);
    }
    onMain([this, generation] {
        if (isUpdateDB_ || generation != generation_.load())
            return;
        isUpdateDB_ = true;
        RunLoop::main().postAfter(0.3, [this, generation] {
            if (generation == generation_.load())
                updateDB();
        });
    });
}

void ATMessageReadManager::postReadReq() {
    // Cleared before the cache is taken, so a read recorded from here on schedules a step of its
    // own and does not rely on one that has already run.
    isPostReadReq_ = false;
    std::map<std::string, std::string> copy;
    {
        // The rows are written under the same lock as the swap. The termination handler takes this
        // lock too, so it finds the ids either still in the cache or already handed to the
        // database.
        std::lock_guard lock(cacheMutex_);
        copy.swap(readCache_);
        for (const auto& [chat, ids] : copy)
            (void)ATReadRecordDBHelper::insertReadRecordWithChatId(std::strtoll(chat.c_str(), nullptr, 10), ids);
    }
    const std::uint64_t generation = generation_.load();
    for (const auto& entry : copy) {
        const std::string ids = entry.second;
        std::int64_t chatId = std::strtoll(entry.first.c_str(), nullptr, 10);
        ATMessagingNetwork::network()->reqWithInterface(
            "msg.member.msg.read", {{"msgid", ids}},
            [this, generation, chatId, ids](unsigned status, std::int32_t, const std::optional<std::string>&,
                                            const std::optional<nlohmann::json>&) {
                // Any other outcome leaves the row for reReqForFailReadMessage. After a sign-out
                // it is left alone as well, since the open database may then be another member's.
                if (status == ATUdpNetwork::kStatusSuccess && generation == generation_.load())
                    (void)ATReadRecordDBHelper::deleteReadRecordWithChatId(chatId, ids);
            });
    }
}

void ATMessageReadManager::updateDB() {
    isUpdateDB_ = false;
    std::vector<std::shared_ptr<ATMessageItem>> copy;
    {
        std::lock_guard lock(updateMutex_);
        copy.swap(updateMessages_);
    }
    if (!copy.empty())
        (void)ATMessageDBHelper::updateMessagesRead(copy);
}

// Sends stored receipts through insertRecordForRead as if they had just been read, so the ids of
// one chat are batched again. isRead is set because the same object also ends up in updateDB.
void ATMessageReadManager::reReqForFailReadMessage() {
    const std::uint64_t generation = generation_.load();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [this, generation] {
        for (const auto& record : ATReadRecordDBHelper::selectAllFailReadRecords()) {
            if (record->messageId == 0 || generation != generation_.load())
                continue;
            auto message = std::make_shared<ATMessageItem>();
            message->chatId = record->contactId;
            message->msgid = record->messageId;
            message->isRead = true;
            insertRecordForRead(message);
        }
    });
}

// Stores the cached ids without sending them; the rows are there for a later
// reReqForFailReadMessage.
void ATMessageReadManager::applicationWillTerminateNoti() {
    std::lock_guard lock(cacheMutex_);
    for (const auto& [chat, ids] : readCache_)
        (void)ATReadRecordDBHelper::insertReadRecordWithChatId(std::strtoll(chat.c_str(), nullptr, 10), ids);
}

// Acknowledges the higher of the caller's id and the newest one stored locally: a messageId of 40
// with 57 in the database acknowledges 57. A conversation with neither leaves `top` at 0 and sends
// no request.
void ATMessageReadManager::clearChatUserReceivedMessageCountWithContactId(std::int64_t contactId,
                                                                          std::int64_t messageId,
                                                                          std::uint64_t categoryType) {
    (void)ATChatListDBHelper::updateChatlistUnReadCountZeroWithContactId(contactId, categoryType);
    if (categoryType == 1) {
        std::int64_t top = std::max(messageId, ATNoticeMessageDBHelper::selectMaxMessageIdWithMsgType(contactId));
        reqForReceiveMessageCountWithContactId(contactId, top, 2);
    } else if (categoryType == 0) {
        (void)ATMessageDBHelper::updateMessagesViewedWithChatId(contactId);
        std::int64_t newest = 0;
        if (auto m = ATMessageDBHelper::selectLocalMaxMessageIdWithChatId(contactId))
            newest = m->msgid;
        std::int64_t top = std::max(messageId, newest);
        if (top != 0)
            reqForReceiveMessageCountWithContactId(contactId, top, 5);
    }
}

void ATMessageReadManager::reqForReceiveMessageCountWithContactId(std::int64_t contactId, std::int64_t messageId,
                                                                  std::uint64_t messageCode) {
    // The acknowledged point only moves forwards: an id not above the one held sends the held one again while it is
    // unconfirmed, and nothing once it is confirmed.
    auto stored = ATReadRecordDBHelper::selectReceiveMessageWithContactId(contactId, messageCode);
    // With 50 held, a call for 45 sends 50 again while it is unconfirmed and nothing once it is
    // confirmed; a call for 60 replaces it and starts as unconfirmed.
    if (stored && stored->messageId >= messageId) {
        if (stored->isSuccess)
            return;
        messageId = stored->messageId;
    }
    (void)ATReadRecordDBHelper::insertReceiveMessageWithContactId(contactId, messageId, messageCode, false);
    const std::uint64_t generation = generation_.load();
    ATMessagingNetwork::network()->reqWithInterface(
        "msg.member.msg.arrive",
        {{"code", std::to_string(messageCode)},
         {"srcid", std::to_string(contactId)},
         {"max_msgid", std::to_string(messageId)}},
        [generation, contactId, messageId, messageCode,
         this](unsigned status, std::int32_t, const std::optional<std::string>&, const std::optional<nlohmann::json>&) {
            if (status != ATUdpNetwork::kStatusSuccess || generation != generation_.load())
                return;
            (void)ATReadRecordDBHelper::insertReceiveMessageWithContactId(contactId, messageId, messageCode, true);
        });
}

void ATMessageReadManager::resetForSignOut() {
    // Raised before the queues are cleared, so a step that fires in between already sees that it
    // is out of date.
    generation_++;
    {
        std::lock_guard lock(cacheMutex_);
        readCache_.clear();
    }
    {
        std::lock_guard lock(updateMutex_);
        updateMessages_.clear();
    }
    // Steps that are out of date return before the lines that clear these flags. Left true, the
    // flags would keep the next member's reads from scheduling anything.
    onMain([this] {
        isPostReadReq_ = false;
        isUpdateDB_ = false;
    });
}
