// The app's services of the message rows and the opening of the conversation screen.
#include "MainMudule/MessageModule/Chatting/IDConversationWiring.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/controllers/UINavigationController.h"

// Connects message rows to the app's shared services and opens the conversation screen. The row
// services are lambdas that capture no state and look up the managers and the current account at
// each call, so a change of account needs no new wiring. Opening a chat first searches the
// navigation stack for a conversation to re-target, and only without one creates a controller,
// configures it and then shows it.
void IDConversationWiring::useAppRowServices(IDMessageCellContext& cells) {
    cells.loadImage = [](const std::shared_ptr<UIImageView>& view, const std::string& address, UIImagePtr placeholder,
                         IDMessageCellContext::ImageCompletion completion) {
        sd_setImageWithURL(view, address, placeholder,
                           [completion](UIImagePtr image, const std::optional<SDWebImageError>&, SDImageCacheType,
                                        const std::string&) {
                               // The error is not passed on; the completion is optional and sees
                               // only the image argument.
                               if (completion)
                                   completion(image);
                           });
    };
    cells.uploadGuid = [] { return IDSendMessageManager::shared().uploadGuid().value_or(""); };
    cells.uploadPercent = [] { return IDSendMessageManager::shared().uploadPercent(); };
    cells.chatUser = [](const ATMessageItem& m) {
        return ATContactListDBHelper::selectContactWithGroupId(m.chatId, m.isMyMsg ? 0 : m.fromId);
    };
    cells.myAvatarURL = [] {
        // No stored account and an account without a picture both give an empty address.
        auto account = ATCurrentAccountSource::currentAccount();
        return account ? account->avatarUrl.value_or("") : std::string();
    };
}

std::shared_ptr<IDMT_BaseChatController>
IDConversationWiring::chatViewCtlWithContactItem(const std::shared_ptr<ATContactItem>& contact,
                                                 UINavigationController& nav, bool removeCurrent,
                                                 std::shared_ptr<const IDConversationContext> context) {
    for (const auto& c : nav.viewControllers()) {
        if (auto chat = std::dynamic_pointer_cast<IDMT_BaseChatController>(c)) {
            // Re-targeted before the pop, so the old chat's draft and read state are dealt with
            // and the new rows are in place when the screen comes back.
            chat->configCurrentChatViewController(contact, 1);
            (void)nav.popToViewController(chat, false);
            return chat;
        }
    }
    auto chat = IDMT_BaseChatController::create(std::move(context));
    chat->setAllowsSendVoice(true);
    // The view is not loaded yet, so this only stores the contact and type; viewDidLoad fills the
    // screen from them later. It must therefore come before the controller is shown.
    chat->configCurrentChatViewController(contact, 1);
    if (removeCurrent && !nav.viewControllers().empty()) {
        // Works on a copy of the stack and sets it in one step: [list, profile] becomes [list,
        // chat], and going back leads to the list.
        auto stack = nav.viewControllers();
        stack.back() = chat;
        nav.setViewControllers(stack, true);
    } else {
        nav.pushViewController(chat, true);
    }
    return chat;
}
