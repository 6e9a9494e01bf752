// One choice of the share sheet: a title (may hold a line break), an icon and a pressed icon (bundle image names)
// and the action run when it is chosen. A plain value shared between the sheet and its maker. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

class IDShareSheetItem {
public:
    std::string title;
    std::string icon;
    std::string iconHigh;
    std::function<void()> handler;

    static std::shared_ptr<IDShareSheetItem> itemWithTitle(std::string title, std::string icon, std::string iconHigh,
                                                           std::function<void()> handler) {
        auto item = std::make_shared<IDShareSheetItem>();
        item->title = std::move(title);
        item->icon = std::move(icon);
        item->iconHigh = std::move(iconHigh);
        item->handler = std::move(handler);
        return item;
    }
};
