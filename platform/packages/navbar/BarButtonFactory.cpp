// Bar-button items with custom-view buttons.
#include "packages/navbar/BarButtonFactory.h"

namespace {
// Builds bar items around custom buttons. The image and title builders set up a button's content
// and insets, then hand it to wrap(), which connects the action, sizes the button and puts it into
// an item. Content must be complete before wrap() runs, since the size is measured there once. A
// fixed space has no button and carries just a width.
std::shared_ptr<UIBarButtonItem> wrap(const std::shared_ptr<UIButton>& button, std::function<void()> action) {
    // An empty std::function would throw when called, so a button without an action gets no
    // handler.
    if (action)
        button->addAction([action](UIControl&) { action(); }, UIControlEventTouchUpInside);
    button->sizeToFit();
    // Bar buttons are at least 44 points square to the touch.
    CGSize s = button->frame().size;
    // Each side grows on its own: a 30 by 20 button becomes 44 by 44, a 60 by 30 one becomes 60 by
    // 44.
    button->setFrame(CGRectMake(0, 0, std::max(44.0, s.width), std::max(44.0, s.height)));
    auto item = std::make_shared<UIBarButtonItem>();
    item->customView = button;
    item->setView(button);
    return item;
}
} // namespace

std::shared_ptr<UIBarButtonItem> BarButtonFactory::itemWithImage(UIImagePtr image, UIImagePtr highlighted,
                                                                 UIEdgeInsets insets, std::function<void()> action) {
    auto b = UIButton::buttonWithType(UIButtonType::custom);
    b->setImage(image, UIControlStateNormal);
    // Without a highlighted image no image is set for that state.
    if (highlighted)
        b->setImage(highlighted, UIControlStateHighlighted);
    b->setImageEdgeInsets(insets);
    auto item = wrap(b, std::move(action));
    item->image = image;
    return item;
}

std::shared_ptr<UIBarButtonItem> BarButtonFactory::itemWithTitle(const std::string& title, const UIFont& font,
                                                                 const UIColor& normal,
                                                                 std::optional<UIColor> highlighted,
                                                                 UIEdgeInsets insets, std::function<void()> action) {
    auto b = UIButton::buttonWithType(UIButtonType::custom);
    b->setTitle(title, UIControlStateNormal);
    b->titleLabel()->setFont(font);
    b->setTitleColor(normal, UIControlStateNormal);
    if (highlighted)
        b->setTitleColor(*highlighted, UIControlStateHighlighted);
    b->setTitleEdgeInsets(insets);
    auto item = wrap(b, std::move(action));
    item->title = title;
    return item;
}

std::shared_ptr<UIBarButtonItem> BarButtonFactory::fixedSpace(double width) {
    auto item = std::make_shared<UIBarButtonItem>();
    item->isFixedSpace = true;
    item->width = width;
    return item;
}
