// Mouse, wheel and keyboard translation for the desktop host.
#include "host/HostInput.h"

#include "uikit/controls/MPVolumeView.h"

#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "foundation/Utf16.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controls/UIPasteboard.h"
#include "uikit/controls/UITextField.h"
#include "uikit/controls/UITextView.h"
#include "uikit/text/TextEditing.h"
#include "uikit/views/UIScrollView.h"
#include "uikit/views/UIScrollWheelReceiver.h"

#include <algorithm>
#include <vector>

namespace {

// ---- Text inputs ---------------------------------------------------------------------------------------------------

// UITextField and UITextView share the editing calls but no base class; one template serves both.
template <class Input>
std::size_t nextBoundary(const Input& input, std::size_t at) {
    // Positions are UTF-16 units, so a surrogate pair must be passed as one: in a text of "a", an
    // emoji and "b" the units are 0, 1-2 and 3, and the step from 1 goes to 3. A position at or
    // past the end gives the end.
    const std::u16string units = Utf16::fromUtf8(input.text());
    if (at >= units.size())
        return units.size();
    const bool pair = units[at] >= 0xD800 && units[at] <= 0xDBFF && at + 1 < units.size();
    return at + (pair ? 2 : 1);
}

template <class Input>
std::size_t previousBoundary(const Input& input, std::size_t at) {
    // Position 0 is handled first because the location is unsigned and 0 - 1 would wrap. Otherwise
    // it goes one unit back and leaves the final position to TextEditing::clamp.
    if (at == 0)
        return 0;
    return TextEditing::clamp(input.text(), NSRange{at - 1, 0}).location;
}

// An empty selection leaves the pasteboard as it was, so copying nothing does not lose what was
// copied before.
template <class Input>
void copySelection(Input& input) {
    const NSRange sel = input.selectedRange();
    if (sel.length > 0)
        UIPasteboard::generalPasteboard().setString(Utf16::substring(input.text(), sel));
}

// The two overloads let the editKey() template ask the same question of both input types; only a
// text field can be secure.
bool isSecure(const UITextField& field) {
    return field.secureTextEntry;
}
bool isSecure(const UITextView&) {
    return false;
}

// Applies one editing key to the input. True means the key was taken, even where it had nothing to
// change, such as Delete at the end of the text; false leaves it unhandled. The selection and
// length are read once, before any case changes the input.
template <class Input>
bool editKey(Input& input, HostKey key) {
    const NSRange sel = input.selectedRange();
    const std::size_t length = TextEditing::length(input.text());
    switch (key) {
        case HostKey::backspace:
            input.deleteBackward();
            return true;
        case HostKey::deleteForward:
            // Marked or selected text is removed just as Backspace does it. With a bare caret the
            // next character is selected first and then deleted: in "ab" with the caret at 0 the
            // selection becomes {0, 1} and "b" remains.
            if (input.markedTextRange() || sel.length > 0) {
                input.deleteBackward();
            } else if (sel.location < length) {
                const std::size_t next = nextBoundary(input, sel.location);
                input.setSelectedRange({sel.location, next - sel.location});
                input.deleteBackward();
            }
            return true;
        case HostKey::left:
            input.unmarkText();
            // With a selection, the arrow only collapses it and moves no further: {3, 4} goes to 3
            // on left and to 7 on right.
            input.setSelectedRange({sel.length > 0 ? sel.location : previousBoundary(input, sel.location), 0});
            return true;
        case HostKey::right:
            input.unmarkText();
            input.setSelectedRange({sel.length > 0 ? sel.location + sel.length : nextBoundary(input, sel.location), 0});
            return true;
        case HostKey::up:
        case HostKey::home:
            input.unmarkText();
            input.setSelectedRange({0, 0});
            return true;
        case HostKey::down:
        case HostKey::end:
            input.unmarkText();
            input.setSelectedRange({length, 0});
            return true;
        case HostKey::selectAll:
            input.unmarkText();
            input.setSelectedRange({0, length});
            return true;
        case HostKey::copy:
            if (isSecure(input))
                return false; // a password is never copied, as on the phone
            copySelection(input);
            return true;
        case HostKey::cut:
            if (isSecure(input) || sel.length == 0)
                return false;
            // The copy must come first, since the deletion takes the selected text away.
            copySelection(input);
            input.deleteBackward();
            return true;
        case HostKey::paste:
            if (auto text = UIPasteboard::generalPasteboard().string(); text && !text->empty()) {
                input.insertText(*text);
                return true;
            }
            return false;
        // key() deals with these two before it calls editKey(), because they mean different things
        // in a field and in a text view.
        case HostKey::enter:
        case HostKey::tab:
            return false;
    }
    return false;
}

// A text input and the view whose place it takes in the reading order.
struct FocusStop {
    UIView* input;
    UIView* place;
};

// A hidden text field inside a shown view that takes focus (a code input drawing its boxes over a field it owns)
// stands at the place of that view.
bool isStandInField(const UIView& field, const UIView& owner) {
    return dynamic_cast<const UITextField*>(&field) && field.isHidden() && owner.canBecomeFirstResponder() &&
           field.canBecomeFirstResponder();
}

// The visible text inputs of the tree, in reading order (top to bottom, then left to right).
void collectInputs(UIView& view, std::vector<FocusStop>& out) {
    // A hidden or nearly transparent view rules out its whole subtree, so no input inside it can
    // be reached with Tab.
    if (view.isHidden() || view.alpha() < 0.01)
        return;
    if (dynamic_cast<UITextField*>(&view) || dynamic_cast<UITextView*>(&view)) {
        if (view.canBecomeFirstResponder())
            out.push_back({&view, &view});
        // An input's own subviews are not searched, whether or not it can take focus.
        return;
    }
    for (const auto& sub : view.subviews()) {
        // This test comes before the recursion, which would drop the field for being hidden.
        if (isStandInField(*sub, view))
            out.push_back({sub.get(), &view});
        else
            collectInputs(*sub, out);
    }
}

// Moves focus to the input after `current` in reading order, wrapping from the last to the first.
// A null `current`, or one not in the list, starts at the first. False when there is no input,
// when the only one already has focus, or when the next one refuses it.
bool focusNextInput(UIWindow& window, UIView* current) {
    std::vector<FocusStop> inputs;
    collectInputs(window, inputs);
    if (inputs.empty())
        return false;
    // Frames are compared in window coordinates, since the inputs may sit in different superviews.
    // Equal origins keep their tree order because the sort is stable.
    std::stable_sort(inputs.begin(), inputs.end(), [&](const FocusStop& a, const FocusStop& b) {
        const CGRect ra = a.place->convertRectToView(a.place->bounds(), &window),
                     rb = b.place->convertRectToView(b.place->bounds(), &window);
        return ra.origin.y != rb.origin.y ? ra.origin.y < rb.origin.y : ra.origin.x < rb.origin.x;
    });
    auto it = std::find_if(inputs.begin(), inputs.end(), [&](const FocusStop& s) { return s.input == current; });
    UIView* next = it == inputs.end() || it + 1 == inputs.end() ? inputs.front().input : (it + 1)->input;
    return next != current && next->becomeFirstResponder();
}

// A code-point count from SDL turned into UTF-16 units of `text`.
std::size_t unitsForCodePoints(const std::string& text, int codePoints) {
    std::size_t offset = 0;
    std::size_t units = 0;
    // Stops at the end of the text if the count is too large. Code points above 0xFFFF take two
    // units: two code points of "a" plus an emoji give 1 + 2 = 3.
    for (int i = 0; i < codePoints && offset < text.size(); ++i) {
        const char32_t c = Utf16::decodeNext(text, offset);
        units += c > 0xFFFF ? 2 : 1;
    }
    return units;
}

// Looks from the view itself outward and passes over scroll views with scrolling turned off, so an
// enabled one further out can still take the wheel. Null when there is none, or no view.
UIScrollView* scrollViewAbove(std::shared_ptr<UIView> view) {
    for (UIView* v = view.get(); v; v = v->superviewPointer())
        if (auto* scroll = dynamic_cast<UIScrollView*>(v); scroll && scroll->isScrollEnabled())
            return scroll;
    return nullptr;
}

// The innermost view under `view` (itself included) that takes wheel steps itself and used this one.
bool wheelReceiverTook(const std::shared_ptr<UIView>& view, CGPoint windowPoint, double dx, double dy) {
    for (UIView* v = view.get(); v; v = v->superviewPointer())
        if (auto* receiver = dynamic_cast<UIScrollWheelReceiver*>(v))
            if (receiver->scrollWheel(v->convertPointFromView(windowPoint, nullptr), dx, dy))
                return true;
    return false;
}

} // namespace

