// A swipe action of a table row (a button revealed by swiping the row left) and the set a row offers.
// The handler gets a completion to call when the action is done. Main thread only.
#pragma once

#include "uikit/drawing/UIColor.h"
#include "uikit/drawing/UIImage.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIView;

enum class UIContextualActionStyle { normal, destructive };

class UIContextualAction {
public:
    using Handler = std::function<void(UIContextualAction&, UIView& sourceView, std::function<void(bool)> completion)>;
    static std::shared_ptr<UIContextualAction> contextualActionWithStyle(UIContextualActionStyle style,
                                                                         const std::string& title, Handler handler) {
        auto a = std::make_shared<UIContextualAction>();
        a->style = style;
        a->title = title;
        a->handler = std::move(handler);
        return a;
    }
    UIContextualActionStyle style = UIContextualActionStyle::normal;
    std::string title;
    std::optional<UIColor> backgroundColor;
    UIImagePtr image;
    Handler handler;
};

class UISwipeActionsConfiguration {
public:
    static std::shared_ptr<UISwipeActionsConfiguration>
    configurationWithActions(std::vector<std::shared_ptr<UIContextualAction>> actions) {
        auto c = std::make_shared<UISwipeActionsConfiguration>();
        c->actions = std::move(actions);
        return c;
    }
    std::vector<std::shared_ptr<UIContextualAction>> actions;
    bool performsFirstActionWithFullSwipe = true;
};
