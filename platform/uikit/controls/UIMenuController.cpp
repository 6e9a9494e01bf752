// The edit menu.
#include "uikit/controls/UIMenuController.h"

#include "foundation/NSNotificationCenter.h"
#include "uikit/views/UIView.h"

UIMenuController& UIMenuController::sharedMenuController() {
    static UIMenuController menu;
    return menu;
}

void UIMenuController::showMenuFromView(const std::shared_ptr<UIView>& view, CGRect rect) {
    if (!view || menuItems.empty())
        return;
    view_ = view;
    rect_ = rect;
    visible_ = true;
}

void UIMenuController::hideMenu() {
    if (!visible_)
        return;
    NSNotificationCenter::defaultCenter().postNotificationName(UIMenuControllerWillHideMenuNotification);
    visible_ = false;
    view_.reset();
}

bool UIMenuController::pressItemWithTitle(const std::string& title) {
    if (!visible_)
        return false;
    for (const auto& item : menuItems)
        if (item.title == title) {
            auto action = item.action;
            hideMenu();
            if (action)
                action();
            return true;
        }
    return false;
}
