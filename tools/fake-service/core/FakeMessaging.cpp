// The service's IM methods, scripted from a history of packets.
#include "fake-service/core/FakeMessaging.h"

#include "fake-service/core/FakeFixtures.h"
#include "fake-service/core/FakeService.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/Json.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace fakeservice {

namespace {

// A field given as a number or as decimal text, as text (empty when missing or of another kind).
std::string textOf(const nlohmann::json& object, const char* key) {
    // On a value that is no object, find gives end(), so a null params also yields an empty text.
    // The number 42 and the text "42" both yield "42"; booleans, fractions and lists yield an
    // empty text.
    auto it = object.find(key);
    return it == object.end() || !(it->is_string() || it->is_number_integer()) ? std::string()
                                                                               : Json::toText(*it).value_or("");
}

// The refusal travels as a code inside the envelope. Handlers return it when failures_ holds a
// failure for their method.
FakeAnswer busy() {
    return FakeAnswer::envelope({{"code", 500}, {"msg", "busy"}});
}

} // namespace

// The handlers capture this, so the object must outlive the service's use of them. Apart from
// sending, a handler asks failures_ first, and a refused call therefore changes no read state,
// current chat or sync count.
FakeMessaging::FakeMessaging(FakeService& service) : service_(service) {
    service_.answerWith("msg.member.msg.sync", [this](const FakeRequest& r) {
        if (failures_.take("msg.member.msg.sync"))
            return busy();
        return FakeAnswer::ok(syncPage(r.params(), r.member));
    });
    service_.answerWith("customer.visitor.msg.send", [this](const FakeRequest& r) { return answerSend(r); });
    service_.answerWith("msg.member.msg.read", [this](const FakeRequest& r) {
        if (failures_.take("msg.member.msg.read"))
            return busy();
        markRead(r.member, textOf(r.params(), "msgid"));
        return FakeAnswer::ok(nullptr);
    });
    service_.answerWith("msg.member.msg.arrive", [this](const FakeRequest& r) {
        if (failures_.take("msg.member.msg.arrive"))
            return busy();
        noteChat(r.member, Json::int64Field(r.params(), "srcid"));
        return FakeAnswer::ok(nullptr);
    });
    service_.answerWith("msg.member.msg.record", [this](const FakeRequest& r) {
        if (failures_.take("msg.member.msg.record"))
            return busy();
        const nlohmann::json params = r.params();
        // Opening a chat's record also makes it the member's current chat, which is where the next
        // send goes.
        noteChat(r.member, Json::int64Field(params, "srcid"));
        return FakeAnswer::ok(recordPage(r.member, Json::int64Field(params, "srcid"), Json::int64Field(params, "msgid"),
                                         Json::int64Field(params, "num")));
    });
    service_.answerWith("msg.member.msg.arriveBatch", [this](const FakeRequest& r) {
        if (failures_.take("msg.member.msg.arriveBatch"))
            return busy();
        // "msgs" is JSON carried as text. Parsing without exceptions gives a discarded value for
        // broken text, which is no array, so the answer is then an empty list; a good list is
        // echoed back.
        auto msgs = nlohmann::json::parse(r.params().value("msgs", std::string("[]")), nullptr, false);
        return FakeAnswer::ok(msgs.is_array() ? msgs : nlohmann::json::array());
    });
}

// Stores and relays under the lock but only gathers the pushes there; deliver sends them once the
// lock is released. The request names no chat that is read here, so the target is the member's
// current chat.
FakeAnswer FakeMessaging::answerSend(const FakeRequest& r) {
    const nlohmann::json params = r.params();
    Pushes pushes;
    nlohmann::json data;
    {
        std::lock_guard lock(mutex_);
        // Noted before the failure check, so sentContents also holds sends that were answered as
        // busy, and a retry appears a second time.
        sent_.push_back(params);
        if (failures_.take("customer.visitor.msg.send"))
            return busy();
        const Chat* chat = currentChatLocked(r.member);
        if (!chat) {
            // A member without a chat gets a made-up receipt, and nothing is stored or pushed.
            // With id 1005 the time is "1700000005", the msgid "1005" and the recordid 1012.
            std::int64_t id = nextMsgid_++;
            return FakeAnswer::ok({{"time", std::to_string(1700000000 + id % 1000)},
                                   {"msgid", std::to_string(id)},
                                   {"recordid", id + 7}});
        }
        data = relayLocked(*chat, r.member, textOf(params, "pro_msg_id"), textOf(params, "content"), pushes);
    }
    deliver(pushes);
    return FakeAnswer::ok(data);
}

