// The spinner's default look.
#include "Shared/ATRoundAnimationViewConfigure.h"

// Sets the two colours alone; widths, stroke range, duration and position keep their member
// defaults.
ATRoundAnimationViewConfigure ATRoundAnimationViewConfigure::defaultConfigure() {
    ATRoundAnimationViewConfigure c;
    c.outBackgroundColor = UIColor::lightGrayColor();
    c.inBackgroundColor = UIColor::orangeColor();
    return c;
}
