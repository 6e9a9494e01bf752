// Track and thumb geometry of the thin slider.
#include "MainMudule/MessageModule/Voice/IDSlider.h"

void IDSlider::setSliderHeight(double height) {
    sliderHeight_ = height;
    setNeedsDisplay();
}

CGRect IDSlider::trackRectForBounds(CGRect) const {
    return CGRectMake(0, 0, frame().size.width, sliderHeight_);
}

// Widening the track lets the thumb travel 2 pt past each end: a 300 pt track becomes -2 to 302.
// The inset turns a 40 by 40 thumb into 20 by 20.
CGRect IDSlider::thumbRectForBounds(CGRect bounds, CGRect track, float value) const {
    const CGRect wider = CGRectMake(track.origin.x - 2, track.origin.y, track.size.width + 4, track.size.height);
    return CGRectInset(UISlider::thumbRectForBounds(bounds, wider, value), 10, 10);
}