// Speaks for a member without a request: the message takes the same path as answerSend but is not
// noted in sent_. Returns the new msgid, or 0 when the member has no chat.
std::int64_t FakeMessaging::sendAs(std::int64_t member, const std::string& text) {
    Pushes pushes;
    nlohmann::json data;
    {
        std::lock_guard lock(mutex_);
        const Chat* chat = currentChatLocked(member);
        if (!chat)
            return 0;
        nlohmann::json content = {{"type", "0"}, {"content", text}};
        // The sequence number keeps guids apart within one second. A repeated guid would be taken
        // by relayLocked for a resend, and the new text would be dropped.
        const std::string guid = "said-" + std::to_string(member) + "-" + std::to_string(++peerSequence_) + "-" +
                                 std::to_string(nowLocked());
        data = relayLocked(*chat, member, guid, content.dump(), pushes);
    }
    deliver(pushes);
    return std::strtoll(data.value("msgid", std::string("0")).c_str(), nullptr, 10);
}

// Call this without holding mutex_. The pushes go out in the order they were gathered, so a
// message reaches its receiver before a scripted reply to it reaches the sender.
void FakeMessaging::deliver(const Pushes& pushes) {
    for (const auto& [member, packet] : pushes)
        service_.pushMessageToMember(member, packet.dump());
}

// The caller holds mutex_ and later passes pushes to deliver. Returns the receipt for the sender's
// own message, even when a scripted reply was added after it.
nlohmann::json FakeMessaging::relayLocked(const Chat& chat, std::int64_t sender, const std::string& guid,
                                          const std::string& content, Pushes& pushes) {
    // An empty guid is never looked up or remembered, so messages without one are each stored
    // anew. A known guid gets its first receipt back and adds no push.
    if (auto it = answered_.find(guid); !guid.empty() && it != answered_.end())
        return it->second; // the same message sent again: stored and relayed once
    const std::int64_t now = nowLocked();
    const std::int64_t id = nextMsgid_++;
    nlohmann::json packet = {
        {"code", 5},         {"gid", chat.gid}, {"guid", sender}, {"promsgid", guid}, {"msgid", id},
        {"time", now},       {"read_state", 0}, {"read_time", 0}, {"state", 0},       {"version", nextVersionLocked()},
        {"content", content}};
    // The version is one above the last entry's, so the packet lands at the end of history_. The
    // code below relies on that when it reaches the message through history_.back().
    insertLocked({packet, chat.gid, 0});
    nlohmann::json data = {{"time", std::to_string(now)}, {"msgid", std::to_string(id)}, {"recordid", id + 7}};
    if (!guid.empty())
        answered_[guid] = data;
    const std::int64_t other = chat.other(sender);
    // The pushed packet still says unread. The read mark below goes on the stored copy and shows
    // up in later syncs.
    pushes.emplace_back(other, packet);
    auto peer = peers_.find(other);
    if (peer == peers_.end())
        return data;
    // The scripted member reads the message at once and answers it.
    history_.back().packet["read_state"] = 1;
    history_.back().packet["read_time"] = now;
    // Must come before the reply is built, because the reply takes its version from the last entry
    // of the history.
    reversionLocked(history_.size() - 1);
    if (peer->second.replies.empty())
        return data;
    // Replies are used in turn and start over: with two of them, successive messages get the
    // first, the second, then the first again. The empty list was ruled out above, which also
    // keeps the modulo from dividing by zero.
    const std::string& text = peer->second.replies[peer->second.next++ % peer->second.replies.size()];
    nlohmann::json replyContent = {{"type", "0"}, {"content", text}};
    const std::string replyGuid =
        "peer-" + std::to_string(other) + "-" + std::to_string(++peerSequence_) + "-" + std::to_string(now);
    nlohmann::json reply = {{"code", 5},
                            {"gid", chat.gid},
                            {"guid", other},
                            {"promsgid", replyGuid},
                            {"msgid", nextMsgid_++},
                            {"time", now},
                            {"read_state", 0},
                            {"read_time", 0},
                            {"state", 0},
                            {"version", nextVersionLocked()},
                            {"content", replyContent.dump()}};
    insertLocked({reply, chat.gid, 0});
    pushes.emplace_back(sender, reply);
    return data;
}

// The content is an object dumped to text inside the packet, as relayed messages carry it. The
// caller picks the version, and that decides where addToHistory places the packet.
nlohmann::json FakeMessaging::chatPacket(std::int64_t gid, std::int64_t sender, const std::string& promsgid,
                                         std::int64_t msgid, std::int64_t version, const std::string& text) {
    nlohmann::json content = {{"type", "0"}, {"content", text}};
    return {{"code", 5},          {"gid", gid},         {"guid", sender}, {"promsgid", promsgid},     {"msgid", msgid},
            {"time", 1700000000}, {"version", version}, {"state", 0},     {"content", content.dump()}};
}

