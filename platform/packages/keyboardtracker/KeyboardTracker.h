// KeyboardTracker: lets a view follow the on-screen keyboard. A view attaches one handler (non-panning: the
// keyboard is never dragged with the content); the handler is called on every keyboard frame change with the
// keyboard's frame in that view's coordinates and two flags, opening (the keyboard comes up or changes while up)
// and closing (it goes down), inside a view animation of the keyboard's own duration.
//
// Reports are synchronous with first-responder changes: the opening report arrives while a text input becomes
// first responder, the closing one while the last text input resigns (not at the keyboard's own, later hide), so a
// caller that resigns the text view and then lays out for a panel sees the closing report first. Focus moving from
// one input to another gives no closing report. Each closing is reported once.
//
// One process-wide tracker; main thread only. A handler is held until it is removed or its view is released; a
// handler may attach or remove handlers while it runs.
#pragma once

#include "uikit/drawing/CGGeometry.h"

#include <functional>

class UIView;

class KeyboardTracker {
public:
    using ActionHandler = std::function<void(CGRect keyboardFrameInView, bool opening, bool closing)>;

    KeyboardTracker() = delete;

    // Attaches (or replaces) the view's handler.
    static void addKeyboardNonpanningWithActionHandler(UIView& view, ActionHandler handler);
    // Detaches the view's handler; nothing when none is attached.
    static void removeKeyboardControl(const UIView& view);
    static bool hasKeyboardControl(const UIView& view);
    // The keyboard's current frame in the view's coordinates (below the view while hidden).
    static CGRect keyboardFrameInView(const UIView& view);
    // Ends editing inside the view, which closes the keyboard.
    static void hideKeyboard(UIView& view);
};
