// The message tab's way into the conversation.
#include "MainMudule/MessageModule/ChatList/ATChatListScreens.h"

#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/MessageModule/Chatting/IDConversationWiring.h"

namespace {
std::shared_ptr<const IDConversationContext>& openedWith() {
    static std::shared_ptr<const IDConversationContext> context =
        std::make_shared<const IDConversationContext>(IDConversationContext::messagingCore());
    return context;
}
} // namespace

void ATControllerPushHelper::setConversationContext(std::shared_ptr<const IDConversationContext> context) {
    if (context)
        openedWith() = std::move(context);
}

std::shared_ptr<const IDConversationContext> ATControllerPushHelper::conversationContext() {
    return openedWith();
}

std::shared_ptr<IDMT_BaseChatController>
ATControllerPushHelper::chatViewCtlWithContactItem(const ATContactItem& contact, UINavigationController* navCtl,
                                                   bool removeCurrentCtl) {
    auto item = std::make_shared<ATContactItem>(contact);
    if (navCtl)
        return IDConversationWiring::chatViewCtlWithContactItem(item, *navCtl, removeCurrentCtl, conversationContext());
    auto chat = IDMT_BaseChatController::create(conversationContext());
    chat->configCurrentChatViewController(item, 1); // one-to-one
    return chat;
}
