// FakeMessaging: the service's IM side for tests, benchmarks and local runs, on top of a FakeService: a history of
// chat packets and notices served as "msg.member.msg.sync" pages (newer than "max_ver", a page size at a time,
// continued through "repull"), pushes of the same packets, and answers for "customer.visitor.msg.send" (increasing
// ids), "msg.member.msg.read", "msg.member.msg.arrive", "msg.member.msg.arriveBatch" and "msg.member.msg.record"
// (older pages of a relayed chat; an empty list for other chats), each of which can be made to fail a number of
// times.
//
// Relaying between members. Once chats are known (addChat), the service behaves like the real one towards the
// members of those chats; a member is the uid of a connection's IM login, else of its identity frame:
// - A "customer.visitor.msg.send" names no chat, so the message goes to the sender's current chat: the last chat of
//   the sender named by "srcid" in a "msg.member.msg.record" or "msg.member.msg.arrive" request or by noteChat (the
//   typing notice's "dstId"), else the sender's first chat. The message is kept in the history as a chat packet
//   (gid the chat, guid the sender, promsgid the client's "pro_msg_id", a new msgid, version and the time now) and
//   pushed to the other member's connections. A repeated "pro_msg_id" is answered with the first message's ids and
//   not relayed again.
// - Sync pages of a member carry the packets of that member's chats and the packets that belong to no chat (the
//   ones added with addToHistory or push); the packets of other members' chats never.
// - "msg.member.msg.read" from a member marks the named messages of the other member as read ("read_state" 1,
//   "read_time" now) and gives them a new version, so the sender's next sync brings the read copies.
// - revoke() is the check and the effect of the HTTP command "msg.setMsgUndo": only the sender may revoke, only
//   within 300 s of the message's time; the message becomes a tip (type 120) that reads "你撤回了一条消息" for the
//   sender and "对方撤回了一条消息" for the other member, with a new version for the next sync.
// - A scripted member (addPeer) answers every message relayed to it: it reads it at once and sends the next of its
//   replies back (pushed to the sender, kept in the history).
//
// Thread contract: every member is safe from any thread (the answers run on the service's I/O thread).
#pragma once

#include "fake-service/core/FakeFailures.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FakeHttpServer;

namespace fakeservice {

class FakeService;
struct FakeAnswer;
struct FakeRequest;

class FakeMessaging {
public:
    // Installs the answers on `service`, which must outlive this object's use.
    explicit FakeMessaging(FakeService& service);

    // A chat packet (code 5) with the content as JSON text, as the service pushes and syncs it.
    static nlohmann::json chatPacket(std::int64_t gid, std::int64_t sender, const std::string& promsgid,
                                     std::int64_t msgid, std::int64_t version, const std::string& text);
    // A notice packet (code 2) of a notice group.
    static nlohmann::json noticePacket(std::int64_t msgid, std::int64_t version, std::int32_t group,
                                       const std::string& title);

    void addToHistory(const nlohmann::json& packet);
    // Adds to the history and pushes it to every open connection.
    void push(const nlohmann::json& packet);
    void setPageSize(std::size_t size);
    // Pages never carry "end" (a faulty server).
    void setNeverEnd(bool neverEnd);

    // The next `count` calls of the method get {"code": 500, "msg": "busy"}.
    void failNext(const std::string& method, int count);
    std::vector<nlohmann::json> sentContents() const; // "customer.visitor.msg.send" parameters, in order
    std::size_t syncRequests() const;

    // --- relaying between members ----------------------------------------------------------------------------
    // A one-to-one chat `gid` between two members.
    void addChat(std::int64_t gid, std::int64_t memberA, std::int64_t memberB);
    // A member played by the service: answers each message it gets with the next reply, in turn.
    void addPeer(std::int64_t uid, std::vector<std::string> replies);
    // The name and avatar the service knows a member by (a member of the fixtures is known by its own). The first
    // sync page of a member names the other member of each of its chats in "contacts": {"customer_uid", "cs_id"
    // (the chat), "c_name", "avatarUrl"}, for every one known by name.
    void setProfile(std::int64_t uid, const std::string& name, const std::string& avatar);
    // Makes `gid` the current chat of `member` (for the sends that follow), when the member belongs to it.
    void noteChat(std::int64_t member, std::int64_t gid);
    // A text message from `member` into its current chat, as if it had sent it (a person playing that member);
    // the message's server id, or 0 when the member belongs to no chat.
    std::int64_t sendAs(std::int64_t member, const std::string& text);
    // The clock of relayed messages, in seconds since 1970 (the system clock by default).
    void setClock(std::function<std::int64_t()> now);

    // --- members who sign in with their own phone number ------------------------------------------------------
    // A member of the fixtures. Once one is known, "qly.login.userApp" with the member's "phone" (and, where the
    // member has a code, that "smscode"; another code is refused) answers the fixtures' sign-in answer made out to
    // that member (uid, session token, phone, name, avatar and, where given, the review state
    // "profession_state"), and "qly.member.getUserInfo" from the member's
    // connection the fixtures' refresh answer made out the same way. A phone that is no member's gets the fixed
    // sign-in answer unchanged.
    struct Member {
        std::string phone, code;
        std::int64_t uid = 0;
        std::string name, avatar;
        std::optional<std::int64_t> professionState;
    };
    void addMember(Member member);

    enum class Revoke { Done, Unknown, NotSender, TooLate };
    // The service's side of "msg.setMsgUndo" asked by `member` for the message `msgid`.
    Revoke revoke(std::int64_t member, std::int64_t msgid);
    // The same as the command's envelope: code 0 "撤回成功", else a code and the reason.
    nlohmann::json revokeEnvelope(std::int64_t member, std::int64_t msgid);

