// IDConversationWiring: the app's services of the message rows, for the composition root to put into the app's
// conversation context (pictures through the image download and cache service, upload progress from the send line,
// the chat partner from the contact table, the own avatar from the stored account), and the one way into the
// conversation screen (a navigation stack holds at most one: it is re-targeted instead of a second one being pushed).
//
// Main thread only.
#pragma once

#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"

class UINavigationController;

namespace IDConversationWiring {
// Sets the rows' picture loading, upload state, chat partner and own avatar to the app's services.
void useAppRowServices(IDMessageCellContext& rows);

// The conversation controller found in the stack is re-targeted and popped back to (it keeps the context it was
// made with); otherwise a new one made with `context` is pushed (or replaces the top controller when
// removeCurrent). Answers the controller shown.
std::shared_ptr<IDMT_BaseChatController>
chatViewCtlWithContactItem(const std::shared_ptr<ATContactItem>& contact, UINavigationController& nav,
                           bool removeCurrent, std::shared_ptr<const IDConversationContext> context);
} // namespace IDConversationWiring