nlohmann::json FakeMessaging::noticePacket(std::int64_t msgid, std::int64_t version, std::int32_t group,
                                           const std::string& title) {
    nlohmann::json content = {{"tpl_id", "1"}, {"title", title}, {"msg_type", group}, {"time", 1700000000}};
    return {{"code", 2}, {"msgid", msgid}, {"version", version}, {"content", content.dump()}};
}

// Chat 0 ties the packet to no chat: every member sees it exactly as given, even if it names a
// "gid", and it can be neither marked read nor revoked.
void FakeMessaging::addToHistory(const nlohmann::json& packet) {
    std::lock_guard lock(mutex_);
    insertLocked({packet, 0, 0});
}

// Keeps history_ sorted by version, which the binary search in syncPage and nextVersionLocked
// depend on. Equal versions stay in order of arrival: adding a 5 to 3, 5, 5, 8 puts it just before
// the 8.
void FakeMessaging::insertLocked(Entry entry) {
    auto version = Json::int64Field(entry.packet, "version");
    auto at = std::upper_bound(history_.begin(), history_.end(), version, [](std::int64_t v, const Entry& e) {
        return v < Json::int64Field(e.packet, "version");
    });
    history_.insert(at, std::move(entry));
    // Positions after the insertion point have shifted, so an index held in an earlier "repull" no
    // longer fits. The new generation makes syncPage ignore it.
    ++historyGeneration_;
}

// The last entry has the highest version because the history is sorted. An empty history starts at
// 1.
std::int64_t FakeMessaging::nextVersionLocked() const {
    return history_.empty() ? 1 : Json::int64Field(history_.back().packet, "version") + 1;
}

// Moves a changed packet to the end, so that a sync from an older version meets it again. The
// number is taken after the erase: from versions 5, 6, 7, index 0 leaves 6, 7, 8. References and
// indexes into history_ held by the caller are stale afterwards.
void FakeMessaging::reversionLocked(std::size_t index) {
    Entry entry = std::move(history_[index]);
    history_.erase(history_.begin() + static_cast<std::ptrdiff_t>(index));
    entry.packet["version"] = nextVersionLocked();
    history_.push_back(std::move(entry));
    ++historyGeneration_;
}

// Stored first, so that a sync prompted by the push already finds the packet.
void FakeMessaging::push(const nlohmann::json& packet) {
    addToHistory(packet);
    service_.pushMessage(packet.dump());
}

void FakeMessaging::setPageSize(std::size_t size) {
    std::lock_guard lock(mutex_);
    // A page size of 0 would give empty pages whose "repull" never moves on, so it counts as 1.
    pageSize_ = size == 0 ? 1 : size;
}

void FakeMessaging::setNeverEnd(bool neverEnd) {
    std::lock_guard lock(mutex_);
    // While set, sync pages report "end" as 0 and carry a "repull" even after the last packet.
    neverEnd_ = neverEnd;
}

void FakeMessaging::failNext(const std::string& method, int count) {
    failures_.add(method, count);
}

std::vector<nlohmann::json> FakeMessaging::sentContents() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

std::size_t FakeMessaging::syncRequests() const {
    // Counts the calls that reached syncPage; syncs answered as busy are not among them.
    std::lock_guard lock(mutex_);
    return syncRequests_;
}