// A scale of zero or less becomes 1, since pixel positions are divided by it.
HostInput::HostInput(std::shared_ptr<UIWindow> window, double scale)
    : window_(std::move(window)), scale_(scale > 0 ? scale : 1) {}

// ---- The finger ----------------------------------------------------------------------------------------------------

void HostInput::send(const std::shared_ptr<UITouch>& touch) {
    // Pending layout is done first, so the touch meets the views where they now belong.
    window_->layoutIfNeeded();
    UIEvent event;
    event.timestamp = Clock::monotonicNow();
    event.allTouches.push_back(touch);
    UIApplication::sharedApplication().sendEvent(event);
}

std::shared_ptr<UITouch> HostInput::touchDown(CGPoint p) {
    auto touch = std::make_shared<UITouch>();
    touch->setWindow(window_);
    touch->beginAt(p, Clock::monotonicNow());
    touch->phase = UITouchPhase::began;
    send(touch);
    return touch;
}

void HostInput::mouseDown(CGPoint p) {
    // The wheel's finger is lifted before the mouse presses, so the two are not down at the same
    // time.
    if (wheelFinger_)
        endWheel();
    if (finger_)
        mouseUp(finger_->windowLocation()); // a press we never saw end (focus was lost meanwhile)
    finger_ = touchDown(p);
}

