// What a controller shows in a navigation bar while it is on top: title or title view, bar button items on each
// side, the back button settings. Plain settings, read by the bar when it lays out. Main thread only.
#pragma once

#include "uikit/controls/UIBarItem.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UINavigationItem {
public:
    std::string title;
    std::shared_ptr<UIView> titleView;
    std::vector<std::shared_ptr<UIBarButtonItem>> leftBarButtonItems;
    std::vector<std::shared_ptr<UIBarButtonItem>> rightBarButtonItems;
    std::shared_ptr<UIBarButtonItem> backBarButtonItem;
    bool hidesBackButton = false;
    bool leftItemsSupplementBackButton = false;

    std::shared_ptr<UIBarButtonItem> leftBarButtonItem() const {
        return leftBarButtonItems.empty() ? nullptr : leftBarButtonItems.front();
    }
    void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
        leftBarButtonItems.clear();
        if (item)
            leftBarButtonItems.push_back(std::move(item));
    }
    std::shared_ptr<UIBarButtonItem> rightBarButtonItem() const {
        return rightBarButtonItems.empty() ? nullptr : rightBarButtonItems.front();
    }
    void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
        rightBarButtonItems.clear();
        if (item)
            rightBarButtonItems.push_back(std::move(item));
    }
};