// With page size 2, visible versions 1 to 5 and "max_ver" 1, the first page holds 2 and 3 and its
// "repull" starts "1:2:3:". The second page starts at index 3, holds 4 and 5, and reports the end.
nlohmann::json FakeMessaging::syncPage(const nlohmann::json& params, std::int64_t member) {
    std::lock_guard lock(mutex_);
    ++syncRequests_;
    // "repull" carries "<version>:<offset>:<index>:<generation>" of the run: the run's version, how many visible
    // packets it has had, and where in the history the next one is looked for while the history is as it was
    // (same generation). The first page names the version in "max_ver". A page is found by that index, so a page
    // costs the same at any depth of the history.
    std::int64_t version = 0;
    std::size_t offset = 0;
    std::optional<std::size_t> index;
    std::string repull = params.value("repull", std::string());
    if (auto colon = repull.find(':'); colon != std::string::npos) {
        version = std::strtoll(repull.substr(0, colon).c_str(), nullptr, 10);
        char* rest = nullptr;
        offset = std::strtoull(repull.c_str() + colon + 1, &rest, 10);
        unsigned long long at = 0, generation = 0;
        // The index is used only if both numbers parse, the history has not changed since and the
        // index lies within it. Otherwise the place is found again by counting from the run's
        // version.
        if (rest && std::sscanf(rest, ":%llu:%llu", &at, &generation) == 2 && generation == historyGeneration_ &&
            at <= history_.size())
            index = static_cast<std::size_t>(at);
    } else {
        version = std::strtoll(params.value("max_ver", std::string("0")).c_str(), nullptr, 10);
    }
    // Both the skipping and the filling of a page use this one test; if they differed, the offset
    // would no longer match the packets handed out.
    auto counted = [&](const Entry& e) {
        return Json::int64Field(e.packet, "version") > version && visibleLocked(e, member);
    };
    std::size_t i = 0;
    if (index) {
        i = *index;
    } else {
        // The history is sorted by version: skip the older part at once, then `offset` visible packets.
        i = static_cast<std::size_t>(
            std::upper_bound(history_.begin(), history_.end(), version,
                             [](std::int64_t v, const Entry& e) { return v < Json::int64Field(e.packet, "version"); }) -
            history_.begin());
        // Counts only packets this member may see, since the offset was built from list sizes.
        // Packets of other members' chats are stepped over without being counted.
        for (std::size_t skipped = 0; i < history_.size() && skipped < offset; ++i)
            skipped += counted(history_[i]) ? 1 : 0;
    }
    nlohmann::json list = nlohmann::json::array();
    for (; i < history_.size() && list.size() < pageSize_; ++i) {
        if (counted(history_[i]))
            list.push_back(renderLocked(history_[i], member));
    }
    // Steps over the rest that this member may not see. Without it, a history ending in other
    // members' packets would report "end" as 0 and cause one more, empty page.
    while (i < history_.size() && !counted(history_[i]))
        ++i;
    std::size_t next = offset + list.size();
    bool end = i >= history_.size() && !neverEnd_;
    nlohmann::json page = {{"clear", 0}, {"end", end ? 1 : 0}, {"list", list}};
    // Contacts go with the first page of a run only; later pages carry a "repull".
    if (repull.empty())
        page["contacts"] = contactsLocked(member);
    if (!end)
        page["repull"] = std::to_string(version) + ":" + std::to_string(next) + ":" + std::to_string(i) + ":" +
                         std::to_string(historyGeneration_);
    return page;
}

// --- relaying ----------------------------------------------------------------------------------------------------

void FakeMessaging::addChat(std::int64_t gid, std::int64_t memberA, std::int64_t memberB) {
    std::lock_guard lock(mutex_);
    // Adding a known gid again replaces its members and moves the chat to the end, which can
    // change the chat that currentChatLocked falls back to.
    std::erase_if(chats_, [gid](const Chat& c) { return c.gid == gid; });
    chats_.push_back({gid, memberA, memberB});
}

void FakeMessaging::addPeer(std::int64_t uid, std::vector<std::string> replies) {
    std::lock_guard lock(mutex_);
    // Adding a peer again replaces its replies and starts them from the first. A peer with no
    // replies still marks messages as read but stays silent.
    peers_[uid] = {std::move(replies), 0};
}

void FakeMessaging::setProfile(std::int64_t uid, const std::string& name, const std::string& avatar) {
    std::lock_guard lock(mutex_);
    profiles_[uid] = {name, avatar};
}

// Lists the other side of each of the member's chats, with both ids as text. A chat whose other
// side has no profile or an empty name is left out.
nlohmann::json FakeMessaging::contactsLocked(std::int64_t member) const {
    nlohmann::json contacts = nlohmann::json::array();
    for (const auto& chat : chats_) {
        if (!chat.has(member))
            continue;
        const std::int64_t other = chat.other(member);
        auto profile = profiles_.find(other);
        if (profile == profiles_.end() || profile->second.first.empty())
            continue;
        contacts.push_back({{"customer_uid", std::to_string(other)},
                            {"cs_id", std::to_string(chat.gid)},
                            {"c_name", profile->second.first},
                            {"avatarUrl", profile->second.second}});
    }
    return contacts;
}

// Remembers the chat a member is in, as the target for later sends. A gid that is unknown, or
// whose chat lacks this member, leaves the earlier choice in place.
void FakeMessaging::noteChat(std::int64_t member, std::int64_t gid) {
    std::lock_guard lock(mutex_);
    for (const auto& chat : chats_) {
        if (chat.gid == gid && chat.has(member))
            currentChat_[member] = gid;
    }
}

// An empty function brings back the system clock. The function is called while mutex_ is held, so
// it must not call back into this object, and it returns seconds since the epoch like the default.
void FakeMessaging::setClock(std::function<std::int64_t()> now) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(now);
}

