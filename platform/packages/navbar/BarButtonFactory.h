// Bar-button items as screens make them: an image item (normal and optional highlighted image, image insets), a
// title item (font, normal and highlighted colours, insets) and fixed spaces. Each button item runs its action on
// touch-up inside. Main thread only.
#pragma once

#include "uikit/controls/UIBarItem.h"
#include "uikit/controls/UIButton.h"

#include <functional>

class BarButtonFactory {
public:
    static std::shared_ptr<UIBarButtonItem> itemWithImage(UIImagePtr image, UIImagePtr highlighted, UIEdgeInsets insets,
                                                          std::function<void()> action);
    static std::shared_ptr<UIBarButtonItem> itemWithTitle(const std::string& title, const UIFont& font,
                                                          const UIColor& normal, std::optional<UIColor> highlighted,
                                                          UIEdgeInsets insets, std::function<void()> action);
    static std::shared_ptr<UIBarButtonItem> fixedSpace(double width);
};
