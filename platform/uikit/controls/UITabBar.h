// The bar of a tab container: one button per item (image over title, the selected one in the tint colour) with
// the item's badge. A tap on an item asks the bar's owner through onSelect. Main thread only.
#pragma once

#include "uikit/controls/UIBarItem.h"
#include "uikit/controls/UIButton.h"

#include <functional>

class UITabBar : public UIView {
public:
    UITabBar();
    const char* className() const override { return "UITabBar"; }
    static constexpr double kHeight = 49;

    const std::vector<std::shared_ptr<UITabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UITabBarItem>> items);
    std::shared_ptr<UITabBarItem> selectedItem() const { return selected_.lock(); }
    void setSelectedItem(const std::shared_ptr<UITabBarItem>& item);
    bool translucent = true;
    std::optional<UIColor> unselectedItemTintColor;
    // Re-reads the items' titles, images and badges.
    void refresh();
    // The button of item `index`, or nullptr.
    std::shared_ptr<UIButton> buttonAtIndex(std::size_t index) const;
    // The badge label of item `index` (hidden without a badge), or nullptr.
    std::shared_ptr<UILabel> badgeAtIndex(std::size_t index) const;
    std::function<void(std::size_t index)> onSelect;

    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<UITabBarItem>> items_;
    std::weak_ptr<UITabBarItem> selected_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::vector<std::shared_ptr<UILabel>> badges_;
};
