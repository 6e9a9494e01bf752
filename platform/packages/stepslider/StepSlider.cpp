/*
 * A slider that rests only on evenly spaced stops, with a text above each. stopCentre is the
 * single source of geometry: layout, drawing and touch handling all ask it, so labels, dots and
 * knob stay aligned. A touch is turned into the nearest stop by its x alone, and a change of stop
 * redraws the control and tells its targets.
 */
#include "packages/stepslider/StepSlider.h"

#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/views/UITouch.h"

#include <algorithm>
#include <cmath>

StepSlider::StepSlider(CGRect frame) : UIControl(frame) {
    setBackgroundColor(UIColor::clearColor());
}

void StepSlider::setLabels(std::vector<std::string> labels) {
    labels_ = std::move(labels);
    for (const auto& v : labelViews_)
        v->removeFromSuperview();
    labelViews_.clear();
    for (const auto& text : labels_) {
        auto label = UILabel::create();
        label->setText(text);
        label->setFont(labelFont);
        label->setTextColor(labelColor);
        label->setTextAlignment(NSTextAlignment::center);
        addSubview(label);
        labelViews_.push_back(label);
    }
    // A shorter list may have removed the stop the knob was on, so the knob moves back to the last
    // one.
    index_ = std::min(index_, maxCount() - 1);
    setNeedsLayout();
    setNeedsDisplay();
}

// Setting the index from code redraws but sends no value-changed event; only touches do that,
// through moveTo.
void StepSlider::setIndex(std::size_t index) {
    index_ = std::min(index, maxCount() - 1);
    setNeedsDisplay();
}

CGPoint StepSlider::stopCentre(std::size_t index) const {
    const CGRect b = bounds();
    // The ends are inset by the knob's radius so that the knob is not cut off at the first or last
    // stop. Width 320 and radius 10 with four stops give a step of 100 and centres at 10, 110, 210
    // and 310. A single stop has step 0 and sits at the left end.
    const double left = sliderCircleRadius, right = b.size.width - sliderCircleRadius;
    const double step = maxCount() > 1 ? (right - left) / static_cast<double>(maxCount() - 1) : 0;
    // The track sits in the lower part, the labels above it.
    const double y = b.size.height - sliderCircleRadius - 4;
    return {left + step * static_cast<double>(index), y};
}

void StepSlider::layoutSubviews() {
    UIControl::layoutSubviews();
    for (std::size_t i = 0; i < labelViews_.size(); ++i) {
        auto& label = labelViews_[i];
        // Font and colour are read again, so a change to them after setLabels shows from the next
        // layout on.
        label->setFont(labelFont);
        label->setTextColor(labelColor);
        const CGSize size = label->sizeThatFits(CGSizeMake(1e4, 1e4));
        const CGPoint c = stopCentre(i);
        // The text's bottom edge lies labelOffset above the top of the knob, leaving it clear when
        // the knob is on that stop.
        label->setFrame(CGRectMake(c.x - size.width / 2, c.y - sliderCircleRadius - labelOffset - size.height,
                                   size.width, size.height));
    }
}

void StepSlider::drawRect(CGRect) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context)
        return;
    const CGPoint first = stopCentre(0), last = stopCentre(maxCount() - 1);
    context->setFillColor(trackColor);
    // Painted from back to front: the track from first to last centre, the stop dots, then the
    // knob, which covers the dot it rests on. An image goes over the filled circle, whose colour
    // shows through its transparent parts.
    context->fillRect(CGRectMake(first.x, first.y - trackHeight / 2, last.x - first.x, trackHeight));
    context->setFillColor(tintColor);
    for (std::size_t i = 0; i < maxCount(); ++i) {
        const CGPoint c = stopCentre(i);
        context->fillEllipseInRect(
            CGRectMake(c.x - trackCircleRadius, c.y - trackCircleRadius, 2 * trackCircleRadius, 2 * trackCircleRadius));
    }
    const CGPoint knob = stopCentre(index_);
    const CGRect knobRect = CGRectMake(knob.x - sliderCircleRadius, knob.y - sliderCircleRadius, 2 * sliderCircleRadius,
                                       2 * sliderCircleRadius);
    context->setFillColor(sliderCircleColor);
    context->fillEllipseInRect(knobRect);
    if (sliderCircleImage)
        sliderCircleImage->drawInRect(knobRect);
}

std::size_t StepSlider::nearestStop(double x) const {
    std::size_t best = 0;
    double bestDistance = 1e300;
    for (std::size_t i = 0; i < maxCount(); ++i) {
        const double d = std::fabs(stopCentre(i).x - x);
        // Strictly less, so a point half way goes to the lower stop: 60 between 10 and 110 gives
        // stop 0. A point beyond either end gives the end stop.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void StepSlider::moveTo(CGPoint point) {
    const std::size_t next = nearestStop(point.x);
    // Dragging within one stop's reach sends nothing, so targets hear once per change. index_ is
    // updated before the event so that they read the new value.
    if (next == index_)
        return;
    index_ = next;
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void StepSlider::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    UIControl::touchesBegan(touches, event);
    if (!touches.empty())
        moveTo(touches.front()->locationInView(this));
}

void StepSlider::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    UIControl::touchesMoved(touches, event);
    if (!touches.empty())
        moveTo(touches.front()->locationInView(this));
}

// The lifting point counts too, in case it lies nearer another stop than the last move did;
// otherwise moveTo ignores it.
void StepSlider::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    UIControl::touchesEnded(touches, event);
    if (!touches.empty())
        moveTo(touches.front()->locationInView(this));
}
