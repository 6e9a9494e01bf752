// The edit menu (copy, paste, the app's own items) shown over a rectangle of a view. One process-wide menu,
// main thread only; tests read what is shown and press items by title.
#pragma once

#include "uikit/drawing/CGGeometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIView;

struct UIMenuItem {
    std::string title;
    std::function<void()> action;
};

inline const std::string UIMenuControllerWillHideMenuNotification = "UIMenuControllerWillHideMenuNotification";

class UIMenuController {
public:
    static UIMenuController& sharedMenuController();
    std::vector<UIMenuItem> menuItems;
    void showMenuFromView(const std::shared_ptr<UIView>& view, CGRect rect);
    void hideMenu();
    bool isMenuVisible() const { return visible_; }
    std::shared_ptr<UIView> targetView() const { return view_.lock(); }
    CGRect targetRect() const { return rect_; }
    // Runs the item's action and hides the menu; false when no shown item has that title.
    bool pressItemWithTitle(const std::string& title);

private:
    bool visible_ = false;
    std::weak_ptr<UIView> view_;
    CGRect rect_;
};
