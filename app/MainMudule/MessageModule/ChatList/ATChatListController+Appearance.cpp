// The chat list hides the navigation bar only while it is on screen: the pages it pushes (notice lists, the
// conversation, the scanner) show the bar with its back button.
#include "MainMudule/MessageModule/ChatList/ATChatListController.h"

#include "uikit/controllers/UINavigationController.h"

void ATChatListController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}
