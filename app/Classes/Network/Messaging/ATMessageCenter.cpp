// The IM channel's events in the order the messaging core needs them.
#include "Classes/Network/Messaging/ATMessageCenter.h"

#include "Classes/Network/ATIMClientManager.h"
#include "Classes/Network/Messaging/ATChatLoadManager.h"
#include "Classes/Network/Messaging/ATMessageParserManager.h"
#include "Classes/Network/Messaging/ATMessagePreloadManager.h"
#include "Classes/Network/Messaging/ATMessageReadManager.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "foundation/NSNotificationCenter.h"

// Turns the IM channel's callbacks and the account's sign-in and sign-out into calls on the
// messaging managers. The parser state carries the flow: 2 on connecting, 1 at the login
// notification, and from 1 back to 0 on timeout or sign-out. install() must run before that
// notification, or this class does not move the parser to 1.
std::shared_ptr<ATMessageCenter> ATMessageCenter::shared() {
    static const std::shared_ptr<ATMessageCenter> center(new ATMessageCenter());
    return center;
}

void ATMessageCenter::install() {
    if (installed_)
        return;
    installed_ = true;
    auto& center = NSNotificationCenter::defaultCenter();
    std::weak_ptr<const void> owner = shared();
    center.addObserver(owner, ATUserDidUDPLoginSuccessNotification,
                       [](const NSNotification&) { ATMessageParserManager::shared().updateParserState(1); });
}

void ATMessageCenter::imClientDidOk() {
    // State 2 comes before the sync, so packets arriving meanwhile wait in the parser's list until
    // state 1 drains them.
    ATMessageParserManager::shared().updateParserState(2);
    ATMessageReadManager::shared().reReqForFailReadMessage();
    ATMessagePreloadManager::shared().syncChatlist();
}

void ATMessageCenter::imClientDidTimeout() {
    // Only state 1 becomes 0 here; a parser in state 2 stays there, but its waiting packets are
    // discarded too.
    ATMessageParserManager::shared().updateParserState(0);
}

void ATMessageCenter::imClientDidReceiveMessage(const std::string& packet) {
    ATMessageParserManager::shared().receivedOnlineMessage(packet);
}

void ATMessageCenter::accountDidSignIn() {
    IDSendMessageManager::shared().markInterruptedMessagesFailed();
}

void ATMessageCenter::accountDidSignOut() {
    ATMessageParserManager::shared().updateParserState(0);
    ATMessagePreloadManager::shared().cancelForSignOut();
    IDSendMessageManager::shared().resetForSignOut();
    ATMessageReadManager::shared().resetForSignOut();
    ATChatLoadManager::shared().resetForSignOut();
}
