// The edit menu (the app's own items, such as a text box's "换行"), shown over a rectangle of a view as a dark strip
// of titles in the view's window, with an arrow at the rectangle: above it, or below it where the window's top
// leaves no room. One process-wide menu, main thread only; it holds its target view weakly.
//
// An item names either an action (a selector name such as "operationLineFeed:") or a handler. An action item is
// shown only while the responder chain can perform it, asked from the first responder (or, when there is none, from
// the target view) through targetForAction, and a press performs it on that responder; a handler item is always
// shown and a press runs the handler. Pressing hides the menu first. The application hides the menu when
// a touch begins outside it (UIApplication::sendEvent); the touch then goes on to the view it began in.
#pragma once

#include "uikit/drawing/CGGeometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIView;
class UIResponder;

// What a responder adds to take part in edit actions: whether it performs `action` now, and performing it (true when
// it was performed). Neither passes the action on: the menu walks the chain.
class UIEditActionResponder {
public:
    virtual ~UIEditActionResponder() = default;
    virtual bool canPerformAction(const std::string& action) const = 0;
    virtual bool performAction(const std::string& action) = 0;
};

struct UIMenuItem {
    UIMenuItem(std::string itemTitle, std::string itemAction)
        : title(std::move(itemTitle)), action(std::move(itemAction)) {}
    UIMenuItem(std::string itemTitle, std::function<void()> itemHandler)
        : title(std::move(itemTitle)), handler(std::move(itemHandler)) {}
    std::string title;
    std::string action;
    std::function<void()> handler;
};

inline const std::string UIMenuControllerWillHideMenuNotification = "UIMenuControllerWillHideMenuNotification";

class UIMenuController {
public:
    static UIMenuController& sharedMenuController();
    std::vector<UIMenuItem> menuItems;
    // Shows the items that can be pressed now over `rect` (in `view`'s coordinates); shows nothing (and hides a menu
    // that shows) when none can or the view is in no window. Showing again moves the menu.
    void showMenuFromView(const std::shared_ptr<UIView>& view, CGRect rect);
    void hideMenu();
    bool isMenuVisible() const { return visible_; }
    std::shared_ptr<UIView> targetView() const { return view_.lock(); }
    CGRect targetRect() const { return rect_; }
    // The titles shown, left to right; empty while hidden.
    std::vector<std::string> visibleTitles() const;
    // The strip in its window while the menu shows (its frame is in window coordinates), else nullptr.
    std::shared_ptr<UIView> menuView() const;
    // Hides the menu and performs the item; false when no shown item has that title.
    bool pressItemWithTitle(const std::string& title);
    // `from` or the first responder after it in the chain that is a UIEditActionResponder able to perform `action`
    // now; nullptr when none is.
    static UIResponder* targetForAction(UIResponder& from, const std::string& action);

    // The strip's measures: bar height, arrow height, the room kept from the window's sides.
    static constexpr double kBarHeight = 36, kArrowHeight = 8, kWindowMargin = 8;

private:
    bool canPress(const UIMenuItem& item) const;
    UIResponder* actionTarget(const UIMenuItem& item) const;
    void buildMenuView(UIView& window, CGRect inWindow);

    bool visible_ = false;
    std::weak_ptr<UIView> view_;
    CGRect rect_;
    std::vector<UIMenuItem> shown_;
    std::shared_ptr<UIView> menuView_;
};