    // Reads the "chats" ([{"gid", "members": [a, b]}]), "peers" ({"<uid>": {"nickname", "avatar", "replies": [...]}})
    // and "members"
    // ([{"tel", "code", "uid", "name", "avatar", "profession_state"}]) of a fixture file's object, keeps its "qly.login.userApp" and
    // "qly.member.getUserInfo" answers as the members' templates, and takes the chat packets of its
    // "msg.member.msg.sync" answer into the history. Entries of the
    // wrong shape are skipped and named in `errors`.
    void loadFixture(const nlohmann::json& object, std::vector<std::string>* errors = nullptr);

    // Every *.json file of a fixture folder, in name order, through loadFixture. A non-empty `baseUrl` takes the
    // place of "${http}" in the files' texts, as FakeFixtures::useBaseUrl does for the fixed answers.
    void loadFixtureFolder(const std::string& folder, std::vector<std::string>* errors = nullptr,
                           const std::string& baseUrl = {});
    // Answers the HTTP commands of relaying on `http` (which must outlive this object's use): "msg.setMsgUndo"
    // (revoke() for the form's "uid" and "msgid") and "msg.sendMsgOnLine" (noteChat for "srcId" and "dstId").
    void answerCommandsOn(FakeHttpServer& http);

    // What the service has come to know since it started, for a later service to go on from: the history (relayed
    // messages, read and revoked states), the ids handed out, the answered sends and the members who chose a role.
    // importState replaces those with what an exportState gave; a state of the wrong shape changes nothing and
    // answers false.
    nlohmann::json exportState() const;
    bool importState(const nlohmann::json& state);

    // The chat packets of one chat as `viewer` would get them, in version order.
    std::vector<nlohmann::json> chatHistory(std::int64_t gid, std::int64_t viewer) const;

    // The time limit of a revoke, in seconds.
    static constexpr std::int64_t kRevokeSeconds = 300;

    // The answers of "qly.login.userApp" and "qly.member.getUserInfo" as described at addMember, for a service that
    // answers those methods itself and adds to them (the member book).
    FakeAnswer answerSignIn(const FakeRequest& request);
    FakeAnswer answerUserInfo(const FakeRequest& request);

private:
    struct Entry {
        nlohmann::json packet;
        std::int64_t chat = 0;      // 0: a packet of no chat, served to everyone
        std::int64_t revokedBy = 0; // the sender, once revoked
    };
    struct Chat {
        std::int64_t gid = 0;
        std::int64_t a = 0, b = 0;
        std::int64_t other(std::int64_t member) const { return member == a ? b : a; }
        bool has(std::int64_t member) const { return member != 0 && (member == a || member == b); }
    };
    struct Peer {
        std::vector<std::string> replies;
        std::size_t next = 0;
    };

    using Pushes = std::vector<std::pair<std::int64_t, nlohmann::json>>;
    FakeAnswer answerSend(const FakeRequest& request);
    // Keeps one message of `sender` in `chat` and lines up its pushes (and a scripted member's answer); the send's
    // answer data.
    nlohmann::json relayLocked(const Chat& chat, std::int64_t sender, const std::string& guid,
                               const std::string& content, Pushes& pushes);
    void deliver(const Pushes& pushes);
    void markRead(std::int64_t member, const std::string& msgids);
    nlohmann::json syncPage(const nlohmann::json& params, std::int64_t member);
    // "msg.member.msg.record": the `count` newest messages of the chat older than `beforeMsgid` (0: the newest),
    // oldest first.
    nlohmann::json recordPage(std::int64_t member, std::int64_t gid, std::int64_t beforeMsgid,
                              std::int64_t count) const;
    // The template made out to the member: data's uid, session token, phone and the user info's name and avatar.
    static nlohmann::json madeOutTo(nlohmann::json envelope, const Member& member);

    // All below with mutex_ held.
    void insertLocked(Entry entry);
    void reversionLocked(std::size_t index);
    std::int64_t nextVersionLocked() const;
    const Chat* currentChatLocked(std::int64_t member) const;
    bool visibleLocked(const Entry& entry, std::int64_t member) const;
    nlohmann::json renderLocked(const Entry& entry, std::int64_t viewer) const;
    std::int64_t nowLocked() const;

    FakeService& service_;
    mutable std::mutex mutex_;
    std::vector<Entry> history_;          // by version
    std::uint64_t historyGeneration_ = 0; // moves with every change of history_'s order or length
    std::size_t pageSize_ = 20;
    bool neverEnd_ = false;
    std::int64_t nextMsgid_ = 1000000;
    std::vector<nlohmann::json> sent_;
    std::size_t syncRequests_ = 0;
    FakeFailures failures_;

    std::vector<Chat> chats_;
    std::vector<Member> members_;
    nlohmann::json signInTemplate_, userInfoTemplate_;
    std::map<std::int64_t, std::int64_t> currentChat_; // member -> gid
    std::map<std::int64_t, Peer> peers_;
    std::map<std::int64_t, std::pair<std::string, std::string>> profiles_; // uid -> name, avatar
    nlohmann::json contactsLocked(std::int64_t member) const;
    std::map<std::string, nlohmann::json> answered_; // "pro_msg_id" -> the send's answer data
    std::set<std::int64_t> choseRole_;               // members who chose a role before this service started
    std::function<std::int64_t()> clock_;
    std::int64_t peerSequence_ = 0;
};

} // namespace fakeservice
