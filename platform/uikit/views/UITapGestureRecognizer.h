// A tap: numberOfTapsRequired taps of numberOfTouchesRequired fingers, each lifted within 10 points of where it
// went down; the taps of a multiple tap must follow within 0.35 s of each other (on the clock) or it fails.
// Discrete: possible -> ended. Main thread only.
#pragma once

#include "uikit/views/UIGestureRecognizer.h"

class UITapGestureRecognizer : public UIGestureRecognizer {
public:
    const char* className() const override { return "UITapGestureRecognizer"; }
    int numberOfTapsRequired = 1;
    int numberOfTouchesRequired = 1;
    static constexpr double kMaximumTapInterval = 0.35;
    static constexpr double kAllowableMovement = 10;

    CGPoint locationInView(const UIView* view) const override;

protected:
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void reset() override;

private:
    void armTimeout();
    int taps_ = 0;
    std::size_t down_ = 0;
    CGPoint start_;
    CGPoint last_;
    std::uint64_t generation_ = 0;
};
