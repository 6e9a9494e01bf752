// IDConversationWiring: connects the message rows to the app's services once at start: pictures through the image
// download and cache service, upload progress from the send line, the chat partner from the contact table, and the
// voice alerts to the top page. Also the one way into the conversation screen (a navigation stack holds at most
// one: it is re-targeted instead of a second one being pushed).
//
// Main thread only.
#pragma once

#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"

class UINavigationController;

namespace IDConversationWiring {
void install();

// The conversation controller found in the stack is re-targeted and popped back to; otherwise a new one is pushed
// (or replaces the top controller when removeCurrent). Answers the controller shown.
std::shared_ptr<IDMT_BaseChatController> chatViewCtlWithContactItem(const std::shared_ptr<ATContactItem>& contact,
                                                                    UINavigationController& nav, bool removeCurrent);
} // namespace IDConversationWiring
