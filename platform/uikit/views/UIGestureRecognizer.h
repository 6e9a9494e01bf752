// Gesture recognisers: a state machine per gesture, fed the touches of the view it is attached to (and of that
// view's subviews), that sends its actions as it moves through its states.
//
// States: possible -> began -> changed* -> ended | cancelled for continuous gestures (pan, long press, pinch);
// possible -> ended (recognised) for discrete ones (tap, swipe); possible -> failed when the touches do not make
// the gesture. After a gesture ends or fails and its touches are up, reset() puts it back to possible.
//
// Arbitration between the recognisers that see the same touches: a recogniser begins only when its delegate
// agrees (gestureRecognizerShouldBegin) and no other active recogniser excludes it; two recognisers run together
// only when either delegate allows it (shouldRecognizeSimultaneously). One that begins makes every excluded
// recogniser still possible fail. requireGestureRecognizerToFail makes a recogniser wait, recognised but silent,
// until the other fails (then it proceeds) or recognises (then it fails). When one begins with
// cancelsTouchesInView set, the view's own touches are cancelled.
//
// Main thread only. The view, the delegate and action targets are held weakly; the view owns its recognisers.
#pragma once

#include "uikit/drawing/CGGeometry.h"
#include "uikit/views/UIResponder.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class UIView;
class UIGestureRecognizer;

enum class UIGestureRecognizerState { possible, began, changed, ended, cancelled, failed };
constexpr UIGestureRecognizerState UIGestureRecognizerStateRecognized = UIGestureRecognizerState::ended;

class UIGestureRecognizerDelegate {
public:
    virtual ~UIGestureRecognizerDelegate() = default;
    virtual std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer&) { return std::nullopt; }
    virtual std::optional<bool> gestureRecognizerShouldReceiveTouch(UIGestureRecognizer&, UITouch&) {
        return std::nullopt;
    }
    virtual std::optional<bool> shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&,
                                                                                   UIGestureRecognizer&) {
        return std::nullopt;
    }
};

class UIGestureRecognizer : public std::enable_shared_from_this<UIGestureRecognizer> {
public:
    using Action = std::function<void(UIGestureRecognizer&)>;
    UIGestureRecognizer() = default;
    virtual ~UIGestureRecognizer() = default;
    virtual const char* className() const { return "UIGestureRecognizer"; }

    UIGestureRecognizerState state() const { return state_; }
    std::shared_ptr<UIView> view() const { return view_.lock(); }
    bool isEnabled() const { return enabled_; }
    // Turning a running recogniser off cancels it.
    void setEnabled(bool e);
    bool cancelsTouchesInView = true;
    std::weak_ptr<UIGestureRecognizerDelegate> delegate;

    // The action runs at each state change except to possible and failed. `target` identifies it and is weak.
    void addTarget(const std::shared_ptr<void>& target, Action action);
    void addAction(Action action);
    void removeTarget(const void* target);
    // Once per pair; asking again for the same recogniser changes nothing.
    void requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other);

    // The centroid of the touches in `view`'s coordinates (window coordinates for nullptr).
    virtual CGPoint locationInView(const UIView* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }

    // Fed by the application.
    void deliverTouchesBegan(const UITouchSet& touches, UIEvent* event);
    void deliverTouchesMoved(const UITouchSet& touches, UIEvent* event);
    void deliverTouchesEnded(const UITouchSet& touches, UIEvent* event);
    void deliverTouchesCancelled(const UITouchSet& touches, UIEvent* event);
    // Back to possible (after a terminal state); also clears the subclass's tracking.
    void resetToPossible();
    bool isTerminal() const;
    // Whether it began (or is waiting to) so that the view's own touches are to be cancelled.
    bool hasClaimedTouches() const;

    // The recognisers that see the current touches, maintained by the application for arbitration.
    static void setActiveRecognizers(std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers);
    static std::vector<std::shared_ptr<UIGestureRecognizer>> activeRecognizers();

protected:
    // Subclasses track touches in these and move the state with setState.
    virtual void touchesBegan(const UITouchSet&, UIEvent*) {}
    virtual void touchesMoved(const UITouchSet&, UIEvent*) {}
    virtual void touchesEnded(const UITouchSet&, UIEvent*) {}
    virtual void touchesCancelled(const UITouchSet&, UIEvent*) {
        if (state_ == UIGestureRecognizerState::began || state_ == UIGestureRecognizerState::changed)
            setState(UIGestureRecognizerState::cancelled);
        else
            setState(UIGestureRecognizerState::failed);
    }
    virtual void reset() {}
    void setState(UIGestureRecognizerState s);
    const UITouchSet& touches() const { return touches_; }

private:
    friend class UIView;
    bool canBegin();
    bool excludes(UIGestureRecognizer& other);
    bool waitingForFailure() const;
    void apply(UIGestureRecognizerState s);
    void othersFailedOrRecognized(UIGestureRecognizer& changed);
    void sendActions();

    struct Target {
        std::weak_ptr<void> target;
        const void* id;
        bool hasTarget;
        Action action;
    };
    UIGestureRecognizerState state_ = UIGestureRecognizerState::possible;
    std::weak_ptr<UIView> view_;
    bool enabled_ = true;
    std::vector<Target> targets_;
    std::vector<std::weak_ptr<UIGestureRecognizer>> requiredToFail_;
    std::optional<UIGestureRecognizerState> pending_;
    UITouchSet touches_;
};
