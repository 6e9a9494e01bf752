// Incoming packets: queued, then parsed in arrival order on the parser's serial queue while live.
#include "Classes/Network/Messaging/ATMessageParserManager.h"

#include "Classes/Manager/ATLogItem.h"
#include "Classes/Manager/ATLogManager.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Manager/Database/ATNoticeMessageDBHelper.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Model/ATNoticeMessageItem.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "Classes/Network/Messaging/ATMessagePreloadManager.h"
#include "Shared/NSObject+ATJSON.h"
#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/MD5.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"

#include <algorithm>
#include <cmath>

namespace {

void postOnMain(const char* name, NSNotificationObject object = nullptr) {
    std::string n = name;
    dispatch_async(dispatch_get_main_queue(),
                   [n, object] { NSNotificationCenter::defaultCenter().postNotificationName(n, object); });
}

// The packet with "content" replaced by its decoded object (removed when it decodes to nothing).
nlohmann::json withDecodedContent(nlohmann::json packet) {
    nlohmann::json content = ATMessageParserManager::decodeContent(packet);
    if (content.is_null())
        packet.erase("content");
    else
        packet["content"] = std::move(content);
    return packet;
}

// Packets dropped past the cap come back through a sync (one already running syncs again at its end).
void syncAfterOverflow() {
    ATMessagePreloadManager::shared().syncChatlist();
}

// Runs `write` in one transaction of the signed-in user's database, for `account` only (the user may have changed
// since the packet came). True when `write` returned true and the transaction committed. The chat-list row is
// part of `write` but its own failure keeps the message: the row is rebuilt by the next message or sync. Inside a
// batch (`inBatch`, whose transaction checked the account) it is a savepoint: a packet whose write is refused
// leaves the others of the batch, and its changes are kept only if the batch commits.
bool storeWithItsRow(const std::shared_ptr<ATAccount>& account, const std::function<bool()>& write, bool inBatch) {
    auto db = ATDatabaseManager::userDatabaseForTransactionUse();
    if (!db)
        return false;
    bool wrote = false;
    orm::Status status = db->runTransaction([&] {
        if (!inBatch && ATCurrentAccountSource::currentAccount() != account)
            return false;
        wrote = write();
        return wrote;
    });
    return wrote && status.ok();
}

// Posts the notification now, or after the batch's commit when `after` collects the batch's main-queue work.
void announce(std::vector<std::function<void()>>* after, const char* name, NSNotificationObject object) {
    if (after)
        after->push_back([name, object = std::move(object)] { postOnMain(name, object); });
    else
        postOnMain(name, std::move(object));
}

} // namespace

ATMessageParserManager& ATMessageParserManager::shared() {
    static ATMessageParserManager* manager = new ATMessageParserManager();
    return *manager;
}

ATMessageParserManager::ATMessageParserManager()
    : queue_(dispatch_queue_create("com.morvane.message.parser.queue")), overflowHandler_(syncAfterOverflow) {}

std::string ATMessageParserManager::shortForm(const std::string& packet) {
    return std::to_string(packet.size()) + " bytes #" + md5Hex(packet).substr(0, 8);
}

std::int64_t ATMessageParserManager::integerValue(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            return 0;
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        return std::isfinite(d) && std::fabs(d) < 9e18 && d == std::floor(d) ? static_cast<std::int64_t>(d) : 0;
    }
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if (s.empty() || s.size() > 19)
            return 0;
        std::size_t i = s[0] == '-' ? 1 : 0;
        if (i == s.size() || s.find_first_not_of("0123456789", i) != std::string::npos)
            return 0;
        return std::strtoll(s.c_str(), nullptr, 10);
    }
    return 0;
}

nlohmann::json ATMessageParserManager::decodeContent(const nlohmann::json& packet) {
    if (!packet.is_object())
        return nullptr;
    auto it = packet.find("content");
    if (it == packet.end())
        return nullptr;
    if (it->is_object() || it->is_array())
        return *it;
    if (it->is_string()) {
        auto decoded = at_JSONObject(it->get_ref<const std::string&>());
        if (decoded)
            return *decoded;
    }
    return nullptr;
}