std::int64_t FakeMessaging::nowLocked() const {
    if (clock_)
        return clock_();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Prefers the chat set by noteChat and otherwise takes the member's first chat in order of adding.
// Null means member 0 or a member without a chat. The pointer leads into chats_, so use it only
// while the lock is held.
const FakeMessaging::Chat* FakeMessaging::currentChatLocked(std::int64_t member) const {
    if (member == 0)
        return nullptr;
    const Chat* first = nullptr;
    auto current = currentChat_.find(member);
    for (const auto& chat : chats_) {
        if (!chat.has(member))
            continue;
        if (current != currentChat_.end() && current->second == chat.gid)
            return &chat;
        if (!first)
            first = &chat;
    }
    return first;
}

// A packet of chat 0 is for everyone. One tied to a chat is seen by that chat's two members, and
// by nobody if its gid is no longer in chats_.
bool FakeMessaging::visibleLocked(const Entry& entry, std::int64_t member) const {
    if (entry.chat == 0)
        return true;
    for (const auto& chat : chats_) {
        if (chat.gid == entry.chat)
            return chat.has(member);
    }
    return false;
}

// Works on a copy, because the same entry looks different to each side; the stored packet keeps
// its own state and text.
nlohmann::json FakeMessaging::renderLocked(const Entry& entry, std::int64_t viewer) const {
    nlohmann::json packet = entry.packet;
    if (entry.chat == 0)
        return packet;
    const bool mine = Json::int64Field(packet, "guid") == viewer;
    if (mine)
        packet["state"] = 1; // the sender has seen its own message
    // The text depends on who took the message back, so it is made here for each viewer and not
    // stored. The original content stays in history_.
    if (entry.revokedBy != 0) {
        nlohmann::json content = {{"type", "120"},
                                  {"content", viewer == entry.revokedBy ? "你撤回了一条消息" : "对方撤回了一条消息"}};
        packet["content"] = content.dump();
    }
    return packet;
}

// Takes a comma-separated list. In "12,,x,15" the empty part and "x" become 0 and are skipped,
// leaving 12 and 15. An empty list makes one pass that does nothing.
void FakeMessaging::markRead(std::int64_t member, const std::string& msgids) {
    std::lock_guard lock(mutex_);
    const std::int64_t now = nowLocked();
    std::size_t from = 0;
    while (from <= msgids.size()) {
        std::size_t comma = msgids.find(',', from);
        std::string part = msgids.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        from = comma == std::string::npos ? msgids.size() + 1 : comma + 1;
        const std::int64_t id = std::strtoll(part.c_str(), nullptr, 10);
        if (id <= 0)
            continue;
        for (std::size_t i = 0; i < history_.size(); ++i) {
            Entry& e = history_[i];
            // Passes over packets without a chat, chats the member is not in, the member's own
            // messages and those already read. Reading twice therefore keeps the first read time
            // and causes no second move.
            if (e.chat == 0 || Json::int64Field(e.packet, "msgid") != id || !visibleLocked(e, member) ||
                Json::int64Field(e.packet, "guid") == member || Json::int64Field(e.packet, "read_state") == 1)
                continue;
            e.packet["read_state"] = 1;
            e.packet["read_time"] = now;
            reversionLocked(i);
            // reversionLocked has moved the entry, so e and i no longer point at it; the scan must
            // stop here.
            break;
        }
    }
}

// The order of the checks decides the answer: a stranger gets NotSender even for an old message,
// and a message already taken back gives Done again, however late. An id of 0 or less, or that of
// a packet without a chat, gives Unknown.
FakeMessaging::Revoke FakeMessaging::revoke(std::int64_t member, std::int64_t msgid) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < history_.size(); ++i) {
        Entry& e = history_[i];
        if (e.chat == 0 || msgid <= 0 || Json::int64Field(e.packet, "msgid") != msgid)
            continue;
        if (member == 0 || Json::int64Field(e.packet, "guid") != member)
            return Revoke::NotSender;
        if (e.revokedBy != 0)
            return Revoke::Done;
        // The limit itself is already too late: an age of exactly kRevokeSeconds is refused.
        if (nowLocked() - Json::int64Field(e.packet, "time") >= kRevokeSeconds)
            return Revoke::TooLate;
        // Set before the move, since e must not be used once reversionLocked has run.
        e.revokedBy = member;
        reversionLocked(i);
        return Revoke::Done;
    }
    return Revoke::Unknown;
}

