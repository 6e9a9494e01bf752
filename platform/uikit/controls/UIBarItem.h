// A bar item (tab-bar or navigation-bar button): title, images, tag, and the view the bar made for it (set by the
// bar once it lays the item out; empty before). Items carry app-defined objects under keys, which the app's
// additions use to keep things such as a badge with the item. Main thread only.
#pragma once

#include "uikit/drawing/UIImage.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class UIBarItem {
public:
    virtual ~UIBarItem() = default;
    std::string title;
    UIImagePtr image;
    UIImagePtr selectedImage;
    long tag = 0;
    bool enabled = true;

    // The view that shows the item in its bar, or nullptr.
    std::shared_ptr<UIView> view() const { return view_.lock(); }
    void setView(const std::shared_ptr<UIView>& v) { view_ = v; }

    // Objects kept (strongly) with the item under a key of the caller's choosing.
    std::shared_ptr<void> associatedObject(const void* key) const {
        auto it = associated_.find(key);
        return it == associated_.end() ? nullptr : it->second;
    }
    void setAssociatedObject(const void* key, std::shared_ptr<void> value) { associated_[key] = std::move(value); }

private:
    std::weak_ptr<UIView> view_;
    std::map<const void*, std::shared_ptr<void>> associated_;
};

class UITabBarItem : public UIBarItem {
public:
    static std::shared_ptr<UITabBarItem> create(const std::string& title, UIImagePtr image, UIImagePtr selected) {
        auto item = std::make_shared<UITabBarItem>();
        item->title = title;
        item->image = std::move(image);
        item->selectedImage = std::move(selected);
        return item;
    }
    std::optional<std::string> badgeValue;
};

class UIBarButtonItem : public UIBarItem {
public:
    std::shared_ptr<UIView> customView;
    // Run when a bar-made button (an item without a custom view) is tapped.
    std::function<void()> action;
    // A fixed space of `width` points between items (an item with no title, image or view).
    bool isFixedSpace = false;
    double width = 0;
    // A space that takes a share of the width the other items of a tool bar leave.
    bool isFlexibleSpace = false;
};
