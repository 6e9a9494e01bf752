// Keyboard notifications as text inputs gain and lose focus.
#include "uikit/views/UIKeyboard.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIResponder.h"

// Models the keyboard as a visible flag and turns focus changes into notifications. Gaining focus
// posts the will pair at once and schedules the did pair for after the animation; losing focus
// only queues a check that may hide the keyboard later. Each show, hide and reset raises
// generation_, and every queued block compares the value it captured, so a block overtaken by a
// newer change does nothing.
UIKeyboard& UIKeyboard::shared() {
    static UIKeyboard k;
    return k;
}

CGRect UIKeyboard::shownFrame() {
    const auto& screen = UIScreen::mainScreen();
    CGSize size = screen.bounds().size;
    // The keys, the suggestion bar and, on phones with a home indicator, the area above it.
    double height = screen.safeAreaInsets().bottom > 0 ? 335 : 260;
    // Sits on the bottom edge: a 390 by 844 screen with a bottom inset gives y = 844 - 335 = 509.
    return CGRectMake(0, size.height - height, size.width, height);
}

CGRect UIKeyboard::frame() const {
    CGRect shown = shownFrame();
    if (visible_)
        return shown;
    // Same size as when shown, with its top at the screen's bottom edge, so only y differs between
    // the two.
    return CGRectMake(0, UIScreen::mainScreen().bounds().size.height, shown.size.width, shown.size.height);
}

nlohmann::json UIKeyboard::frameValue(CGRect r) {
    return {{"x", r.origin.x}, {"y", r.origin.y}, {"width", r.size.width}, {"height", r.size.height}};
}

// Tolerates malformed input: a value that is not an object gives the zero rectangle, and a missing
// or non-numeric field reads as 0.
CGRect UIKeyboard::frameFromValue(const nlohmann::json& v) {
    if (!v.is_object())
        return CGRectZero;
    auto num = [&](const char* k) { return v.contains(k) && v[k].is_number() ? v[k].get<double>() : 0.0; };
    return CGRectMake(num("x"), num("y"), num("width"), num("height"));
}

void UIKeyboard::post(const std::string& name, CGRect from, CGRect to) {
    nlohmann::json info = {{UIKeyboardFrameBeginUserInfoKey, frameValue(from)},
                           {UIKeyboardFrameEndUserInfoKey, frameValue(to)},
                           {UIKeyboardAnimationDurationUserInfoKey, kAnimationDuration},
                           {UIKeyboardAnimationCurveUserInfoKey, kAnimationCurve}};
    NSNotificationCenter::defaultCenter().postNotificationName(name, nullptr, info);
}

void UIKeyboard::inputDidBeginEditing(UIResponder&) {
    // frame() depends on visible_, so the start is read before the flag changes and the end after
    // it. If the keyboard is already up, both are equal.
    CGRect from = frame();
    visible_ = true;
    CGRect to = frame();
    // Captured before posting: if an observer moves focus during the will notifications, the
    // counter rises again and this call's did pair is dropped.
    std::uint64_t generation = ++generation_;
    post(UIKeyboardWillChangeFrameNotification, from, to);
    post(UIKeyboardWillShowNotification, from, to);
    RunLoop::main().postAfter(kAnimationDuration, [this, generation, from, to] {
        if (generation != generation_)
            return;
        post(UIKeyboardDidChangeFrameNotification, from, to);
        post(UIKeyboardDidShowNotification, from, to);
    });
}

void UIKeyboard::inputDidEndEditing(UIResponder&) {
    // Another input may take focus in this same turn; decide once the turn is over.
    std::uint64_t generation = generation_;
    // Reads the counter without raising it. If A ends at 4 and B begins in the same turn, the
    // counter is 5, and A's block does not hide the keyboard.
    RunLoop::main().post([this, generation] {
        if (generation == generation_)
            hideIfNoInput();
    });
}

void UIKeyboard::hideIfNoInput() {
    if (!visible_)
        return;
    if (UIResponder::currentFirstResponder())
        return;
    CGRect from = frame();
    visible_ = false;
    CGRect to = frame();
    // Also drops the did-show pair of a show whose animation has not finished.
    std::uint64_t generation = ++generation_;
    post(UIKeyboardWillChangeFrameNotification, from, to);
    post(UIKeyboardWillHideNotification, from, to);
    RunLoop::main().postAfter(kAnimationDuration, [this, generation, from, to] {
        if (generation != generation_)
            return;
        post(UIKeyboardDidChangeFrameNotification, from, to);
        post(UIKeyboardDidHideNotification, from, to);
    });
}

void UIKeyboard::reset() {
    visible_ = false;
    // Makes blocks that are already queued stale, so none of them posts after the reset.
    ++generation_;
}