void ATMessageParserManager::receivedOnlineMessage(const std::string& packet) {
    if (packet.empty())
        return;
    bool dropped = false;
    {
        std::lock_guard lock(lock_);
        dropped = messageList_.size() >= kMaxWaitingPackets;
        if (!dropped)
            messageList_.push_back(packet);
    }
    if (dropped) {
        LOG_WARN("Message_Parser_Dropped = {}", shortForm(packet));
        return reportOverflow();
    }
    if (parserState_.load() == 1)
        scheduleDrain();
}

void ATMessageParserManager::reportOverflow() {
    if (overflowReported_.exchange(true))
        return;
    dispatch_async(dispatch_get_main_queue(), [this] {
        overflowReported_ = false;
        std::function<void()> handler;
        {
            std::lock_guard lock(hooksMutex_);
            handler = overflowHandler_;
        }
        if (handler)
            handler();
    });
}

void ATMessageParserManager::setOverflowHandler(std::function<void()> handler) {
    std::lock_guard lock(hooksMutex_);
    overflowHandler_ = handler ? std::move(handler) : syncAfterOverflow;
}

void ATMessageParserManager::scheduleDrain() {
    dispatch_async(queue_, [this] { startParserMessage(); });
}

void ATMessageParserManager::setState(const std::string& state) {
    std::map<std::uint64_t, StateObserver> observers;
    {
        std::lock_guard lock(hooksMutex_);
        observers = observers_;
    }
    for (auto& [token, observer] : observers)
        observer(state);
}

void ATMessageParserManager::updateParserState(std::uint64_t state) {
    if (state == 1) {
        if (parserState_.exchange(1) != 1)
            setState("1");
        scheduleDrain();
        return;
    }
    if (state == 2) {
        if (parserState_.exchange(2) != 2)
            setState("2");
        return;
    }
    int expected = 1;
    if (parserState_.compare_exchange_strong(expected, 0))
        setState("0");
    std::lock_guard lock(lock_);
    messageList_.clear();
}

std::string ATMessageParserManager::parserState() const {
    return std::to_string(parserState_.load());
}

std::uint64_t ATMessageParserManager::addParserStateObserver(StateObserver observer) {
    std::lock_guard lock(hooksMutex_);
    std::uint64_t token = nextObserver_++;
    observers_[token] = std::move(observer);
    return token;
}

void ATMessageParserManager::removeParserStateObserver(std::uint64_t token) {
    std::lock_guard lock(hooksMutex_);
    observers_.erase(token);
}

void ATMessageParserManager::setPacketPause(double seconds) {
    pause_ = seconds > 0 ? seconds : 0;
}

void ATMessageParserManager::setAccountRefresh(std::function<void()> refresh) {
    std::lock_guard lock(hooksMutex_);
    accountRefresh_ = std::move(refresh);
}

std::size_t ATMessageParserManager::waitingCount() const {
    std::lock_guard lock(lock_);
    return messageList_.size();
}

void ATMessageParserManager::startParserMessage() {
    if (pacing_)
        return; // a step's slots are still being announced; its end takes what waits
    for (;;) {
        // A step takes the packets waiting together and stores them in one transaction. With the pause, their
        // announcements then follow one a pause, one slot for every packet taken, and the next step waits for the
        // last slot's pause.
        std::vector<std::string> texts = takeWaiting(kMaxBatchPackets);
        if (texts.empty())
            return;
        const double pause = pause_.load();
        if (pause <= 0) {
            if (texts.size() == 1)
                parsePacket(texts.front());
            else
                parsePackets(texts);
            continue;
        }
        auto steps = std::make_shared<PacedAnnouncements>();
        steps->account = ATCurrentAccountSource::currentAccount();
        steps->slots = storePackets(texts);
        pacing_ = true;
        announceInTurn(std::move(steps), 0, pause);
        return;
    }
}

void ATMessageParserManager::announceInTurn(std::shared_ptr<PacedAnnouncements> steps, std::size_t next, double pause) {
    if (next == steps->slots.size()) {
        pacing_ = false;
        return startParserMessage();
    }
    // Stored for one member: after a sign-out or a switch, the rest of the batch is not announced to the next one.
    if (auto& announce = steps->slots[next]; announce && ATCurrentAccountSource::currentAccount() == steps->account)
        announce();
    dispatch_after(pause, queue_, [this, steps = std::move(steps), next, pause]() mutable {
        announceInTurn(std::move(steps), next + 1, pause);
    });
}

