#include "MainMudule/MessageModule/ChatList/ATChatListScreens.h"

#include "LoginModule/ATControllerPushHelper.h"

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

void IDMT_BaseChatController::configChatUser(const ATContactItem& contact, int chatType) {
    chatUser_ = contact;
    chatType_ = chatType;
    setTitle(contact.nickname());
}

void IDMT_BaseChatController::viewDidLoad() {
    showTitle(*this, chatUser_.nickname());
}

void ATForwardMessageController::viewDidLoad() {
    showTitle(*this, "选择联系人");
}

void ATCodeScanController::viewDidLoad() {
    showTitle(*this, "扫一扫");
}

std::shared_ptr<IDMT_BaseChatController>
ATControllerPushHelper::chatViewCtlWithContactItem(const ATContactItem& contact, UINavigationController* navCtl,
                                                   bool removeCurrentCtl) {
    if (navCtl) {
        for (const auto& page : navCtl->viewControllers()) {
            if (auto chat = std::dynamic_pointer_cast<IDMT_BaseChatController>(page)) {
                chat->configChatUser(contact, 1);
                navCtl->popToViewController(chat, false);
                return chat;
            }
        }
    }
    auto chat = std::make_shared<IDMT_BaseChatController>();
    chat->allowsVoice = true;
    chat->configChatUser(contact, 1);
    if (!navCtl)
        return chat;
    if (removeCurrentCtl) {
        auto stack = navCtl->viewControllers();
        if (!stack.empty())
            stack.pop_back();
        stack.push_back(chat);
        navCtl->setViewControllers(stack, true);
    } else {
        navCtl->pushViewController(chat, true);
    }
    return chat;
}
