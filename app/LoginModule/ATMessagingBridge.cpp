// The shell's calls into the messaging core.
#include "LoginModule/ATMessagingBridge.h"

#include "foundation/Log.h"

void at_parserUpdateState(unsigned state) {
    LOG_DEBUG("message parser state {}", state);
}

void at_parserReceivedOnlineMessage(const std::string& packet) {
    (void)packet;
}

void at_readManagerResendFailedReceipts() {}

void at_preloadSyncChatlist() {}
