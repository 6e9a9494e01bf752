// The process-wide current text engine.
#include "uikit/text/TextEngine.h"

#include "uikit/text/FixedTextEngine.h"
#include "uikit/text/PangoTextEngine.h"

namespace {
TextEngine*& currentEngine() {
    // Set to the Pango engine on first use. The pointer does not own its engine, so one passed to
    // setCurrent must stay alive for as long as it is current.
    static TextEngine* engine = &TextEngine::pango();
    return engine;
}
} // namespace

TextEngine& TextEngine::pango() {
    static PangoTextEngine engine;
    return engine;
}

TextEngine& TextEngine::fixed() {
    static FixedTextEngine engine;
    return engine;
}

TextEngine& TextEngine::current() {
    return *currentEngine();
}
void TextEngine::setCurrent(TextEngine& engine) {
    currentEngine() = &engine;
}
