// A message of another chat while this one is open: the sender and a short text in the reminder banner.
#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"

#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Manager/Message/IDMessageUtility.h"

void IDMT_BaseChatController::showReminderForMessageOfAnotherChat(const ATMessageItem& message) {
    auto sender = ATContactListDBHelper::selectContactWithGroupId(message.chatId, message.fromId);
    // The display name in the company list is the contact's nickname (empty for an unknown sender).
    const std::string name = sender ? sender->nickname() : std::string();
    NSAttributedString text = IDMessageUtility::getChatReminderMessage(message, name);
    if (text.string().empty())
        return;
    setChatReminderUser(sender);
    showChatReminderView(text);
}
