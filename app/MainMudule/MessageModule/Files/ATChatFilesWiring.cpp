// The file row's page.
#include "MainMudule/MessageModule/Files/ATChatFilesWiring.h"

#include "MainMudule/MessageModule/Cells/IDMessageCellGestureManager.h"
#include "MainMudule/MessageModule/Files/IDReceivedFilesVC.h"
#include "uikit/controllers/UINavigationController.h"

// Fills the shared openReceivedFile slot with a closure that captures nothing, makes a new page
// for each call and gives it the message before the push; a null message or navigation controller
// opens nothing.
void ATChatFilesWiring::install() {
    IDMessageCellPages::shared().openReceivedFile = [](const ATMessageItemPtr& message,
                                                       const std::shared_ptr<UINavigationController>& nav) {
        if (!message || !nav)
            return;
        auto page = std::make_shared<IDReceivedFilesVC>();
        page->setItem(message);
        nav->pushViewController(page, true);
    };
}
