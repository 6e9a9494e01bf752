// The message tab's way into the conversation.
#include "MainMudule/MessageModule/ChatList/ATChatListScreens.h"

#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/MessageModule/Chatting/IDConversationWiring.h"

std::shared_ptr<IDMT_BaseChatController>
ATControllerPushHelper::chatViewCtlWithContactItem(const ATContactItem& contact, UINavigationController* navCtl,
                                                   bool removeCurrentCtl) {
    auto item = std::make_shared<ATContactItem>(contact);
    if (navCtl)
        return IDConversationWiring::chatViewCtlWithContactItem(item, *navCtl, removeCurrentCtl);
    auto chat = IDMT_BaseChatController::create();
    chat->configCurrentChatViewController(item, 1); // one-to-one
    return chat;
}
