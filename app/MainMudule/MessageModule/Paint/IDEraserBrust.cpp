/*
 * Runs the pencil's setup, then switches the context to clear blending.
 */
#include "MainMudule/MessageModule/Paint/IDEraserBrust.h"

void IDEraserBrust::configureContext(CGContext& ctx) {
    IDPencilBrust::configureContext(ctx);
    ctx.setBlendMode(CGBlendMode::clear);
}
