// Slider tracking and drawing.
#include "uikit/UISlider.h"

#include "uikit/CGContext.h"
#include "uikit/UIGraphics.h"
#include "uikit/UITouch.h"

#include <algorithm>

// Keeps the slider's value within its range, turns finger positions into values and draws the
// track and thumb from the result. All touch phases go through track, which stores through
// setValue and then compares, so a move that leaves the value alone sends nothing.
void UISlider::setValue(float v, bool) {
    // The inner max keeps the bounds ordered, which std::clamp requires: with a maximum below the
    // minimum the value becomes the minimum.
    float c = std::clamp(v, minimumValue, std::max(minimumValue, maximumValue));
    if (c == value_)
        return;
    value_ = c;
    setNeedsDisplay();
}

void UISlider::track(const UITouchSet& touches, bool send) {
    if (touches.empty() || bounds().size.width <= 0)
        return;
    double x = touches.front()->locationInView(this).x;
    // A finger outside the bounds counts as being at the nearer end. With width 200, range 0 to 10
    // and x at 50, k is 0.25 and the value 2.5.
    double k = std::clamp(x / bounds().size.width, 0.0, 1.0);
    float before = value_;
    setValue(float(minimumValue + (maximumValue - minimumValue) * k));
    if (value_ == before)
        return;
    changed_ = true;
    if (send)
        sendActionsForControlEvents(UIControlEventValueChanged);
}

void UISlider::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    UIControl::touchesBegan(touches, event);
    // Cleared before track, which may set it again for this very touch; touchesEnded reads it to
    // decide on the single send.
    changed_ = false;
    track(touches, continuous);
}

void UISlider::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    UIControl::touchesMoved(touches, event);
    track(touches, continuous);
}

void UISlider::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    track(touches, continuous);
    if (!continuous && changed_)
        sendActionsForControlEvents(UIControlEventValueChanged);
    UIControl::touchesEnded(touches, event);
}

void UISlider::drawRect(CGRect rect) {
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    double span = maximumValue - minimumValue;
    // An empty range would divide by zero, so the thumb then sits at the left end.
    double k = span > 0 ? (value_ - minimumValue) / span : 0;
    double y = rect.size.height / 2;
    ctx->setFillColor(maximumTrackTintColor.value_or(UIColor::colorWithWhite(0.8, 1)));
    ctx->fillRect(CGRectMake(0, y - 1, rect.size.width, 2));
    ctx->setFillColor(minimumTrackTintColor.value_or(tintColor().value_or(UIColor::blueColor())));
    ctx->fillRect(CGRectMake(0, y - 1, rect.size.width * k, 2));
    ctx->setFillColor(UIColor::whiteColor());
    ctx->fillEllipseInRect(CGRectMake(rect.size.width * k - 14, y - 14, 28, 28));
}
