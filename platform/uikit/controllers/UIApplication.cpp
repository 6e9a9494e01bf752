// Application state, URL opening and touch delivery.
#include "uikit/controllers/UIApplication.h"

#include "foundation/MemoryPressure.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "uikit/controls/UIControl.h"
#include "uikit/controls/UIMenuController.h"
#include "uikit/views/UIGestureRecognizer.h"
#include "uikit/views/UIScreenEdgePanGestureRecognizer.h"
#include "uikit/views/UIScrollView.h"
#include "uikit/views/UITapGestureRecognizer.h"
#include "uikit/views/UIWindow.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Moves the application through its states, answers and records URL requests, and routes touches
// to views and gesture recognisers. State changes tell the delegate first and post the matching
// notification afterwards. For touches, sendEvent has beginTouch pick the view and recognisers of
// a new finger, keeps that choice in tracked_ until the finger lifts, and serves the recognisers
// before the view so that they can take the touch away from it.
std::shared_ptr<UIApplication>& sharedSlot() {
    static std::shared_ptr<UIApplication> app;
    return app;
}
// Handing out a reference lets the setter and exitProcess share one hook, which is empty until
// set.
std::function<void(int)>& exitHook() {
    static std::function<void(int)> hook;
    return hook;
}
} // namespace

UIApplication& UIApplication::sharedApplication() {
    // Built on demand, so after setShared with null the next call makes a fresh application.
    if (!sharedSlot())
        sharedSlot() = std::make_shared<UIApplication>();
    return *sharedSlot();
}

void UIApplication::setShared(std::shared_ptr<UIApplication> app) {
    sharedSlot() = std::move(app);
}

// ---- Life cycle ----------------------------------------------------------------------------------------------------

void UIApplication::post(const std::string& name) {
    NSNotificationCenter::defaultCenter().postNotificationName(name);
}

bool UIApplication::launch(const nlohmann::json& options) {
    bool ok = true;
    // Without a delegate the launch counts as accepted. A delegate that answers false changes only
    // the result: the notification and the activation follow all the same.
    if (auto d = delegate())
        ok = d->didFinishLaunchingWithOptions(*this, options);
    post(UIApplicationDidFinishLaunchingNotification);
    becomeActive();
    return ok;
}

void UIApplication::resignActive() {
    // Only an active application can resign, so repeated calls send nothing twice.
    if (state_ != UIApplicationState::active)
        return;
    state_ = UIApplicationState::inactive;
    if (auto d = delegate())
        d->applicationWillResignActive(*this);
    post(UIApplicationWillResignActiveNotification);
}

void UIApplication::becomeActive() {
    if (state_ == UIApplicationState::active)
        return;
    // The way back from the background passes through inactive, so the delegate hears of entering
    // the foreground before becoming active. From inactive this part is skipped.
    if (state_ == UIApplicationState::background) {
        state_ = UIApplicationState::inactive;
        if (auto d = delegate())
            d->applicationWillEnterForeground(*this);
        post(UIApplicationWillEnterForegroundNotification);
    }
    state_ = UIApplicationState::active;
    if (auto d = delegate())
        d->applicationDidBecomeActive(*this);
    post(UIApplicationDidBecomeActiveNotification);
}

void UIApplication::enterBackground() {
    if (state_ == UIApplicationState::background)
        return;
    // An active application resigns first and so sends both pairs of messages; an inactive one
    // goes straight on to the background.
    resignActive();
    state_ = UIApplicationState::background;
    if (auto d = delegate())
        d->applicationDidEnterBackground(*this);
    post(UIApplicationDidEnterBackgroundNotification);
}

void UIApplication::enterForeground() {
    becomeActive();
}

void UIApplication::terminate() {
    if (auto d = delegate())
        d->applicationWillTerminate(*this);
    post(UIApplicationWillTerminateNotification);
}

void UIApplication::didReceiveMemoryWarning() {
    // Memory is relieved before the delegate and the observers hear of the warning.
    MemoryPressure::relieve();
    if (auto d = delegate())
        d->applicationDidReceiveMemoryWarning(*this);
    post(UIApplicationDidReceiveMemoryWarningNotification);
}

UIWindow* UIApplication::keyWindow() const {
    return UIWindow::keyWindow();
}

void UIApplication::setStatusBarOrientation(UIInterfaceOrientation orientation) {
    if (orientation == UIInterfaceOrientation::unknown || orientation == statusBarOrientation_)
        return;
    auto& center = NSNotificationCenter::defaultCenter();
    const auto before = statusBarOrientation_;
    // The first notification carries the new orientation while the property still holds the old
    // one; the second carries the old one once the property has changed. Observers can thus know
    // both sides at either moment.
    center.postNotificationName(UIApplicationWillChangeStatusBarOrientationNotification, nullptr,
                                {{UIApplicationStatusBarOrientationUserInfoKey, static_cast<int>(orientation)}});
    statusBarOrientation_ = orientation;
    center.postNotificationName(UIApplicationDidChangeStatusBarOrientationNotification, nullptr,
                                {{UIApplicationStatusBarOrientationUserInfoKey, static_cast<int>(before)}});
}

