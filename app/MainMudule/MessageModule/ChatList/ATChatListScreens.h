// The screens the message tab opens and the notifications it shares with the conversation side:
// - the conversation itself is IDMT_BaseChatController (Chatting), reached through
//   ATControllerPushHelper::chatViewCtlWithContactItem; the notification names it shares come with it.
// - ATForwardMessageController (ATForwardMessageController.h): the page that forwards a list of messages.
// - ATCodeScanController (Scan/ATCodeScanController.h): the code scanner page, titled "扫一扫".
// - ATControllerPushHelper::chatViewCtlWithContactItem (LoginModule/ATControllerPushHelper.h) is defined with them.
// Main thread only.
#pragma once

#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/ChatList/ATForwardMessageController.h"
#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"
#include "MainMudule/MessageModule/Scan/ATCodeScanController.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controllers/UIViewController.h"

#include <functional>
#include <memory>
#include <vector>

inline constexpr const char* ATMessageCenterUpdateUnReadCountNoti = "ATMessageCenterUpdateUnReadCountNoti";
