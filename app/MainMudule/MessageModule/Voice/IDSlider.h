// IDSlider: a slider with a thin track of settable height. The track is the slider's full width at the top of its
// bounds, sliderHeight points high; the thumb follows the platform's placement over a track 2 pt longer at each end
// and is then inset by 10 pt on every side, so a thumb image carries a 10 pt transparent margin. Main thread only.
#pragma once

#include "uikit/controls/UISlider.h"

class IDSlider : public UISlider {
public:
    explicit IDSlider(CGRect frame = CGRectZero) : UISlider(frame) {}
    const char* className() const override { return "IDSlider"; }

    double sliderHeight() const { return sliderHeight_; }
    void setSliderHeight(double height);

    CGRect trackRectForBounds(CGRect bounds) const override;
    CGRect thumbRectForBounds(CGRect bounds, CGRect track, float value) const override;

private:
    double sliderHeight_ = 2;
};
