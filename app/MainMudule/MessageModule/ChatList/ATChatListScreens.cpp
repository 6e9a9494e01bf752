// The stand-in pages the message tab opens, and its way into the conversation.
#include "MainMudule/MessageModule/ChatList/ATChatListScreens.h"

#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/MessageModule/Chatting/IDConversationWiring.h"

#include "Shared/UIColor+ATAdditions.h"
#include "uikit/UILabel.h"

namespace {

void showTitle(UIViewController& page, const std::string& title) {
    page.setTitle(title);
    page.view()->setBackgroundColor(UIColor_commonBackgroundColor());
    auto label = UILabel::create(CGRectMake(0, 200, page.view()->bounds().size.width, 30));
    label->setTextAlignment(NSTextAlignment::center);
    label->setText(title);
    page.view()->addSubview(label);
}

} // namespace

void ATCodeScanController::viewDidLoad() {
    showTitle(*this, "扫一扫");
}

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