// ---- URLs, exit ----------------------------------------------------------------------------------------------------

bool UIApplication::canOpenURL(const std::string& url) const {
    auto colon = url.find(':');
    // A URL needs at least one character before its colon: "abc" and ":abc" are refused.
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string scheme = url.substr(0, colon);
    // Schemes compare in lower case, so "HTTP:" counts as "http", and an entry of schemes_ matches
    // only if it is in lower case itself. The cast to unsigned char matters because tolower is
    // undefined for negative values.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The app's own settings page always opens.
    return scheme == "http" || scheme == "https" || url == UIApplicationOpenSettingsURLString ||
           schemes_.count(scheme) > 0;
}

void UIApplication::openURL(const std::string& url, const nlohmann::json&, std::function<void(bool)> completion) {
    bool ok = canOpenURL(url);
    // Only accepted URLs are recorded; a refused one still gets its completion, with false.
    if (ok)
        opened_.push_back(url);
    // The platform completes on the main queue after the call returns.
    if (completion)
        RunLoop::main().post([completion, ok] { completion(ok); });
}

void UIApplication::setExitHook(std::function<void(int)> hook) {
    exitHook() = std::move(hook);
}

void UIApplication::exitProcess(int code) {
    // With a hook set this function returns to its caller, so code after a call to it can run.
    if (exitHook())
        return exitHook()(code);
    std::exit(code);
}

// ---- Touch delivery ------------------------------------------------------------------------------------------------

UIApplication::Tracked* UIApplication::find(const UITouch* touch) {
    // Touches are matched by object identity. The result points into tracked_ and must not be used
    // after the list has changed.
    for (auto& t : tracked_)
        if (t.touch.get() == touch)
            return &t;
    return nullptr;
}

void UIApplication::beginTouch(const std::shared_ptr<UITouch>& touch, bool newSequence) {
    auto window = touch->window();
    // A touch that leaves this method early is never tracked, and sendEvent then skips its later
    // phases too.
    if (!window)
        return;
    auto view = window->hitTest(touch->windowLocation());
    if (!view)
        return;
    // Exclusive touch: an exclusive view takes no second finger and lets no other view take one meanwhile.
    for (auto& t : tracked_)
        if (t.view && (t.view->isExclusiveTouch() || view->isExclusiveTouch()))
            return;
    touch->setView(view);
    Tracked tracked{touch, view, {}, false};
    bool onControl = dynamic_cast<UIControl*>(view.get()) != nullptr;
    // Walks from the touched view up to the root, so inner recognisers come first in the list and
    // are served first.
    for (UIView* v = view.get(); v; v = v->superviewPointer()) {
        for (auto& r : v->gestureRecognizers()) {
            if (!r->isEnabled())
                continue;
            // A control's own single tap wins over a tap recogniser on a view behind it.
            if (onControl && v != view.get())
                if (auto tap = std::dynamic_pointer_cast<UITapGestureRecognizer>(r))
                    if (tap->numberOfTapsRequired == 1 && tap->numberOfTouchesRequired == 1)
                        continue;
            // A delegate that is gone or gives no answer lets the touch through.
            if (auto d = r->delegate.lock())
                if (!d->gestureRecognizerShouldReceiveTouch(*r, *touch).value_or(true))
                    continue;
            tracked.recognizers.push_back(r);
        }
    }
    // An edge pan above a scroll view goes first: the scroll view's drag waits for it to fail.
    for (auto& r : tracked.recognizers) {
        auto* scroll = dynamic_cast<UIScrollView*>(r->view().get());
        // Only the scroll view's own pan has to wait; other recognisers attached to a scroll view
        // are left as they are.
        if (!scroll || r != scroll->panGestureRecognizer())
            continue;
        for (auto& other : tracked.recognizers)
            if (dynamic_cast<UIScreenEdgePanGestureRecognizer*>(other.get()))
                r->requireGestureRecognizerToFail(other);
    }
    auto arena = UIGestureRecognizer::activeRecognizers();
    if (newSequence) {
        // A new sequence: finished recognisers start over; waiting ones elsewhere give up.
        std::vector<std::shared_ptr<UIGestureRecognizer>> kept;
        for (auto& r : arena) {
            bool seen =
                std::find(tracked.recognizers.begin(), tracked.recognizers.end(), r) != tracked.recognizers.end();
            // Say the arena holds A, finished, and B, waiting, and the new touch reaches A and C.
            // A is reset and kept, B is reset and dropped, and C joins below, which leaves A and
            // C.
            if (r->isTerminal()) {
                r->resetToPossible();
                if (seen)
                    kept.push_back(r);
            } else if (seen) {
                kept.push_back(r);
            } else {
                r->resetToPossible();
            }
        }
        arena = kept;
    }
    for (auto& r : tracked.recognizers)
        if (std::find(arena.begin(), arena.end(), r) == arena.end())
            arena.push_back(r);
    UIGestureRecognizer::setActiveRecognizers(arena);
    tracked_.push_back(std::move(tracked));
}

