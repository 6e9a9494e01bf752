// IDMosaicBrush: the mosaic tool's brush. It tracks its points like the plain brush and adds no path, so a stroke
// changes no pixel; the paint layer still records a snapshot at its end. Main thread only.
#pragma once

#include "MainMudule/MessageModule/Paint/IDBaseBrust.h"

class IDMosaicBrush : public IDBaseBrust {
public:
    CGPoint currentMiddlePoint() const { return currentMiddlePoint_; }
    CGPoint previousMiddlePoint() const { return previousMiddlePoint_; }

private:
    CGPoint currentMiddlePoint_, previousMiddlePoint_;
};
