// A slider: a value between minimum and maximum, moved by dragging the thumb (continuous: value-changed on every
// move, otherwise once on release); setValue in code sends nothing. The track and thumb are drawn in the rectangles
// trackRectForBounds and thumbRectForBounds give, which subclasses override to change the slider's shape; a thumb
// image, when set, is drawn in the thumb rectangle in place of the white disc. Main thread only.
#pragma once

#include "uikit/controls/UIControl.h"
#include "uikit/drawing/UIImage.h"

class UISlider : public UIControl {
public:
    explicit UISlider(CGRect frame = CGRectZero) : UIControl(frame) { setOpaque(false); }
    const char* className() const override { return "UISlider"; }
    float value() const { return value_; }
    void setValue(float v, bool animated = false);
    float minimumValue = 0;
    float maximumValue = 1;
    bool continuous = true;
    std::optional<UIColor> minimumTrackTintColor, maximumTrackTintColor;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void drawRect(CGRect rect) override;

    // The track: the full width, 2 pt high, centred vertically.
    virtual CGRect trackRectForBounds(CGRect bounds) const;
    // The thumb for `value` along `track`: the thumb image's size (28 x 28 without one), centred on the track's
    // middle line, its left edge moving from the track's left end to its right end minus the thumb's width.
    virtual CGRect thumbRectForBounds(CGRect bounds, CGRect track, float value) const;
    void setThumbImage(UIImagePtr image, unsigned state = 0);
    UIImagePtr thumbImage() const { return thumbImage_; }

private:
    void track(const UITouchSet& touches, bool send);
    float value_ = 0;
    UIImagePtr thumbImage_;
    bool changed_ = false;
};
