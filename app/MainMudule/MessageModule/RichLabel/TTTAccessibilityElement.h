// TTTAccessibilityElement: the accessibility element of one link of a rich-text label (or of the whole label): its
// rectangle in the label, turned into screen coordinates through the label. Main thread only.
#pragma once

#include "uikit/views/UIAccessibility.h"

class TTTAccessibilityElement : public UIAccessibilityElement {
public:
    explicit TTTAccessibilityElement(const std::shared_ptr<UIView>& container)
        : UIAccessibilityElement(container), superview_(container) {}

    std::shared_ptr<UIView> superview() const { return superview_.lock(); }
    CGRect boundingRect;
    CGRect accessibilityFrame() const override;

private:
    std::weak_ptr<UIView> superview_;
};
