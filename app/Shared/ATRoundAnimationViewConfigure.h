// The look of the rotating loading view: ring and arc colours and widths, the part of the circle the arc covers,
// the time for one turn and where the arc lies across the ring. Plain record.
#pragma once

#include "uikit/drawing/UIColor.h"

struct ATRoundAnimationViewConfigure {
    UIColor outBackgroundColor; // the full ring
    UIColor inBackgroundColor;  // the turning arc
    double outLineWidth = 5;
    double inLineWidth = 5; // never above outLineWidth once applied
    double strokeStart = 0; // 0-1, clockwise from 3 o'clock
    double strokeEnd = 0.2;
    double duration = 0.8; // seconds per turn
    unsigned position = 0; // 0 touching the ring's outer edge, 1 centred on it, 2 touching its inner edge

    // Light grey ring, orange arc, stroke 0 to 0.2, 0.8 s, widths 5, position 0.
    static ATRoundAnimationViewConfigure defaultConfigure();
};
