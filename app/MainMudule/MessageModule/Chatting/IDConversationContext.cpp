// The messaging core's operations of the conversation screen.
#include "MainMudule/MessageModule/Chatting/IDConversationContext.h"

#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Manager/Message/ATMessageItem+Factory.h"
#include "Classes/Network/ATNetwork.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Network/Messaging/ATChatLoadManager.h"
#include "Classes/Network/Messaging/ATMessageReadManager.h"
#include "Classes/Network/Messaging/ATMessagingNetwork.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "foundation/Random.h"

#include <algorithm>

namespace {

std::shared_ptr<ATMessageItem> makeAndStore(const ATContactItem& contact, const IDOutgoingMessageFields& f) {
    auto m = ATMessageItemFactory::factoryAndInsertMessageWithMsgType(f.msgType, ATContactProtocol(contact), f.content,
                                                                      f.filename, f.filepath, f.filesize, f.width,
                                                                      f.height, f.localIdentifier, f.isOriginal, "");
    // The factory call takes no duration, so it is set on the record and written to the database
    // in a second step. The result of that write is dropped: the record is returned even if it
    // failed. A null record passes through to the caller.
    if (m && f.duration > 0) {
        m->duration = f.duration;
        (void)ATMessageDBHelper::updateAudioMessageFilepath(f.filepath, f.duration, m->guid);
    }
    return m;
}

// Asks for 15 messages per call, with the numbers sent as strings. done is called without a check,
// so it must not be empty.
void requestHistory(std::int64_t chatId, std::int64_t beforeMsgid, IDConversationContext::HistoryDone done) {
    nlohmann::json paramer{
        {"srcid", std::to_string(chatId)}, {"code", "5"}, {"msgid", std::to_string(beforeMsgid)}, {"num", "15"}};
    std::int32_t id = ATMessagingNetwork::network()->reqWithInterface(
        "msg.member.msg.record", paramer,
        [done](unsigned status, std::int32_t, const std::optional<std::string>&,
               const std::optional<nlohmann::json>& data) { done(status == 0, data); });
    // A negative id is treated as a request that was not started. done then runs before this
    // function returns, so callers must not count on it coming later.
    if (id < 0)
        done(false, std::nullopt);
}

// The chat's messages viewed, its chat-list row's unread count cleared and the arrival acknowledged up to msgid.
void markRead(std::int64_t chatId, std::int64_t msgid) {
    ATMessageReadManager::shared().clearChatUserReceivedMessageCountWithContactId(chatId, msgid, 0);
}

// done must not be empty. When the answer carries no message it gets an empty string.
void requestRevoke(std::int64_t msgid, std::function<void(bool, const std::string&)> done) {
    ATNetwork::reqWithMethod(
        "msg.setMsgUndo", nlohmann::json{{"msgid", std::to_string(msgid)}}, true,
        [done](bool ok, long code, const std::optional<std::string>& message, const std::optional<nlohmann::json>&) {
            // Only code 0 is a revoke the server accepted; any other answer refused it.
            done(ok && code == 0, message.value_or(""));
        });
}

// The handler is deliberately empty, so a failed notice goes unreported.
void sendTypingNotice(std::int64_t srcId, std::int64_t dstId) {
    ATNetwork::reqWithMethod(
        "msg.sendMsgOnLine", nlohmann::json{{"srcId", std::to_string(srcId)}, {"dstId", std::to_string(dstId)}}, true,
        [](bool, long, const std::optional<std::string>&, const std::optional<nlohmann::json>&) {});
}

} // namespace

IDConversationContext IDConversationContext::messagingCore() {
    IDConversationContext s;
    s.makeAndStoreMessage = makeAndStore;
    s.sendOnLine = [](const std::shared_ptr<ATMessageItem>& m, std::int64_t chatType) {
        // Anything but chat type 2 is sent as 1, including values not known here.
        IDSendMessageManager::shared().sendMessage(m, chatType == 2 ? 2 : 1);
    };
    // The managers are looked up when an operation runs, not when the context is made, so building
    // a context does not touch them.
    s.cancelOnLine = [](const std::string& guid) { IDSendMessageManager::shared().cancelSendMessageWithGuid(guid); };
    s.recordRead = [](const std::shared_ptr<ATMessageItem>& m) {
        ATMessageReadManager::shared().insertRecordForRead(m);
    };
    s.loadVoice = [](const std::shared_ptr<ATMessageItem>& m) { ATChatLoadManager::shared().loadAudioMessage(m); };
    // The leading :: is needed: inside this member function the bare name would find the struct's
    // own field instead of the function above. The same holds for requestRevoke and
    // sendTypingNotice, while markRead and makeAndStore share no field's name.
    s.requestHistory = ::requestHistory;
    s.markChatRead = markRead;
    s.requestRevoke = ::requestRevoke;
    s.sendTypingNotice = ::sendTypingNotice;
    return s;
}

// Each character is drawn on its own from the 16 hex digits, which makes 32 * 4 = 128 bits without
// dashes. Nothing is compared with stored guids, so uniqueness rests on the random source alone.
std::string IDConversationNewGuid() {
    static const char* hex = "0123456789abcdef";
    std::string out(32, '0');
    // The string starts at its full length and is overwritten in place; the bound 16 must match
    // the number of digits in hex.
    for (auto& c : out)
        c = hex[Random::uniform(16)];
    return out;
}
