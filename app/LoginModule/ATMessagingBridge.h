// The calls the shell and the account manager make into the messaging core: the parser's state and its packets,
// the resend of failed read receipts and the post-connect sync. One place, so the shell never reaches into the
// parser's internals. Threads: as the messaging core's own operations (any thread for the parser calls).
#pragma once

#include <string>

void at_parserUpdateState(unsigned state);
void at_parserReceivedOnlineMessage(const std::string& packet);
void at_readManagerResendFailedReceipts();
void at_preloadSyncChatlist();