nlohmann::json FakeMessaging::revokeEnvelope(std::int64_t member, std::int64_t msgid) {
    switch (revoke(member, msgid)) {
        case Revoke::Done:
            return {{"code", 0}, {"msg", "撤回成功"}, {"data", nullptr}};
        case Revoke::Unknown:
            return {{"code", 1}, {"msg", "消息不存在"}, {"data", nullptr}};
        case Revoke::NotSender:
            return {{"code", 1}, {"msg", "只能撤回自己发送的消息"}, {"data", nullptr}};
        case Revoke::TooLate:
            return {{"code", 1}, {"msg", "消息发送超过5分钟，无法撤回"}, {"data", nullptr}};
    }
    return {{"code", 1}, {"msg", "撤回失败"}, {"data", nullptr}};
}

// Gives the newest messages older than beforeMsgid, oldest first. With ids 1 to 20, beforeMsgid 18
// and count 5, 17 candidates remain, first is 12, and the page holds 13 to 17. A beforeMsgid of 0
// or less starts from the newest.
nlohmann::json FakeMessaging::recordPage(std::int64_t member, std::int64_t gid, std::int64_t beforeMsgid,
                                         std::int64_t count) const {
    std::lock_guard lock(mutex_);
    std::vector<const Entry*> older;
    for (const auto& entry : history_) {
        if (entry.chat != 0 && entry.chat == gid && visibleLocked(entry, member) &&
            (beforeMsgid <= 0 || Json::int64Field(entry.packet, "msgid") < beforeMsgid))
            older.push_back(&entry);
    }
    // The history is in version order, and reading or revoking a message moves it to the end;
    // sorting by msgid restores the order of sending. The pointers stay valid because the lock is
    // held throughout.
    std::stable_sort(older.begin(), older.end(), [](const Entry* a, const Entry* b) {
        return Json::int64Field(a->packet, "msgid") < Json::int64Field(b->packet, "msgid");
    });
    const std::size_t take = count > 0 ? static_cast<std::size_t>(count) : 15;
    const std::size_t first = older.size() > take ? older.size() - take : 0;
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = first; i < older.size(); ++i)
        list.push_back(renderLocked(*older[i], member));
    return list;
}

// Gives the chat in version order, so a message read or revoked later can stand after newer ones.
// The viewer affects only how packets are rendered: membership is not checked.
std::vector<nlohmann::json> FakeMessaging::chatHistory(std::int64_t gid, std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::json> out;
    for (const auto& entry : history_) {
        if (entry.chat == gid)
            out.push_back(renderLocked(entry, viewer));
    }
    return out;
}

// A member with the same phone or the same uid is replaced. The two sign-in methods are taken over
// only when the first member arrives; until then this class sets no answers for them.
void FakeMessaging::addMember(Member member) {
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        first = members_.empty();
        std::erase_if(members_, [&](const Member& m) { return m.phone == member.phone || m.uid == member.uid; });
        // Must run before the move below, which empties the member. Without a name, an earlier
        // profile stays, so contacts keep showing it.
        if (!member.name.empty())
            profiles_[member.uid] = {member.name, member.avatar};
        members_.push_back(std::move(member));
    }
    if (!first)
        return;
    service_.answerWith("qly.login.userApp", [this](const FakeRequest& r) { return answerSignIn(r); });
    service_.answerWith("qly.member.getUserInfo", [this](const FakeRequest& r) { return answerUserInfo(r); });
}

// Fills a member's data into a template. The envelope is taken by value, so the stored template
// stays unchanged for the next member. Anything that is no object is replaced by an empty one, so
// callers can rely on "data" and "user_info" being objects.
nlohmann::json FakeMessaging::madeOutTo(nlohmann::json envelope, const Member& member) {
    if (!envelope.is_object())
        envelope = {{"code", "0"}, {"msg", ""}};
    nlohmann::json& data = envelope["data"];
    if (!data.is_object())
        data = nlohmann::json::object();
    data["uid"] = member.uid;
    data["tel"] = member.phone;
    // Replaced only where the template has a token, which keeps the user-info answer free of one
    // it never had. Uid 42 gets "fake-session-42", so members do not share a token.
    if (data.contains("session_token"))
        data["session_token"] = "fake-session-" + std::to_string(member.uid);
    nlohmann::json& info = data["user_info"];
    if (!info.is_object())
        info = nlohmann::json::object();
    if (!member.name.empty())
        info["true_name"] = member.name;
    if (!member.avatar.empty())
        info["avatar_url"] = member.avatar;
    // Without a state of its own, the member keeps whatever the template says.
    if (member.professionState)
        info["profession_state"] = *member.professionState;
    return envelope;
}

