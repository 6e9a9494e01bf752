// Tool bar items and their layout.
#include "uikit/controls/UIToolbar.h"

namespace {
// The row starts this far from the left edge, and layoutSubviews keeps the same amount free on the
// right before it shares out space.
constexpr double kEdgeMargin = 16;
constexpr double kItemGap = 8;
} // namespace

UIToolbar::UIToolbar(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
}

std::shared_ptr<UIBarButtonItem> UIToolbar::flexibleSpaceItem() {
    auto item = std::make_shared<UIBarButtonItem>();
    item->isFlexibleSpace = true;
    return item;
}

std::shared_ptr<UIBarButtonItem> UIToolbar::doneItem(std::function<void()> action) {
    auto item = std::make_shared<UIBarButtonItem>();
    item->title = "完成";
    item->action = std::move(action);
    return item;
}

// Keeps buttons_ index-aligned with items_, because buttonForItem and layoutSubviews use one index
// for both; a null item or a space therefore still pushes a nullptr. Image, title and enabled are
// read here once, and layout does not read them again.
void UIToolbar::setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) {
    for (auto& b : buttons_)
        if (b)
            b->removeFromSuperview();
    buttons_.clear();
    items_ = std::move(items);
    for (const auto& item : items_) {
        if (!item || item->isFixedSpace || item->isFlexibleSpace) {
            buttons_.push_back(nullptr);
            continue;
        }
        auto button = UIButton::buttonWithType(UIButtonType::system);
        if (item->image)
            button->setImage(item->image, UIControlStateNormal);
        else
            button->setTitle(item->title, UIControlStateNormal);
        // Applies to the button of any item, not just the one from doneItem.
        button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(17));
        button->setEnabled(item->enabled);
        // The handler must not keep the item alive, so a tap after the item is gone does nothing.
        // While the action runs, the locked pointer holds the item, so an action that replaces the
        // bar's items does not destroy the function being executed.
        std::weak_ptr<UIBarButtonItem> weak = item;
        button->addAction(
            [weak](UIControl&) {
                if (auto i = weak.lock(); i && i->action)
                    i->action();
            },
            UIControlEventTouchUpInside);
        addSubview(button);
        item->setView(button);
        buttons_.push_back(button);
    }
    setNeedsLayout();
}

// Matches by address, not by title; an item listed twice yields its first button.
std::shared_ptr<UIButton> UIToolbar::buttonForItem(const UIBarButtonItem& item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == &item)
            return buttons_[i];
    return nullptr;
}

// The first pass sums what is not flexible, the second places the buttons. With a width of 320,
// one flexible space and a 40-wide button, share is 320 - 32 - 40 = 248, so the button starts at
// 16 + 248 = 264 and ends at 304, 16 from the right edge.
void UIToolbar::layoutSubviews() {
    CGRect b = bounds();
    double fixed = 0;
    int flexible = 0, buttons = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        if (!item)
            continue;
        if (item->isFlexibleSpace)
            ++flexible;
        else if (item->isFixedSpace)
            fixed += item->width;
        else {
            fixed += buttons_[i]->intrinsicContentSize().width + (buttons > 0 ? kItemGap : 0);
            ++buttons;
        }
    }
    // When the items do not fit, the share stops at 0 and the row runs on past the right margin.
    double share = flexible > 0 ? std::max(0.0, b.size.width - 2 * kEdgeMargin - fixed) / flexible : 0;
    double x = kEdgeMargin;
    bool first = true;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        if (!item)
            continue;
        if (item->isFlexibleSpace) {
            x += share;
        } else if (item->isFixedSpace) {
            x += item->width;
        } else {
            // Must add the gap exactly where the first pass counted it: before each button but the
            // first, even when a space lies between them.
            if (!first)
                x += kItemGap;
            first = false;
            double w = buttons_[i]->intrinsicContentSize().width;
            buttons_[i]->setFrame(CGRectMake(x, 0, w, b.size.height));
            x += w;
        }
    }
}
