// HostInput: desktop input turned into what the phone's views expect.
//
// - The mouse is one finger: press, drag and release become one touch (began, moved, ended) sent through
//   UIApplication::sendEvent, the path TouchDriver uses, so hit testing, gesture recognisers and controls behave as
//   under a finger; a button held still is a long press, timed by the run loop's clock.
// - The wheel scrolls the scroll view under the pointer as a finger would: the first notch puts a touch down at the
//   pointer, each notch drags it, and a pause (kWheelPause) lifts it with the last notch's speed, so the scroll view
//   decelerates. Over a view without a scroll view above it the wheel does nothing.
// - Keys and text go to the first responder when it is a text input (UITextField, UITextView): typed text is
//   inserted, input-method composition becomes marked text (with its caret) and the commit replaces it; Backspace,
//   Delete, Return, Tab (a tab in a text view; the next text input otherwise), the arrows (left and right by one
//   character, up and down to the start and end), Home, End, select all, and copy, cut and paste through
//   UIPasteboard. Keys with nothing to act on are reported unhandled.
//
// SDL events map onto these calls in handleSdlEvent (pixel positions divided by the desktop scale); everything
// else is plain calls, so the translation is tested without a display. Main thread only.
#pragma once

#include "uikit/views/UITouch.h"
#include "uikit/views/UIWindow.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

enum class HostKey {
    backspace,
    deleteForward,
    enter,
    tab,
    left,
    right,
    up,
    down,
    home,
    end,
    selectAll,
    copy,
    cut,
    paste
};

class HostInput {
public:
    static constexpr double kWheelPause = 0.12; // seconds without a notch that end a wheel scroll
    static constexpr double kWheelStep = 40;    // points per notch

    HostInput(std::shared_ptr<UIWindow> window, double scale);

    // The finger, in window points.
    void mouseDown(CGPoint p);
    void mouseMove(CGPoint p);
    void mouseUp(CGPoint p);
    bool isPressed() const { return finger_ != nullptr; }

    // Notches of the wheel at `p` (positive `dy`: away from the user, which shows what is above).
    void wheel(CGPoint p, double dx, double dy);
    // Lifts the wheel's finger now (the pause timer does it otherwise).
    void endWheel();
    bool isWheeling() const { return wheelFinger_ != nullptr; }

    // Text from the keyboard or an input method.
    void textInput(const std::string& utf8);
    // The input method's composition; `cursor` and `selection` count code points, as SDL reports them.
    void textEditing(const std::string& utf8, int cursor, int selection);
    // True when the key did something.
    bool key(HostKey key);
    // The key an SDL key press stands for (Ctrl or the GUI key with A, C, X, V), or none.
    static std::optional<HostKey> keyFromSdl(const SDL_Keysym& sym);

    // Translates one SDL event; true when it was an input event this class handles.
    bool handleSdlEvent(const SDL_Event& event);

private:
    std::shared_ptr<UITouch> touchDown(CGPoint p);
    void send(const std::shared_ptr<UITouch>& touch);
    void moveWheelFinger(double dx, double dy);
    void armWheelPause();

    std::shared_ptr<UIWindow> window_;
    double scale_;
    std::shared_ptr<UITouch> finger_;
    std::shared_ptr<UITouch> wheelFinger_;
    CGPoint wheelLast_;
    std::uint64_t wheelGeneration_ = 0;
};