FakeAnswer FakeMessaging::answerSignIn(const FakeRequest& request) {
    const nlohmann::json params = request.params();
    const std::string phone = textOf(params, "phone"), code = textOf(params, "smscode");
    std::lock_guard lock(mutex_);
    for (const Member& m : members_) {
        if (m.phone != phone)
            continue;
        // A member set up without a code signs in with whatever code is given.
        if (!m.code.empty() && code != m.code)
            return FakeAnswer::envelope({{"code", "1"}, {"msg", "验证码错误"}, {"data", nullptr}});
        return FakeAnswer::envelope(madeOutTo(signInTemplate_, m));
    }
    // A phone that no member has gets the template as it stands, or a null data when no template
    // was loaded.
    return signInTemplate_.is_object() ? FakeAnswer::envelope(signInTemplate_) : FakeAnswer::ok(nullptr);
}

FakeAnswer FakeMessaging::answerUserInfo(const FakeRequest& request) {
    // A member keeps the role state of the sign-in answer until the member has chosen a role: the refresh that the
    // screens ask for right after a sign-in never skips the role choice.
    bool choseRole = false;
    // The request log is read before mutex_ is taken, so the lock is not held during the call into
    // the service.
    for (const FakeRequest& r : service_.requests("qly.member.setUserRole"))
        choseRole = choseRole || r.member == request.member;
    std::lock_guard lock(mutex_);
    choseRole = choseRole || choseRole_.count(request.member) > 0;
    for (const Member& m : members_) {
        if (m.uid != request.member)
            continue;
        nlohmann::json envelope = madeOutTo(userInfoTemplate_, m);
        const nlohmann::json* signedIn = nullptr;
        if (signInTemplate_.is_object() && signInTemplate_.contains("data") && signInTemplate_["data"].is_object() &&
            signInTemplate_["data"].contains("user_info") && signInTemplate_["data"]["user_info"].is_object())
            signedIn = &signInTemplate_["data"]["user_info"];
        // The member's own state wins. Next comes the sign-in template's state, as long as no role
        // was chosen, and after that the value of the user-info template. Indexing without checks
        // works because madeOutTo has made both levels objects.
        if (!m.professionState && !choseRole && signedIn && signedIn->contains("profession_state"))
            envelope["data"]["user_info"]["profession_state"] = (*signedIn)["profession_state"];
        return FakeAnswer::envelope(envelope);
    }
    return userInfoTemplate_.is_object() ? FakeAnswer::envelope(userInfoTemplate_) : FakeAnswer::ok(nullptr);
}