void HostInput::mouseMove(CGPoint p) {
    // Movement without a press is ignored: a finger has no hover.
    if (!finger_)
        return;
    finger_->phase = UITouchPhase::moved;
    finger_->moveTo(p, Clock::monotonicNow());
    send(finger_);
}

void HostInput::mouseUp(CGPoint p) {
    if (!finger_)
        return;
    // finger_ is emptied before the event goes out, so code that runs during the event already
    // sees isPressed() as false.
    auto touch = std::move(finger_);
    touch->phase = UITouchPhase::ended;
    touch->moveTo(p, Clock::monotonicNow());
    send(touch);
}

// ---- The wheel -----------------------------------------------------------------------------------------------------

void HostInput::wheel(CGPoint p, double dx, double dy) {
    // While the mouse holds a finger down the wheel is ignored, as a second touch would disturb
    // the drag.
    if (finger_ || (dx == 0 && dy == 0))
        return;
    // Only the first notch picks a target. Later ones drag the same touch, even if the pointer has
    // since moved over another view. A receiver that uses the step itself gets it directly, and no
    // finger is put down.
    if (!wheelFinger_) {
        window_->layoutIfNeeded();
        if (wheelReceiverTook(window_->hitTest(p), p, dx, dy))
            return;
        if (!scrollViewAbove(window_->hitTest(p)))
            return;
        wheelFinger_ = touchDown(p);
        wheelLast_ = {0, 0};
    }
    moveWheelFinger(dx * kWheelStep, dy * kWheelStep);
    armWheelPause();
}

void HostInput::moveWheelFinger(double dx, double dy) {
    // Content follows the finger: showing what is above means dragging down.
    const CGPoint at = wheelFinger_->windowLocation();
    wheelFinger_->phase = UITouchPhase::moved;
    // Moves from the touch's own place, not from the pointer, so notches add up. One notch up (dy
    // = 1) moves it 40 points down; one notch of positive dx moves it 40 points left.
    wheelFinger_->moveTo({at.x - dx, at.y + dy}, Clock::monotonicNow());
    // Kept for endWheel(), whose closing step is half of it: 20 points after a notch of 40.
    wheelLast_ = {dx, dy};
    send(wheelFinger_);
}

void HostInput::armWheelPause() {
    // Each notch takes a new number, which makes the earlier timers stale. With notches at 0 and
    // 0.05 s, the timer due at 0.12 s finds a newer number and does nothing; the one due at 0.17 s
    // lifts the finger.
    const std::uint64_t generation = ++wheelGeneration_;
    std::weak_ptr<UIWindow> alive = window_;
    RunLoop::main().postAfter(kWheelPause, [this, generation, alive] {
        if (alive.lock() && generation == wheelGeneration_)
            endWheel();
    });
}

void HostInput::endWheel() {
    if (!wheelFinger_)
        return;
    // Makes the pending timer stale, so it cannot cut short a scroll that begins after this one
    // was ended early.
    ++wheelGeneration_;
    // A last short step right before lifting gives the release the wheel's speed: the scroll view flings on.
    moveWheelFinger(wheelLast_.x / 2, wheelLast_.y / 2);
    // Emptied before sending, as in mouseUp(): code that runs during the event sees isWheeling()
    // as false and can't end the same touch twice.
    auto touch = std::move(wheelFinger_);
    touch->phase = UITouchPhase::ended;
    touch->moveTo(touch->windowLocation(), Clock::monotonicNow());
    send(touch);
}

// ---- Text ----------------------------------------------------------------------------------------------------------

void HostInput::textInput(const std::string& utf8) {
    // Text is dropped when the first responder is neither a text field nor a text view.
    auto responder = UIResponder::currentFirstResponder();
    const std::string text = Utf16::sanitize(utf8);
    if (auto* field = dynamic_cast<UITextField*>(responder.get()))
        field->insertText(text);
    else if (auto* view = dynamic_cast<UITextView*>(responder.get()))
        view->insertText(text);
}

