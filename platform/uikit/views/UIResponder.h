// The base of everything that takes part in event handling: the responder chain (view -> superview -> ... ->
// window) and first-responder status. Touch delivery builds on this. Main thread only.
//
// Touches: the application delivers each touch to the view it began in; the default handlers pass the touches up
// the chain, so a view that does not handle them lets its superview (or controller) see them.
// First responder: one process-wide responder at a time, held weakly. becomeFirstResponder asks the current one to
// resign first and fails when it refuses.
#pragma once

#include <memory>
#include <vector>

class UITouch;
struct UIEvent;
using UITouchSet = std::vector<std::shared_ptr<UITouch>>;

class UIResponder : public std::enable_shared_from_this<UIResponder> {
public:
    virtual ~UIResponder() = default;
    // The next responder in the chain, or nullptr at its end.
    virtual UIResponder* nextResponder() const { return nullptr; }
    virtual bool canBecomeFirstResponder() const { return false; }
    // Makes this the first responder; overrides call the base and act on its answer.
    virtual bool becomeFirstResponder();
    virtual bool canResignFirstResponder() const { return true; }
    // Gives up first-responder status (true also when this was not the first responder).
    virtual bool resignFirstResponder();
    virtual bool isFirstResponder() const;
    // The first responder now, or nullptr.
    static std::shared_ptr<UIResponder> currentFirstResponder();
    // True while a forced end of editing runs (UIView::endEditing(true)): inputs resign without asking delegates.
    static bool isResignForced();
    // True while becomeFirstResponder asks the current first responder to resign: focus is moving on, so a text
    // input that ends editing now is followed at once by another one (the keyboard stays).
    static bool isHandingOverFirstResponder();

    virtual void touchesBegan(const UITouchSet& touches, UIEvent* event) {
        if (auto n = nextResponder())
            n->touchesBegan(touches, event);
    }
    virtual void touchesMoved(const UITouchSet& touches, UIEvent* event) {
        if (auto n = nextResponder())
            n->touchesMoved(touches, event);
    }
    virtual void touchesEnded(const UITouchSet& touches, UIEvent* event) {
        if (auto n = nextResponder())
            n->touchesEnded(touches, event);
    }
    virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event) {
        if (auto n = nextResponder())
            n->touchesCancelled(touches, event);
    }
};
