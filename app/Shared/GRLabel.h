// A label with vertical alignment: its text sits at the top, in the middle or at the bottom of its bounds.
// Main thread only.
#pragma once

#include "uikit/controls/UILabel.h"

class GRLabel : public UILabel {
public:
    enum VerticalAlignment : std::int32_t { top = 0, middle = 1, bottom = 2 };
    // Made in code: middle.
    explicit GRLabel(CGRect frame = CGRectZero) : UILabel(frame) {}
    static std::shared_ptr<GRLabel> create(CGRect frame = CGRectZero) { return std::make_shared<GRLabel>(frame); }
    const char* className() const override { return "GRLabel"; }

    std::int32_t verticalAlignment() const { return verticalAlignment_; }
    // Redraws the label.
    void setVerticalAlignment(std::int32_t a);

    // The platform's rectangle with its y replaced by the alignment's.
    CGRect textRectForBounds(CGRect bounds, int numberOfLines) const override;
    // Always draws into textRectForBounds(rect, numberOfLines()).
    void drawTextInRect(CGRect rect) override;

private:
    std::int32_t verticalAlignment_ = middle;
};
