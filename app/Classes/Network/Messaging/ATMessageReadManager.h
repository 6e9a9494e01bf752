// ATMessageReadManager: read receipts ("msg.member.msg.read", batched for one second, one request per chat) and
// arrival acknowledgements ("msg.member.msg.arrive", one per chat or notice group and code). Every receipt is kept
// in "ReadRecordTable" until the server confirmed it; unconfirmed read receipts are replayed after each connect,
// unconfirmed acknowledgements go out in the sync's batch. Read flags are written to the message table in batches.
//
// Threads: any thread may record a read; the scheduled steps and their flags live on the main thread (1 s for the
// receipts, 0.3 s for the read flags, on the current Clock). The read cache and the pending messages are guarded by
// recursive mutexes held only around their own reads and writes. A queued id is matched exactly, never as part of
// another id. At sign-out (resetForSignOut) everything still queued is dropped and the scheduled steps do nothing,
// so no receipt of one member goes out under the next member's session.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct ATMessageItem;

class ATMessageReadManager {
public:
    static ATMessageReadManager& shared();

    void insertRecordForRead(const std::shared_ptr<ATMessageItem>& message);
    void clearChatUserReceivedMessageCountWithContactId(std::int64_t contactId, std::int64_t messageId,
                                                        std::uint64_t categoryType);
    void reReqForFailReadMessage();
    void reqForReceiveMessageCountWithContactId(std::int64_t contactId, std::int64_t messageId,
                                                std::uint64_t messageCode);
    void postReadReq();
    void updateDB();
    void applicationWillTerminateNoti();
    void resetForSignOut();

    // Whether the comma-ended id list ("12,15,") holds exactly `id`.
    static bool idListContains(const std::string& list, const std::string& id);
    // Chats waiting in the read cache (tests).
    std::map<std::string, std::string> readCacheSnapshot() const;

private:
    ATMessageReadManager();

    mutable std::recursive_mutex cacheMutex_;
    std::map<std::string, std::string> readCache_;
    std::recursive_mutex updateMutex_;
    std::vector<std::shared_ptr<ATMessageItem>> updateMessages_;
    bool isPostReadReq_ = false; // main thread
    bool isUpdateDB_ = false;    // main thread
    std::atomic<std::uint64_t> generation_{0};
    std::shared_ptr<int> observerOwner_ = std::make_shared<int>(0);
};
