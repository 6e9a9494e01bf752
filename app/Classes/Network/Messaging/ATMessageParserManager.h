// ATMessageParserManager: the one entry for everything the IM channel pushes. Packets (JSON texts) are queued from
// the IM library's thread and, while the state is "1" (live), parsed in arrival order on the serial queue
// "com.morvane.message.parser.queue": chat messages (code 5) are stored and put into their chat-list row, notices
// (code 2) into their notice-group row, refresh commands (code 1) start an account refresh or a broadcast. Results
// reach the screens only through notifications posted on the main queue, after the database was written.
//
// Group commit: a drain step takes the packets waiting together, up to kMaxBatchPackets, and stores all of them in
// one transaction (storePackets). The pause after each packet (0.03 s in the app) paces the announcements, not the
// storing: after the commit, each packet taken has its slot, in arrival order, one pause apart (the first at once),
// where its notification or refresh action runs; the next step follows the last slot's pause. So a burst of n
// packets still takes n pauses to announce, and at most one packet is announced a pause, while the database holds
// them all from the first slot on. A slot whose member signed out (or another signed in) since the commit announces
// nothing. Drains never overlap: one scheduled while a step's slots are under way ends at once, and the step's end
// takes whatever waits. Without the pause (tests, benchmarks) every slot runs at once.
//
// States: "0" disconnected (initial), "2" connected and syncing, "1" live. Packets wait in any state but "1"; a
// change to 0 discards the waiting packets. The lock "com.morvane.message.parser.manager.lock" guards the waiting
// list only and is never held while parsing. The state is one atomic value; observers hear each real change on the
// thread that made it.
//
// What the server must guarantee: "guid" of a chat packet is the real sender's user id (it alone decides whether a
// message is the user's own), and "promsgid" is unique per message (it is the duplicate key). Outside input never
// crashes the parser: a packet that is not a JSON object, a "code" that is not an integer, a "content" of any shape,
// missing fields and out-of-range numbers are dropped or mapped to empty fields. Packets are logged in a short form
// only (length and a digest), never whole. A chat packet without "promsgid" cannot be told apart from others and is
// not stored. The waiting list holds at most kMaxWaitingPackets; later packets are dropped, and the first drop asks
// for a sync at once (the overflow handler: by default ATMessagePreloadManager's syncChatlist, which a sync already
// running turns into a second sync at its end), so the dropped packets come back through the sync instead of
// waiting for the next reconnect.
#pragma once

#include "foundation/Dispatch.h"
#include "foundation/NSLock.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct ATAccount;

class ATMessageParserManager {
public:
    static constexpr std::size_t kMaxWaitingPackets = 20000;
    static constexpr std::size_t kMaxBatchPackets = 64;
    static constexpr double kDefaultPacketPause = 0.03;
    using StateObserver = std::function<void(const std::string& state)>;

    static ATMessageParserManager& shared();

    // Any thread (the IM library's).
    void receivedOnlineMessage(const std::string& packet);
    // 1: live (and drain); 2: syncing; other: "0" unless syncing, and the waiting packets are discarded.
    void updateParserState(std::uint64_t state);
    std::string parserState() const;
    // Observers of the state; the token removes one.
    std::uint64_t addParserStateObserver(StateObserver observer);
    void removeParserStateObserver(std::uint64_t token);

    // The drain and its handlers, on the parser queue.
    void startParserMessage();
    void messageTypeOfCustomerServiceMessage(nlohmann::json packet);
    void msessageTypeOfNotice(nlohmann::json packet);
    void msessageTypeOfRefreshNotice(const nlohmann::json& packet);
    void messageTypeOfLogPullMessage(const nlohmann::json& dict);

    // Decodes one packet text and runs its handler on the calling thread (the drain's step; benchmarks).
    void parsePacket(const std::string& text);
    // Parses `texts` in order as parsePacket would, on the calling thread, but stores every chat message and notice
    // among them in one transaction; the notifications and refresh actions follow its commit, in order. A message
    // that cannot be stored is left out as parsePacket leaves it out. When the transaction fails as a whole it is
    // rolled back, logged, and each packet is stored on its own instead, so a failed batch loses no more than
    // packets one at a time would.
    void parsePackets(const std::vector<std::string>& texts);
    // Stores as parsePackets does and returns, for each text in order, what it announces (its notification or
    // refresh action; empty for none), to run on the parser queue later. A batch lost as a whole gives each text
    // a slot that stores and announces it on its own.
    std::vector<std::function<void()>> storePackets(const std::vector<std::string>& texts);

    // The pause after each packet (0.03 s in the app; tests and benchmarks set 0).
    void setPacketPause(double seconds);
    // The account refresh of refresh commands 1 and 2 (the account manager installs it; none: nothing is refreshed).
    void setAccountRefresh(std::function<void()> refresh);
    // Called on the main queue when packets were dropped past the cap (null: back to the default, a sync); one call
    // at a time: drops while a call is on its way ask for nothing more.
    void setOverflowHandler(std::function<void()> handler);
    std::size_t waitingCount() const;
    dispatch_queue_t parserQueue() const { return queue_; }

    // "<n> bytes #<first 8 hex digits of the MD5>": how a packet appears in the log.
    static std::string shortForm(const std::string& packet);
    // The "content" value decoded: a text parsed as JSON, an array or object kept, anything else nothing.
    static nlohmann::json decodeContent(const nlohmann::json& packet);
    // "code" read as an integer (number or numeric text); 0 when absent or of another form.
    static std::int64_t integerValue(const nlohmann::json& value);

private:
    // The slots of one paced drain step and the member they were stored for.
    struct PacedAnnouncements {
        std::shared_ptr<ATAccount> account;
        std::vector<std::function<void()>> slots;
    };

    ATMessageParserManager();
    void setState(const std::string& state);
    void scheduleDrain();
    void reportOverflow();
    // Runs slot `next` of `steps` (parser queue), then the next one a pause later; after the last, the next step.
    void announceInTurn(std::shared_ptr<PacedAnnouncements> steps, std::size_t next, double pause);
    // The packets of the next drain step, in arrival order, at most `limit`; identical texts waiting together are
    // taken once.
    std::vector<std::string> takeWaiting(std::size_t limit);
    // Decodes one text; nothing (logged when it is not JSON) unless it is a JSON object.
    static std::optional<nlohmann::json> decodePacket(const std::string& text);
    // A decoded packet's handler. With `after` set, what the handler would post to the main queue is appended to it
    // instead (the batch posts it after its commit), and its database work runs inside the caller's transaction.
    void dispatchPacket(nlohmann::json packet, std::vector<std::function<void()>>* after);
    void storeMessage(nlohmann::json packet, std::vector<std::function<void()>>* after);
    void storeNotice(nlohmann::json packet, std::vector<std::function<void()>>* after);

    mutable NSLock lock_{"com.morvane.message.parser.manager.lock"};
    std::deque<std::string> messageList_;
    std::atomic<int> parserState_{0};
    dispatch_queue_t queue_;
    std::atomic<double> pause_{kDefaultPacketPause};
    bool pacing_ = false; // parser queue only: a step's announcements are under way, so drains do not overlap
    std::mutex hooksMutex_;
    std::function<void()> accountRefresh_;
    std::function<void()> overflowHandler_;
    std::atomic<bool> overflowReported_{false};
    std::map<std::uint64_t, StateObserver> observers_;
    std::uint64_t nextObserver_ = 1;
};
