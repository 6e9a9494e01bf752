// Keyboard frame reports for attached views.
#include "packages/keyboardtracker/KeyboardTracker.h"

#include "foundation/Contract.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "uikit/controls/UITextField.h"
#include "uikit/controls/UITextView.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIResponder.h"
#include "uikit/views/UIView.h"

#include <memory>
#include <vector>

namespace {

// Turns keyboard notifications into one handler call per attached view. The KeyboardTracker
// functions at the end forward to a single shared instance, which keeps the entries and one flag,
// shown_, telling whether the keyboard counts as up. Two paths lead to report(): a frame-change
// notification, and the end of editing in a text input. Both clear shown_ before a closing report,
// so whichever comes first makes the report and the other stays silent.
class Tracker {
public:
    // Never destroyed: views detach from it in their owners' destructors, which may run at process exit.
    static Tracker& shared() {
        static Tracker* const t = new Tracker;
        return *t;
    }

    void attach(UIView& view, KeyboardTracker::ActionHandler handler) {
        // Expired entries go first because entries are matched by address: a new view may sit
        // where a released one was, and would otherwise take over an entry whose weak pointer is
        // dead.
        prune();
        // Taken from the keyboard itself, so a view attached while the keyboard is already up
        // still gets its closing report.
        shown_ = UIKeyboard::shared().isVisible();
        for (auto& e : entries_)
            if (e.key == &view) {
                // A fresh shared_ptr, not an assignment into the old function: isCurrent()
                // compares these pointers to tell a replaced handler from the present one.
                e.handler = std::make_shared<KeyboardTracker::ActionHandler>(std::move(handler));
                return;
            }
        entries_.push_back(
            Entry{&view, weakSelf(&view), std::make_shared<KeyboardTracker::ActionHandler>(std::move(handler))});
    }

    void detach(const UIView& view) {
        std::erase_if(entries_, [&](const Entry& e) { return e.key == &view || e.view.expired(); });
    }

    bool attached(const UIView& view) const {
        for (const auto& e : entries_)
            if (e.key == &view && !e.view.expired())
                return true;
        return false;
    }

private:
    struct Entry {
        // Identity only, compared and never dereferenced; the view itself is reached through the
        // weak pointer.
        const UIView* key;
        std::weak_ptr<UIView> view;
        std::shared_ptr<KeyboardTracker::ActionHandler> handler;
    };

    Tracker() {
        auto& center = NSNotificationCenter::defaultCenter();
        center.addObserver(owner_, UIKeyboardWillChangeFrameNotification,
                           [this](const NSNotification& n) { keyboardWillChangeFrame(n.userInfo); });
        center.addObserver(owner_, UITextViewTextDidEndEditingNotification,
                           [this](const NSNotification&) { inputDidEndEditing(); });
        center.addObserver(owner_, UITextFieldTextDidEndEditingNotification,
                           [this](const NSNotification&) { inputDidEndEditing(); });
    }

    static double screenHeight() { return UIScreen::mainScreen().bounds().size.height; }

    void keyboardWillChangeFrame(const nlohmann::json& info) {
        // Anyone may post this name: without a usable end frame there is nothing to report.
        if (!info.is_object() || !info.contains(UIKeyboardFrameEndUserInfoKey) ||
            !info[UIKeyboardFrameEndUserInfoKey].is_object())
            return;
        CGRect end = UIKeyboard::frameFromValue(info[UIKeyboardFrameEndUserInfoKey]);
        double duration = UIKeyboard::kAnimationDuration;
        // A missing or non-numeric duration keeps the keyboard's default, and a negative one
        // becomes 0.
        if (auto it = info.find(UIKeyboardAnimationDurationUserInfoKey); it != info.end() && it->is_number())
            duration = std::max(0.0, it->get<double>());
        // With a screen 800 high, a 300-point frame at y = 500 is visible; the same frame at y =
        // 800 lies just below the screen and counts as hidden.
        const bool visible = end.size.height > 0 && end.origin.y < screenHeight();
        if (visible) {
            shown_ = true;
            report(end, true, false, duration);
        } else if (shown_) {
            // Cleared before the report, so a handler that ends editing while it runs cannot set
            // off a second closing.
            shown_ = false;
            report(end, false, true, duration);
        }
    }

    // A text input resigned: unless focus moves on to another input, the keyboard is going now.
    void inputDidEndEditing() {
        // Silent when the closing was already reported, while focus is being handed over, or when
        // another responder already has the focus.
        if (!shown_ || UIResponder::isHandingOverFirstResponder() || UIResponder::currentFirstResponder())
            return;
        shown_ = false;
        CGRect hidden = UIKeyboard::shownFrame();
        // The keyboard has not moved yet, so its end position is made up: the shown frame pushed
        // down to the bottom edge of the screen.
        hidden.origin.y = screenHeight();
        report(hidden, false, true, UIKeyboard::kAnimationDuration);
    }

    void report(CGRect frameOnScreen, bool opening, bool closing, double duration) {
        prune();
        // Handlers may attach or detach while the reports run: work on a copy, skipping the ones removed meanwhile.
        auto snapshot = entries_;
        // The copied entries share ownership of the handlers, so a handler that detaches its own
        // view stays alive until it returns.
        for (const auto& e : snapshot) {
            auto view = e.view.lock();
            if (!view || !isCurrent(e))
                continue;
            CGRect inView = view->convertRectFromView(frameOnScreen, nullptr);
            auto handler = e.handler;
            UIView::animateWithDuration(duration, [&] { (*handler)(inView, opening, closing); });
        }
    }

    bool isCurrent(const Entry& e) const {
        for (const auto& c : entries_)
            if (c.key == e.key && c.handler == e.handler)
                return true;
        return false;
    }

    void prune() {
        std::erase_if(entries_, [](const Entry& e) { return e.view.expired(); });
    }

    std::shared_ptr<int> owner_ = std::make_shared<int>(0);
    std::vector<Entry> entries_;
    bool shown_ = false;
};

} // namespace

void KeyboardTracker::addKeyboardNonpanningWithActionHandler(UIView& view, ActionHandler handler) {
    QUILLORY_ASSERT_MAIN_THREAD();
    Tracker::shared().attach(view, std::move(handler));
}

void KeyboardTracker::removeKeyboardControl(const UIView& view) {
    QUILLORY_ASSERT_MAIN_THREAD();
    Tracker::shared().detach(view);
}

bool KeyboardTracker::hasKeyboardControl(const UIView& view) {
    return Tracker::shared().attached(view);
}

CGRect KeyboardTracker::keyboardFrameInView(const UIView& view) {
    return view.convertRectFromView(UIKeyboard::shared().frame(), nullptr);
}

void KeyboardTracker::hideKeyboard(UIView& view) {
    QUILLORY_ASSERT_MAIN_THREAD();
    view.endEditing(true);
}
