// A fixed-size container for a navigation bar: its natural size is 90 x 40 points. Main thread only.
#pragma once

#include "uikit/views/UIView.h"

class UIBarCustomView : public UIView {
public:
    using UIView::UIView;
    static std::shared_ptr<UIBarCustomView> create(CGRect frame = CGRectZero) {
        return std::make_shared<UIBarCustomView>(frame);
    }
    const char* className() const override { return "UIBarCustomView"; }
    CGSize intrinsicContentSize() const override;
};