std::vector<std::string> ATMessageParserManager::takeWaiting(std::size_t limit) {
    std::vector<std::string> texts;
    std::lock_guard lock(lock_);
    while (texts.size() < limit && !messageList_.empty()) {
        std::string text = std::move(messageList_.front());
        messageList_.pop_front();
        // Identical texts waiting together are parsed once.
        messageList_.erase(std::remove(messageList_.begin(), messageList_.end(), text), messageList_.end());
        texts.push_back(std::move(text));
    }
    return texts;
}

std::optional<nlohmann::json> ATMessageParserManager::decodePacket(const std::string& text) {
    auto parsed = Json::parse(text);
    if (!parsed) {
        LOG_ERROR("Message_Parser_Error = {}", shortForm(text));
        return std::nullopt;
    }
    if (!parsed.value().is_object())
        return std::nullopt;
    return std::move(parsed.value());
}

void ATMessageParserManager::parsePacket(const std::string& text) {
    if (auto packet = decodePacket(text))
        dispatchPacket(std::move(*packet), nullptr);
}

void ATMessageParserManager::parsePackets(const std::vector<std::string>& texts) {
    for (auto& announce : storePackets(texts)) {
        if (announce)
            announce();
    }
}

std::vector<std::function<void()>> ATMessageParserManager::storePackets(const std::vector<std::string>& texts) {
    std::vector<std::optional<nlohmann::json>> packets;
    packets.reserve(texts.size());
    for (const std::string& text : texts)
        packets.push_back(decodePacket(text));
    std::vector<std::function<void()>> slots(texts.size());
    auto account = ATCurrentAccountSource::currentAccount();
    auto db = account ? ATDatabaseManager::userDatabaseForTransactionUse() : nullptr;
    if (!db) {
        // Nobody to store for: each packet is handled at its own slot (the refresh commands still run).
        for (std::size_t i = 0; i < packets.size(); ++i) {
            if (packets[i])
                slots[i] = [this, packet = std::move(*packets[i])]() mutable {
                    dispatchPacket(std::move(packet), nullptr);
                };
        }
        return slots;
    }
    orm::Status status = db->runTransaction([&] {
        if (ATCurrentAccountSource::currentAccount() != account)
            return false;
        for (std::size_t i = 0; i < packets.size(); ++i) {
            if (!packets[i])
                continue;
            std::vector<std::function<void()>> after; // a packet's main-queue work: one announcement at most
            dispatchPacket(std::move(*packets[i]), &after);
            if (!after.empty())
                slots[i] = [after = std::move(after)] {
                    for (auto& tell : after)
                        tell();
                };
        }
        return true;
    });
    if (status.ok())
        return slots;
    // Nothing of the batch is stored or announced: each packet is tried again at its slot, in a transaction of its
    // own.
    LOG_ERROR("Message_Parser_Batch_Failed = {} packets, {}", texts.size(), status.error().message);
    for (std::size_t i = 0; i < texts.size(); ++i)
        slots[i] = [this, text = texts[i]] { parsePacket(text); };
    return slots;
}

void ATMessageParserManager::dispatchPacket(nlohmann::json packet, std::vector<std::function<void()>>* after) {
    auto code = packet.find("code");
    if (code == packet.end())
        return;
    switch (integerValue(*code)) {
        case 1:
            if (after)
                after->push_back([this, packet = std::move(packet)] { msessageTypeOfRefreshNotice(packet); });
            else
                msessageTypeOfRefreshNotice(packet);
            break;
        case 5:
            storeMessage(std::move(packet), after);
            break;
        case 2:
            storeNotice(std::move(packet), after);
            break;
        default:
            break;
    }
}

void ATMessageParserManager::messageTypeOfCustomerServiceMessage(nlohmann::json packet) {
    storeMessage(std::move(packet), nullptr);
}

