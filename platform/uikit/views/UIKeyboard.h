// The on-screen keyboard, as a model: it shows when a text input becomes first responder and hides when no text
// input is first responder any more, posting the platform's notifications through the default centre with the
// begin and end frames (in screen coordinates) and the animation's duration and curve:
//   focus gained:         UIKeyboardWillChangeFrameNotification, UIKeyboardWillShowNotification, then after the
//                         duration UIKeyboardDidChangeFrameNotification, UIKeyboardDidShowNotification;
//   focus moved on:       the will-show pair again with the same frame (the keyboard stays up);
//   focus lost:           UIKeyboardWillChangeFrameNotification, UIKeyboardWillHideNotification, then the did pair.
// Losing focus is decided at the end of the run-loop turn, so moving focus from one input to another never hides
// the keyboard in between. Frames in user info are {"x","y","width","height"} objects.
//
// One process-wide keyboard, main thread only.
#pragma once

#include "uikit/drawing/CGGeometry.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

class UIResponder;

inline const std::string UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline const std::string UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline const std::string UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline const std::string UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline const std::string UIKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline const std::string UIKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
inline const std::string UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline const std::string UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline const std::string UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline const std::string UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

class UIKeyboard {
public:
    static UIKeyboard& shared();
    static constexpr double kAnimationDuration = 0.25;
    static constexpr int kAnimationCurve = 7;

    bool isVisible() const { return visible_; }
    // Where the keyboard is (off the bottom of the screen while hidden).
    CGRect frame() const;
    // The frame the keyboard takes when shown on the current screen.
    static CGRect shownFrame();

    // Text inputs call these when they gain and lose first-responder status.
    void inputDidBeginEditing(UIResponder& input);
    void inputDidEndEditing(UIResponder& input);

    // A frame as the notifications carry it, and back.
    static nlohmann::json frameValue(CGRect r);
    static CGRect frameFromValue(const nlohmann::json& v);

    // For tests between cases: hidden, no notifications.
    void reset();

private:
    void post(const std::string& name, CGRect from, CGRect to);
    void hideIfNoInput();
    bool visible_ = false;
    std::uint64_t generation_ = 0;
};
