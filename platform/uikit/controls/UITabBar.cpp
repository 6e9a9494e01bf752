// Tab bar buttons and badges.
#include "uikit/controls/UITabBar.h"

#include "uikit/drawing/UIScreen.h"

// Shows a row of equal-width buttons with a badge label each, built from the items by setItems.
// items_, buttons_ and badges_ run in step, and the index ties them together. A tap only calls
// onSelect with the index; the selection changes when setSelectedItem is called, and refresh
// copies the items' current titles, images and badges into the views.
UITabBar::UITabBar() : UIView(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, kHeight)) {
    setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
}

void UITabBar::setItems(std::vector<std::shared_ptr<UITabBarItem>> items) {
    // The old views must leave the bar before the vectors forget them, otherwise they would stay
    // on it as subviews.
    for (auto& b : buttons_)
        b->removeFromSuperview();
    for (auto& b : badges_)
        b->removeFromSuperview();
    buttons_.clear();
    badges_.clear();
    items_ = std::move(items);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::custom);
        // Weak, because the bar holds the button and the button holds this action; a strong
        // reference would form a cycle and keep the bar alive.
        std::weak_ptr<UIView> weak = strongSelf(this);
        button->addAction(
            [weak, i](UIControl&) {
                auto bar = std::static_pointer_cast<UITabBar>(weak.lock());
                if (bar && bar->onSelect)
                    bar->onSelect(i);
            },
            UIControlEventTouchUpInside);
        addSubview(button);
        items_[i]->setView(button);
        buttons_.push_back(button);
        auto badge = UILabel::create();
        badge->setFont(UIFont::systemFontOfSize(13));
        badge->setTextColor(UIColor::whiteColor());
        badge->setTextAlignment(NSTextAlignment::center);
        badge->setBackgroundColor(UIColor::redColor());
        // Half the badge's height of 18, which gives it round ends.
        badge->layer().setCornerRadius(9);
        badge->setClipsToBounds(true);
        addSubview(badge);
        badges_.push_back(badge);
    }
    refresh();
}

void UITabBar::setSelectedItem(const std::shared_ptr<UITabBarItem>& item) {
    selected_ = item;
    refresh();
}

void UITabBar::refresh() {
    // The selection is held weakly: once nothing else owns the item, no button is drawn as
    // selected.
    auto selected = selected_.lock();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto& item = items_[i];
        auto& b = buttons_[i];
        bool on = item == selected;
        b->setTitle(item->title, UIControlStateNormal);
        b->setTitleColor(on ? tintColor() : unselectedItemTintColor.value_or(UIColor::grayColor()),
                         UIControlStateNormal);
        b->titleLabel()->setFont(UIFont::systemFontOfSize(10));
        b->setImage(on && item->selectedImage ? item->selectedImage : item->image, UIControlStateNormal);
        b->setSelected(on);
        auto& badge = badges_[i];
        badge->setHidden(!item->badgeValue);
        badge->setText(item->badgeValue.value_or(""));
    }
    setNeedsLayout();
}

std::shared_ptr<UIButton> UITabBar::buttonAtIndex(std::size_t index) const {
    return index < buttons_.size() ? buttons_[index] : nullptr;
}

std::shared_ptr<UILabel> UITabBar::badgeAtIndex(std::size_t index) const {
    return index < badges_.size() ? badges_[index] : nullptr;
}

void UITabBar::layoutSubviews() {
    if (items_.empty())
        return;
    double w = bounds().size.width / double(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        buttons_[i]->setFrame(CGRectMake(w * double(i), 0, w, kHeight));
        auto& badge = badges_[i];
        CGSize s = badge->intrinsicContentSize();
        double bw = std::max(18.0, s.width + 10);
        // Starts 6 pt right of the button's middle: in a 375 pt bar of 5 items, item 1 has its
        // badge at 75 + 37.5 + 6 = 118.5.
        badge->setFrame(CGRectMake(w * double(i) + w / 2 + 6, 2, bw, 18));
    }
}