void ATMessageParserManager::storeMessage(nlohmann::json packet, std::vector<std::function<void()>>* after) {
    auto account = ATCurrentAccountSource::currentAccount();
    if (!account)
        return;
    auto message = ATMessageItem::parserOnlineMessage(withDecodedContent(std::move(packet)));
    if (!message)
        return;
    if (message->guid.empty()) {
        LOG_WARN("Message_Parser_No_Promsgid = chat {} msgid {}", message->chatId, message->msgid);
        return;
    }
    // The message and its chat-list row in one transaction (a savepoint of the batch's): one commit per packet or
    // batch, and a sync page written at the same time sees both or neither.
    auto write = [&] {
        auto kept = ATMessageDBHelper::selectMessageWithGuid(message->guid);
        if (kept && kept->guid == message->guid)
            return false;
        // A message that could not be stored (its key is taken) is not announced.
        if (!ATMessageDBHelper::insertMessage(*message))
            return false;
        // The member's own message (sent from another device) is never unread, whatever the packet says.
        const bool unread = !message->viewed && !message->isMyMsg;
        ATChatListDBHelper::receivedMessageWithInsertOrUpdateChatlist(
            *message, unread ? ATChatListDBHelper::kUnReadAddOne : ATChatListDBHelper::kUnReadKeep, 0);
        return true;
    };
    if (!storeWithItsRow(account, write, after != nullptr))
        return;
    announce(after, ATMessageCenterDidReceivedMessageNoti, NSNotificationObject(message));
}

void ATMessageParserManager::msessageTypeOfNotice(nlohmann::json packet) {
    storeNotice(std::move(packet), nullptr);
}

void ATMessageParserManager::storeNotice(nlohmann::json packet, std::vector<std::function<void()>>* after) {
    auto account = ATCurrentAccountSource::currentAccount();
    if (!account)
        return;
    auto notice = ATNoticeMessageItem::noticeWithJson(withDecodedContent(std::move(packet)));
    if (!notice)
        return;
    auto write = [&] {
        if (!ATNoticeMessageDBHelper::insertMessage(*notice))
            return false;
        ATChatListDBHelper::receivedNoticeWithInsertOrUpdateChatlist(*notice, ATChatListDBHelper::kUnReadAddOne, 0);
        return true;
    };
    if (!storeWithItsRow(account, write, after != nullptr))
        return;
    announce(after, ATMessageCenterDidReceivedNoticeMessageNoti, NSNotificationObject(notice));
}

void ATMessageParserManager::msessageTypeOfRefreshNotice(const nlohmann::json& packet) {
    nlohmann::json content = decodeContent(packet);
    if (!content.is_object())
        return;
    auto type = content.find("type");
    if (type == content.end() || integerValue(*type) != 1)
        return;
    nlohmann::json command = content.value("command", nlohmann::json());
    std::int64_t page = 0;
    nlohmann::json taskId;
    if (command.is_object()) {
        if (auto p = command.find("page"); p != command.end())
            page = integerValue(*p);
        if (auto t = command.find("task_id"); t != command.end())
            taskId = *t;
    }
    std::function<void()> refresh;
    {
        std::lock_guard lock(hooksMutex_);
        refresh = accountRefresh_;
    }
    dispatch_async(dispatch_get_main_queue(), [page, taskId, refresh] {
        auto& center = NSNotificationCenter::defaultCenter();
        switch (page) {
            case 1:
            case 2:
                if (refresh)
                    refresh();
                center.postNotificationName(page == 1 ? ATMessageCenterOfSignUpCheckedNoti
                                                      : ATMessageCenterOfAuthChecked);
                break;
            case 3: {
                // The task id travels as text: a number becomes its decimal text; any other value is no id.
                NSNotificationObject object;
                if (taskId.is_string() && !taskId.get_ref<const std::string&>().empty())
                    object = NSNotificationObject(std::make_shared<std::string>(taskId.get<std::string>()));
                else if (taskId.is_number_integer())
                    object =
                        NSNotificationObject(std::make_shared<std::string>(std::to_string(taskId.get<long long>())));
                center.postNotificationName(ATMessageCenterOfOrderGrabbed, object);
                break;
            }
            default:
                break;
        }
    });
}

void ATMessageParserManager::messageTypeOfLogPullMessage(const nlohmann::json& dict) {
    nlohmann::json data = dict.is_object() ? dict.value("data", nlohmann::json()) : nlohmann::json();
    auto text = [&](const char* key) -> std::string {
        if (!data.is_object())
            return "";
        auto it = data.find(key);
        if (it == data.end() || it->is_null())
            return "";
        return it->is_string() ? it->get<std::string>() : it->dump();
    };
    ATLogItem item;
    item.pullId = text("pull_id");
    item.startTime = text("stime");
    item.endTime = text("etime");
    auto handOver = [item] { ATLogManager::sharedLogManager()->didReceivePullLogReq(item); };
    if (RunLoop::isMainThread())
        handOver();
    else
        dispatch_async(dispatch_get_main_queue(), handOver);
}