void UIApplication::cancelViewTouchesIfClaimed(Tracked& t, UIEvent& event) {
    if (t.cancelledForView)
        return;
    bool claimed =
        std::any_of(t.recognizers.begin(), t.recognizers.end(), [](const auto& r) { return r->hasClaimedTouches(); });
    if (!claimed)
        return;
    // Set before the call so that the view is cancelled once only; from then on sendEvent passes
    // it nothing more of this touch.
    t.cancelledForView = true;
    t.view->touchesCancelled({t.touch}, &event);
}

namespace {
// A touch that begins anywhere but on the edit menu puts the menu away and goes on to its own view.
void hideEditMenuUnlessTouched(const UIView* touched) {
    auto& menu = UIMenuController::sharedMenuController();
    if (!menu.isMenuVisible())
        return;
    auto strip = menu.menuView();
    // Also hides the menu when the touch reached no view at all.
    if (!strip || !touched || !touched->isDescendantOfView(strip.get()))
        menu.hideMenu();
}
} // namespace

void UIApplication::sendEvent(UIEvent& event) {
    // Read before the loop, because beginTouch adds to tracked_.
    bool newSequence = tracked_.empty();
    for (auto& touch : event.allTouches)
        if (touch->phase == UITouchPhase::began && !find(touch.get())) {
            beginTouch(touch, newSequence);
            const Tracked* began = find(touch.get());
            hideEditMenuUnlessTouched(began ? began->view.get() : nullptr);
        }
    // A second pass, so that all fingers landing in this event are registered before any of them
    // is delivered.
    for (auto& touch : event.allTouches) {
        if (touch->phase == UITouchPhase::stationary)
            continue;
        Tracked* found = find(touch.get());
        if (!found)
            continue;
        // The copy also holds the view and the recognisers alive while their callbacks run.
        Tracked t = *found; // delivery may change the list
        UITouchSet one{touch};
        switch (touch->phase) {
            case UITouchPhase::began:
                for (auto& r : t.recognizers)
                    r->deliverTouchesBegan(one, &event);
                break;
            case UITouchPhase::moved:
            case UITouchPhase::stationary:
                for (auto& r : t.recognizers)
                    r->deliverTouchesMoved(one, &event);
                break;
            case UITouchPhase::ended:
                for (auto& r : t.recognizers)
                    r->deliverTouchesEnded(one, &event);
                break;
            case UITouchPhase::cancelled:
                for (auto& r : t.recognizers)
                    r->deliverTouchesCancelled(one, &event);
                break;
        }
        // Looked up again because the callbacks may have dropped the touch or moved the list in
        // memory. The claim check comes before the view's turn: when a move makes a pan claim the
        // touch, the view gets touchesCancelled in place of that touchesMoved.
        if ((found = find(touch.get()))) {
            cancelViewTouchesIfClaimed(*found, event);
            if (!found->cancelledForView) {
                switch (touch->phase) {
                    case UITouchPhase::began:
                        t.view->touchesBegan(one, &event);
                        break;
                    case UITouchPhase::moved:
                    case UITouchPhase::stationary:
                        t.view->touchesMoved(one, &event);
                        break;
                    case UITouchPhase::ended:
                        t.view->touchesEnded(one, &event);
                        break;
                    case UITouchPhase::cancelled:
                        t.view->touchesCancelled(one, &event);
                        break;
                }
            }
        }
    }
    // Finished touches are dropped by their phase, so the sender must leave the phase alone until
    // this call returns, as TouchDriver does.
    std::erase_if(tracked_, [](const Tracked& t) {
        return t.touch->phase == UITouchPhase::ended || t.touch->phase == UITouchPhase::cancelled;
    });
    // Once the last finger is up, finished recognisers are ready for the next sequence. One that
    // is still waiting keeps its state, and beginTouch decides about it when the next finger
    // lands.
    if (tracked_.empty())
        for (auto& r : UIGestureRecognizer::activeRecognizers())
            if (r->isTerminal())
                r->resetToPossible();
    // Observers come last and see the event after delivery and clean-up.
    notifyEventObservers(event);
}
