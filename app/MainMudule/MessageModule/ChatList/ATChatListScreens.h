// The screens the message tab opens and the notifications it shares with the conversation side:
// - IDMT_BaseChatController: the conversation page for one contact (a one-to-one chat); it shows the contact's
//   name as its title until the full conversation page takes its place.
// - ATForwardMessageController: the page that forwards a list of messages.
// - ATCodeScanController: the code scanning page, titled "扫一扫".
// - ATControllerPushHelper::chatViewCtlWithContactItem (LoginModule/ATControllerPushHelper.h) is defined with them.
// Main thread only.
#pragma once

#include "MainMudule/MessageModule/Model/ATContactItem.h"
#include "MainMudule/MessageModule/Model/ATMessageItem.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIViewController.h"

#include <functional>
#include <memory>
#include <vector>

inline constexpr const char* ATMessageCenterDidMessageReadNotification = "ATMessageCenterDidMessageReadNotification";
inline constexpr const char* ATMessageCenterUpdateUnReadCountNoti = "ATMessageCenterUpdateUnReadCountNoti";
inline constexpr const char* ATMessageCenterUpdateChatlistDataNoti = "ATMessageCenterUpdateChatlistDataNoti";

class IDMT_BaseChatController : public UIViewController {
public:
    const char* className() const override { return "IDMT_BaseChatController"; }
    // chatType 1: a one-to-one chat.
    void configChatUser(const ATContactItem& contact, int chatType);
    const ATContactItem& chatUser() const { return chatUser_; }
    int chatType() const { return chatType_; }
    bool allowsVoice = true;

protected:
    void viewDidLoad() override;

private:
    ATContactItem chatUser_;
    int chatType_ = 1;
};

class ATCodeScanController : public UIViewController {
public:
    const char* className() const override { return "ATCodeScanController"; }

protected:
    void viewDidLoad() override;
};

// Forwarding of messages to other people: holds the messages to forward.
class ATForwardMessageController : public UIViewController {
public:
    const char* className() const override { return "ATForwardMessageController"; }
    std::vector<std::shared_ptr<ATMessageItem>> messageList;
    std::function<void()> forwardMessageFinishBlock;

protected:
    void viewDidLoad() override;
};
