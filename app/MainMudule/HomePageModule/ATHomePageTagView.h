// ATHomePageTagView: a small rounded tag: a "#EC5132" border at opacity 0.3 (0.5 wide, corner radius 10, clipped)
// around one line of styled text inset 7 from each side; its width follows the text (intrinsic size).
// Main thread only.
#pragma once

#include "uikit/controls/UILabel.h"
#include "uikit/text/NSAttributedString.h"
#include "uikit/views/UIView.h"

#include <memory>

class ATHomePageTagView : public UIView {
public:
    explicit ATHomePageTagView(CGRect frame = CGRectZero);
    const char* className() const override { return "ATHomePageTagView"; }
    void configTag(const NSAttributedString& text);
    const std::shared_ptr<UILabel>& label() const { return label_; }
    CGSize intrinsicContentSize() const override;
    CGSize sizeThatFits(CGSize) const override { return intrinsicContentSize(); }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> label_;
};
