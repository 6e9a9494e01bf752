// IDPaintBtn: a toolbar button of the doodle editor that carries a colour or a line width. Main thread only.
#pragma once

#include "uikit/controls/UIButton.h"

class IDPaintBtn : public UIButton {
public:
    explicit IDPaintBtn(CGRect frame = CGRectZero) : UIButton(frame) {}
    const char* className() const override { return "IDPaintBtn"; }
    UIColor brustColor = UIColor::blackColor();
    double brustWidth = 0;
};
