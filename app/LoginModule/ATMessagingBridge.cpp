// The shell's calls into the messaging core.
#include "LoginModule/ATMessagingBridge.h"

#include "Classes/Network/Messaging/ATMessageParserManager.h"
#include "Classes/Network/Messaging/ATMessagePreloadManager.h"
#include "Classes/Network/Messaging/ATMessageReadManager.h"

// Forwards four calls straight to the shared parser, read-receipt and preload managers, so that
// callers need only strings and numbers and none of the managers' headers; no state is kept here.
void at_parserUpdateState(unsigned state) {
    ATMessageParserManager::shared().updateParserState(state);
}

void at_parserReceivedOnlineMessage(const std::string& packet) {
    ATMessageParserManager::shared().receivedOnlineMessage(packet);
}

void at_readManagerResendFailedReceipts() {
    ATMessageReadManager::shared().reReqForFailReadMessage();
}

void at_preloadSyncChatlist() {
    ATMessagePreloadManager::shared().syncChatlist();
}
