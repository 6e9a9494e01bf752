// Slider tracking and drawing.
#include "uikit/controls/UISlider.h"

#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/views/UITouch.h"

#include <algorithm>

// Turns a touch's horizontal position into a value and draws that value as a two-coloured track
// with a thumb. Touches go through track(), which stores the value with setValue and notes in
// changed_ that it moved; touchesBegan clears that flag, and touchesEnded uses it to send the
// single event of a slider that is not continuous. A maximum below the minimum is treated as equal
// to it, which keeps the clamp's bounds in order.
void UISlider::setValue(float v, bool) {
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
    // A touch beyond either end counts as that end: with a range of 0 to 10 and a width of 200, x
    // = 50 gives 2.5 and x = 250 gives 10.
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
    changed_ = false;
    track(touches, continuous);
}

void UISlider::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    UIControl::touchesMoved(touches, event);
    track(touches, continuous);
}

void UISlider::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    // The release position is taken in before changed_ is tested, so a last movement still counts
    // towards the one event sent here.
    track(touches, continuous);
    if (!continuous && changed_)
        sendActionsForControlEvents(UIControlEventValueChanged);
    UIControl::touchesEnded(touches, event);
}

CGRect UISlider::trackRectForBounds(CGRect bounds) const {
    return CGRectMake(0, bounds.size.height / 2 - 1, bounds.size.width, 2);
}

CGRect UISlider::thumbRectForBounds(CGRect, CGRect track, float value) const {
    const CGSize size = thumbImage_ ? thumbImage_->size() : CGSizeMake(28, 28);
    const double span = maximumValue - minimumValue;
    const double k = span > 0 ? std::clamp((value - minimumValue) / span, 0.0, 1.0) : 0;
    const double midY = track.origin.y + track.size.height / 2;
    // The thumb travels the track's width less its own: on a 200 pt track a 28 pt thumb at half
    // way starts at 172 * 0.5 = 86.
    return CGRectMake(track.origin.x + (track.size.width - size.width) * k, midY - size.height / 2, size.width,
                      size.height);
}

void UISlider::setThumbImage(UIImagePtr image, unsigned) {
    thumbImage_ = std::move(image);
    setNeedsDisplay();
}

void UISlider::drawRect(CGRect rect) {
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    double span = maximumValue - minimumValue;
    double k = span > 0 ? (value_ - minimumValue) / span : 0;
    const CGRect track = trackRectForBounds(rect);
    ctx->setFillColor(maximumTrackTintColor.value_or(UIColor::colorWithWhite(0.8, 1)));
    ctx->fillRect(track);
    ctx->setFillColor(minimumTrackTintColor.value_or(tintColor().value_or(UIColor::blueColor())));
    ctx->fillRect(CGRectMake(track.origin.x, track.origin.y, track.size.width * k, track.size.height));
    const CGRect thumb = thumbRectForBounds(rect, track, value_);
    if (thumbImage_) {
        thumbImage_->drawInRect(thumb);
        return;
    }
    ctx->setFillColor(UIColor::whiteColor());
    ctx->fillEllipseInRect(thumb);
}
