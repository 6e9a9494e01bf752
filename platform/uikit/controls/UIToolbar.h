// A tool bar: a row of bar button items, laid out left to right. Fixed spaces take their width, flexible spaces
// share what the other items leave, and every other item becomes a button showing its image or title that runs
// the item's action when tapped. The keyboard's accessory bar (a flexible space and a Done item) is one of these.
//
// Main thread only. The bar keeps its items and the buttons it made for them.
#pragma once

#include "uikit/controls/UIBarItem.h"
#include "uikit/controls/UIButton.h"

#include <functional>
#include <memory>
#include <vector>

class UIToolbar : public UIView {
public:
    explicit UIToolbar(CGRect frame = CGRectZero);
    static std::shared_ptr<UIToolbar> create(CGRect frame = CGRectZero) { return std::make_shared<UIToolbar>(frame); }
    const char* className() const override { return "UIToolbar"; }

    const std::vector<std::shared_ptr<UIBarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items);
    // The button made for an item, or nullptr (spaces have none).
    std::shared_ptr<UIButton> buttonForItem(const UIBarButtonItem& item) const;

    // A flexible space.
    static std::shared_ptr<UIBarButtonItem> flexibleSpaceItem();
    // The platform's Done item: the title "完成" in a bold face, running `action`.
    static std::shared_ptr<UIBarButtonItem> doneItem(std::function<void()> action);

    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<UIBarButtonItem>> items_;
    std::vector<std::shared_ptr<UIButton>> buttons_; // one per item, nullptr for spaces
};
