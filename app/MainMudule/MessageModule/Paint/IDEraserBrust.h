// IDEraserBrust: the pencil's line drawn in the clear blend mode, so the paint under it becomes transparent and the
// picture below the paint layer shows through. Main thread only.
#pragma once

#include "MainMudule/MessageModule/Paint/IDPencilBrust.h"

class IDEraserBrust : public IDPencilBrust {
protected:
    void configureContext(CGContext& ctx) override;
};