// Adds to what is already loaded, so several fixtures can be applied in turn. A bad item is
// reported, if errors is given, and the rest still loads. The lock is taken only around direct
// access, because addMember, addChat, setProfile and addPeer take it themselves.
void FakeMessaging::loadFixture(const nlohmann::json& object, std::vector<std::string>* errors) {
    auto skip = [errors](const std::string& what) {
        if (errors)
            errors->push_back(what);
    };
    if (!object.is_object())
        return skip("not an object");
    if (auto methods = object.find("methods"); methods != object.end() && methods->is_object()) {
        std::lock_guard lock(mutex_);
        if (auto it = methods->find("qly.login.userApp"); it != methods->end())
            signInTemplate_ = *it;
        if (auto it = methods->find("qly.member.getUserInfo"); it != methods->end())
            userInfoTemplate_ = *it;
    }
    if (auto members = object.find("members"); members != object.end()) {
        if (!members->is_array()) {
            skip("\"members\" is not a list");
        } else {
            for (const auto& m : *members) {
                Member member;
                if (m.is_object()) {
                    member.phone = textOf(m, "tel");
                    member.code = textOf(m, "code");
                    member.uid = Json::int64Field(m, "uid");
                    member.name = textOf(m, "name");
                    member.avatar = textOf(m, "avatar");
                    // Set only when the key is present: an unset state lets answerUserInfo fall
                    // back to the templates.
                    if (m.contains("profession_state"))
                        member.professionState = Json::int64Field(m, "profession_state");
                }
                if (member.phone.empty() || member.uid <= 0) {
                    skip("a member without \"tel\" and \"uid\"");
                    continue;
                }
                addMember(std::move(member));
            }
        }
    }
    if (auto chats = object.find("chats"); chats != object.end()) {
        if (!chats->is_array()) {
            skip("\"chats\" is not a list");
        } else {
            for (const auto& c : *chats) {
                const nlohmann::json members = c.is_object() ? c.value("members", nlohmann::json()) : nlohmann::json();
                std::int64_t gid = c.is_object() ? Json::int64Field(c, "gid") : 0;
                if (gid == 0 || !members.is_array() || members.size() != 2) {
                    skip("a chat without \"gid\" and two \"members\"");
                    continue;
                }
                // Uids may be written as numbers or as decimal text, so 42 and "42" name the same
                // member.
                auto uid = [](const nlohmann::json& v) -> std::int64_t {
                    return v.is_number_integer() ? v.get<std::int64_t>()
                           : v.is_string()       ? std::strtoll(v.get<std::string>().c_str(), nullptr, 10)
                                                 : 0;
                };
                addChat(gid, uid(members[0]), uid(members[1]));
            }
        }
    }
    if (auto peers = object.find("peers"); peers != object.end() && peers->is_object()) {
        for (const auto& [key, peer] : peers->items()) {
            std::int64_t uid = std::strtoll(key.c_str(), nullptr, 10);
            std::vector<std::string> replies;
            if (peer.is_object() && peer.contains("replies") && peer["replies"].is_array()) {
                for (const auto& r : peer["replies"]) {
                    if (r.is_string())
                        replies.push_back(r.get<std::string>());
                }
            }
            if (uid <= 0) {
                skip("a peer whose key is no uid: " + key);
                continue;
            }
            // A peer without a nickname keeps the profile it may have got from "members" above.
            if (peer.is_object() && !textOf(peer, "nickname").empty())
                setProfile(uid, textOf(peer, "nickname"), textOf(peer, "avatar"));
            addPeer(uid, std::move(replies));
        }
    }
    // The seeded sync answer becomes the history, so that later pages and sends build on it.
    const nlohmann::json* sync = nullptr;
    if (auto methods = object.find("methods"); methods != object.end() && methods->is_object()) {
        if (auto it = methods->find("msg.member.msg.sync"); it != methods->end())
            sync = &*it;
    }
    if (sync && sync->is_object() && sync->contains("data") && (*sync)["data"].is_object()) {
        const nlohmann::json& list = (*sync)["data"].value("list", nlohmann::json());
        if (list.is_array()) {
            std::lock_guard lock(mutex_);
            for (const auto& packet : list) {
                if (!packet.is_object())
                    continue;
                // Only packets with code 5 are tied to a chat. This step comes after "chats" is
                // loaded, since a gid not found in chats_ makes the packet one that every member
                // sees.
                std::int64_t gid = Json::int64Field(packet, "code") == 5 ? Json::int64Field(packet, "gid") : 0;
                bool known = std::any_of(chats_.begin(), chats_.end(), [gid](const Chat& c) { return c.gid == gid; });
                insertLocked({packet, known ? gid : 0, 0});
            }
        }
    }
}

// Loads each file through loadFixture and puts the file name before its errors. An unreadable or
// broken file parses to a discarded value and is reported as "not an object", while the other
// files still load.
void FakeMessaging::loadFixtureFolder(const std::string& folder, std::vector<std::string>* errors,
                                      const std::string& baseUrl) {
    for (const auto& path : fixtureFilesIn(folder)) {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!baseUrl.empty()) {
            const std::string mark = "${http}";
            // The search goes on behind the inserted text, so a base address that itself contained
            // the mark would not be replaced again without end.
            for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + baseUrl.size()))
                text.replace(at, mark.size(), baseUrl);
        }
        const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
        std::vector<std::string> fileErrors;
        loadFixture(object, &fileErrors);
        if (errors) {
            for (const auto& e : fileErrors)
                errors->push_back(path.filename().string() + ": " + e);
        }
    }
}

// The handlers capture this, so the object must outlive the server's use of them. A parameter that
// is no number reads as 0, which revoke treats as no sender or no message.
void FakeMessaging::answerCommandsOn(FakeHttpServer& http) {
    auto number = [](const FakeHttpRequest& r, const char* name) {
        return std::strtoll(r.param(name).c_str(), nullptr, 10);
    };
    http.answerCommandWith("msg.setMsgUndo", [this, number](const FakeHttpRequest& r) {
        // The HTTP status is 200 even when the message cannot be taken back; the outcome is in the
        // body's "code".
        return FakeHttpAnswer{200, revokeEnvelope(number(r, "uid"), number(r, "msgid")).dump(), "application/json", {}};
    });
    http.answerCommandWith("msg.sendMsgOnLine", [this, number](const FakeHttpRequest& r) {
        // A typing notice names its sender; only the signed-in member's own counts.
        if (number(r, "srcId") == number(r, "uid"))
            noteChat(number(r, "uid"), number(r, "dstId"));
        // The answer is the same whether or not the notice changed the current chat.
        return FakeHttpAnswer{200, R"({"code":0,"msg":"","data":null})", "application/json", {}};
    });
}

} // namespace fakeservice