void HostInput::textEditing(const std::string& utf8, int cursor, int selection) {
    auto responder = UIResponder::currentFirstResponder();
    const std::string text = Utf16::sanitize(utf8);
    const std::size_t start = unitsForCodePoints(text, std::max(0, cursor));
    // The length is the difference of two converted positions, because a code point may be one
    // unit or two. For "a", an emoji and "b" with cursor 1 and selection 1, the start is 1 and the
    // end 3, so the length is 2. Negative counts are taken as 0.
    const std::size_t length = unitsForCodePoints(text, std::max(0, cursor) + std::max(0, selection)) - start;
    const NSRange within{start, length};
    if (auto* field = dynamic_cast<UITextField*>(responder.get()))
        field->setMarkedText(text, within);
    else if (auto* view = dynamic_cast<UITextView*>(responder.get()))
        view->setMarkedText(text, within);
}

// Return and Tab depend on the kind of input: a field presses its return key or passes focus on, a
// text view inserts the character. All other keys go to editKey(). Without a focused text input
// only Tab acts, and it focuses the first input.
bool HostInput::key(HostKey key) {
    auto responder = UIResponder::currentFirstResponder();
    if (auto* field = dynamic_cast<UITextField*>(responder.get())) {
        if (key == HostKey::enter)
            return field->pressReturnKey(), true;
        if (key == HostKey::tab)
            return focusNextInput(*window_, field);
        return editKey(*field, key);
    }
    if (auto* view = dynamic_cast<UITextView*>(responder.get())) {
        if (key == HostKey::enter || key == HostKey::tab) {
            view->insertText(key == HostKey::enter ? "\n" : "\t");
            return true;
        }
        return editKey(*view, key);
    }
    if (key == HostKey::tab)
        return focusNextInput(*window_, nullptr);
    return false;
}

std::optional<HostKey> HostInput::keyFromSdl(const SDL_Keysym& sym) {
    const bool command = (sym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    // A combination not listed here falls through to the plain keys, so Ctrl with Left still acts
    // as Left, while Ctrl with an unlisted letter gives none.
    if (command) {
        switch (sym.sym) {
            case SDLK_a:
                return HostKey::selectAll;
            case SDLK_c:
                return HostKey::copy;
            case SDLK_x:
                return HostKey::cut;
            case SDLK_v:
                return HostKey::paste;
            default:
                break;
        }
    }
    switch (sym.sym) {
        case SDLK_BACKSPACE:
            return HostKey::backspace;
        case SDLK_DELETE:
            return HostKey::deleteForward;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return HostKey::enter;
        case SDLK_TAB:
            return HostKey::tab;
        case SDLK_LEFT:
            return HostKey::left;
        case SDLK_RIGHT:
            return HostKey::right;
        case SDLK_UP:
            return HostKey::up;
        case SDLK_DOWN:
            return HostKey::down;
        case SDLK_HOME:
            return HostKey::home;
        case SDLK_END:
            return HostKey::end;
        default:
            return std::nullopt;
    }
}

// The result says whether the event's type belongs here, not whether it had an effect: other mouse
// buttons, unmapped keys and key releases also return true. Positions become points first: pixel
// 300 at scale 1.5 is 200.
bool HostInput::handleSdlEvent(const SDL_Event& event) {
    auto point = [&](int x, int y) { return CGPoint{x / scale_, y / scale_}; };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                mouseDown(point(event.button.x, event.button.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                mouseUp(point(event.button.x, event.button.y));
            return true;
        case SDL_MOUSEMOTION:
            // The button state comes with the event, so plain hovering never reaches mouseMove().
            if (event.motion.state & SDL_BUTTON_LMASK)
                mouseMove(point(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its steps negated; the sign undoes that, so positive dy
            // keeps one meaning. The precise values can be fractions of a notch: 0.25 moves the
            // finger 10 points.
            const double sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            wheel(point(event.wheel.mouseX, event.wheel.mouseY), sign * event.wheel.preciseX,
                  sign * event.wheel.preciseY);
            return true;
        }
        case SDL_TEXTINPUT:
            textInput(event.text.text);
            return true;
        case SDL_TEXTEDITING:
            textEditing(event.edit.text, event.edit.start, event.edit.length);
            return true;
        case SDL_KEYDOWN:
            // The phone's volume keys.
            if (event.key.keysym.sym == SDLK_PAGEUP || event.key.keysym.sym == SDLK_PAGEDOWN) {
                if (event.key.keysym.sym == SDLK_PAGEUP)
                    SystemVolume::shared().stepUp();
                else
                    SystemVolume::shared().stepDown();
                return true;
            }
            // Typed characters are not taken from key presses; they arrive as SDL_TEXTINPUT.
            if (auto k = keyFromSdl(event.key.keysym))
                key(*k);
            return true;
        case SDL_KEYUP:
            return true;
        default:
            return false;
    }
}
