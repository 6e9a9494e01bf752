// The recogniser state machine, its arbitration with the other active recognisers, and the views' lists.
#include "uikit/views/UIGestureRecognizer.h"

#include "uikit/views/UITouch.h"
#include "uikit/views/UIView.h"

#include <algorithm>

namespace {
// Runs gesture recognisers from raw touches to action calls, and keeps each view's list of them as
// an associated object. The deliver methods update touches_ and call the subclass hooks, which ask
// for a new state through setState. That either fails the gesture, parks the request in pending_
// while a required recogniser is undecided, or hands it to apply. apply changes the state, fails
// excluded rivals, sends the actions and then tells the others, which may release a parked
// request. Rivals are found through one shared list, so setActiveRecognizers has to name them
// before their touches are delivered.
const char kRecognizersKey = 0;
// Distinct objects have distinct addresses, so the two keys differ although both hold zero.
const char kExclusiveKey = 0;

using RecognizerList = std::vector<std::shared_ptr<UIGestureRecognizer>>;

// Entries are weak, so being listed does not keep a recogniser alive; activeRecognizers skips the
// expired ones.
std::vector<std::weak_ptr<UIGestureRecognizer>>& arena() {
    static std::vector<std::weak_ptr<UIGestureRecognizer>> a;
    return a;
}

// ended counts as active: a recognised tap keeps blocking excluded rivals until resetToPossible
// runs on it.
bool isActive(UIGestureRecognizerState s) {
    return s == UIGestureRecognizerState::began || s == UIGestureRecognizerState::changed ||
           s == UIGestureRecognizerState::ended;
}
} // namespace

// ---- Views' recogniser lists ---------------------------------------------------------------------------------------

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (!recognizer)
        return;
    // A recogniser belongs to one view at a time. Adding it again to the same view moves it to the
    // end of the list.
    if (auto old = recognizer->view())
        old->removeGestureRecognizer(recognizer.get());
    auto list = std::static_pointer_cast<RecognizerList>(associatedObject(&kRecognizersKey));
    if (!list) {
        list = std::make_shared<RecognizerList>();
        setAssociatedObject(&kRecognizersKey, list);
    }
    list->push_back(recognizer);
    recognizer->view_ = strongSelf(this);
}

// Does nothing when the recogniser is not in this view's list. The back reference is cleared
// before the erase, because the list may hold the last owner.
void UIView::removeGestureRecognizer(const UIGestureRecognizer* recognizer) {
    auto list = std::static_pointer_cast<RecognizerList>(associatedObject(&kRecognizersKey));
    if (!list)
        return;
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& r) { return r.get() == recognizer; });
    if (it == list->end())
        return;
    (*it)->view_.reset();
    list->erase(it);
}

// Returns a copy, so a caller can add or remove recognisers while walking the result.
std::vector<std::shared_ptr<UIGestureRecognizer>> UIView::gestureRecognizers() const {
    auto list = std::static_pointer_cast<RecognizerList>(associatedObject(&kRecognizersKey));
    return list ? *list : RecognizerList{};
}

bool UIView::isExclusiveTouch() const {
    return associatedObject(&kExclusiveKey) != nullptr;
}

// The flag is kept as the presence of an object; isExclusiveTouch does not read the bool inside.
void UIView::setExclusiveTouch(bool exclusive) {
    setAssociatedObject(&kExclusiveKey, exclusive ? std::make_shared<bool>(true) : nullptr);
}

// ---- Targets and settings ------------------------------------------------------------------------------------------

void UIGestureRecognizer::setEnabled(bool e) {
    if (e == enabled_)
        return;
    enabled_ = e;
    // enabled_ is already false here, so an action that runs for the cancellation sees the
    // recogniser as disabled.
    if (!e && (state_ == UIGestureRecognizerState::began || state_ == UIGestureRecognizerState::changed))
        apply(UIGestureRecognizerState::cancelled);
}

void UIGestureRecognizer::addTarget(const std::shared_ptr<void>& target, Action action) {
    // The raw address is stored beside the weak pointer so that removeTarget can still match an
    // entry whose target has died.
    targets_.push_back({target, target.get(), true, std::move(action)});
}

void UIGestureRecognizer::addAction(Action action) {
    targets_.push_back({{}, nullptr, false, std::move(action)});
}

void UIGestureRecognizer::removeTarget(const void* target) {
    // Null removes every entry, including those from addAction. Any other pointer leaves the
    // addAction entries alone, since their id is null.
    std::erase_if(targets_, [&](const Target& t) { return !target || t.id == target; });
}

void UIGestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other) {
    if (!other || other.get() == this)
        return;
    for (auto& w : requiredToFail_)
        if (w.lock() == other)
            return;
    requiredToFail_.push_back(other);
}

// Averages the touch positions: touches at (10, 20) and (30, 40) give (20, 30). With no touches it
// returns zero instead of dividing by zero.
CGPoint UIGestureRecognizer::locationInView(const UIView* view) const {
    if (touches_.empty())
        return CGPointZero;
    CGPoint sum{0, 0};
    for (const auto& t : touches_) {
        CGPoint p = t->locationInView(view);
        sum.x += p.x;
        sum.y += p.y;
    }
    return {sum.x / double(touches_.size()), sum.y / double(touches_.size())};
}

// ---- Delivery ------------------------------------------------------------------------------------------------------

void UIGestureRecognizer::deliverTouchesBegan(const UITouchSet& touches, UIEvent* event) {
    if (!enabled_ || isTerminal())
        return;
    // Added before the hook runs, so a subclass that counts touches() sees the new fingers too.
    for (const auto& t : touches)
        touches_.push_back(t);
    touchesBegan(touches, event);
}

void UIGestureRecognizer::deliverTouchesMoved(const UITouchSet& touches, UIEvent* event) {
    if (!enabled_ || isTerminal())
        return;
    touchesMoved(touches, event);
}

void UIGestureRecognizer::deliverTouchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (!enabled_)
        return;
    // The hook runs before the erase, so counts and centroids still include the fingers being
    // lifted. The erase also happens in a terminal state, where the hook is skipped.
    if (!isTerminal())
        touchesEnded(touches, event);
    std::erase_if(touches_,
                  [&](const auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
}

void UIGestureRecognizer::deliverTouchesCancelled(const UITouchSet& touches, UIEvent* event) {
    if (!enabled_)
        return;
    if (!isTerminal())
        touchesCancelled(touches, event);
    std::erase_if(touches_,
                  [&](const auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
}

// Writes the state directly, so no action is sent and no other recogniser is told. The subclass's
// reset() comes last and finds the base fields already cleared.
void UIGestureRecognizer::resetToPossible() {
    state_ = UIGestureRecognizerState::possible;
    pending_.reset();
    touches_.clear();
    reset();
}

bool UIGestureRecognizer::isTerminal() const {
    return state_ == UIGestureRecognizerState::ended || state_ == UIGestureRecognizerState::cancelled ||
           state_ == UIGestureRecognizerState::failed;
}

bool UIGestureRecognizer::hasClaimedTouches() const {
    return cancelsTouchesInView && (isActive(state_) || state_ == UIGestureRecognizerState::cancelled);
}

void UIGestureRecognizer::setActiveRecognizers(std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers) {
    arena().assign(recognizers.begin(), recognizers.end());
}

// Returns strong references in a new vector, so a loop over it stays valid when an action replaces
// the shared list or drops a recogniser.
std::vector<std::shared_ptr<UIGestureRecognizer>> UIGestureRecognizer::activeRecognizers() {
    std::vector<std::shared_ptr<UIGestureRecognizer>> out;
    for (auto& w : arena())
        if (auto r = w.lock())
            out.push_back(r);
    return out;
}

// ---- State machine and arbitration ---------------------------------------------------------------------------------

bool UIGestureRecognizer::excludes(UIGestureRecognizer& other) {
    if (&other == this)
        return false;
    // One yes from either delegate is enough to run together; no answer counts as no. The
    // arguments are swapped for the other delegate, so each one gets its own recogniser first.
    if (auto d = delegate.lock())
        if (d->shouldRecognizeSimultaneouslyWithGestureRecognizer(*this, other).value_or(false))
            return false;
    if (auto d = other.delegate.lock())
        if (d->shouldRecognizeSimultaneouslyWithGestureRecognizer(other, *this).value_or(false))
            return false;
    return true;
}

// A missing answer from the delegate means yes. A recogniser that had to wait comes through here
// twice, when it is parked and when it is released, so its delegate can be asked twice.
bool UIGestureRecognizer::canBegin() {
    if (auto d = delegate.lock())
        if (!d->gestureRecognizerShouldBegin(*this).value_or(true))
            return false;
    for (auto& other : activeRecognizers())
        if (other.get() != this && isActive(other->state_) && excludes(*other))
            return false;
    return true;
}

bool UIGestureRecognizer::waitingForFailure() const {
    auto active = activeRecognizers();
    for (auto& w : requiredToFail_) {
        auto other = w.lock();
        // Only a recogniser that sees these touches can still fail; any other counts as failed.
        if (!other || std::find(active.begin(), active.end(), other) == active.end())
            continue;
        if (other->state_ == UIGestureRecognizerState::possible)
            return true;
    }
    return false;
}

void UIGestureRecognizer::setState(UIGestureRecognizerState s) {
    // A repeated changed must pass, because every move sends the actions again.
    if (s == state_ && s != UIGestureRecognizerState::changed)
        return;
    // Discrete gestures jump from possible to ended, so ended is a start as well.
    bool starting = state_ == UIGestureRecognizerState::possible &&
                    (s == UIGestureRecognizerState::began || s == UIGestureRecognizerState::ended);
    if (starting) {
        if (pending_) {
            // Still waiting: a discrete gesture that is recognised again just stays pending.
            pending_ = s;
            return;
        }
        if (!canBegin())
            return apply(UIGestureRecognizerState::failed);
        if (waitingForFailure()) {
            // state_ stays possible while the request is parked, so state() does not reveal it and
            // a rival that begins can still make this one fail.
            pending_ = s;
            return;
        }
    } else if (pending_) {
        // Touches moved on while waiting: a continuous gesture keeps its latest wish; failing or cancelling ends it.
        if (s == UIGestureRecognizerState::changed)
            return;
        if (s == UIGestureRecognizerState::ended && *pending_ == UIGestureRecognizerState::began) {
            pending_ = UIGestureRecognizerState::ended;
            return;
        }
        pending_.reset();
        // A parked gesture has sent no action yet, so it ends as failed, which sends none, and not
        // as cancelled, which would.
        if (s == UIGestureRecognizerState::cancelled)
            s = UIGestureRecognizerState::failed;
    }
    apply(s);
}

void UIGestureRecognizer::apply(UIGestureRecognizerState s) {
    // An action may remove the recogniser from its view and drop the last owner; this reference
    // keeps it alive until the method returns.
    auto keep = shared_from_this();
    bool starting = state_ == UIGestureRecognizerState::possible &&
                    (s == UIGestureRecognizerState::began || s == UIGestureRecognizerState::ended);
    // Set before rivals are failed, because their failure can release parked recognisers at once.
    // If A begins and fails B, then C, which waited for B, finds A active in canBegin and fails
    // too unless the two may run together.
    state_ = s;
    if (starting) {
        for (auto& other : activeRecognizers())
            if (other.get() != this && other->state_ == UIGestureRecognizerState::possible && excludes(*other))
                other->apply(UIGestureRecognizerState::failed);
    }
    // Tests s, not state_, since failing the rivals above runs other code first.
    if (s != UIGestureRecognizerState::possible && s != UIGestureRecognizerState::failed)
        sendActions();
    // Waiting recognisers are told after the actions have run, and only about a start or a
    // failure; changed and a later end do not concern them.
    if (starting || s == UIGestureRecognizerState::failed)
        for (auto& other : activeRecognizers())
            if (other.get() != this)
                other->othersFailedOrRecognized(*this);
}

void UIGestureRecognizer::othersFailedOrRecognized(UIGestureRecognizer& changed) {
    if (!pending_)
        return;
    // Only a parked recogniser that named this one in requireGestureRecognizerToFail reacts.
    bool required = std::any_of(requiredToFail_.begin(), requiredToFail_.end(),
                                [&](const auto& w) { return w.lock().get() == &changed; });
    if (!required)
        return;
    if (changed.state_ != UIGestureRecognizerState::failed) {
        pending_.reset();
        apply(UIGestureRecognizerState::failed);
        return;
    }
    // With several requirements the request stays parked until the last one is decided: waiting on
    // A and B, the failure of A alone releases nothing.
    if (waitingForFailure())
        return;
    auto wish = *pending_;
    // Cleared before canBegin and apply, so a nested notification finds nothing parked and returns
    // early.
    pending_.reset();
    // Another recogniser may have begun since the request was parked, so permission is checked
    // again.
    if (!canBegin())
        return apply(UIGestureRecognizerState::failed);
    apply(wish);
    // A continuous gesture whose touches already ended finishes as soon as it began.
    if (wish == UIGestureRecognizerState::began && touches_.empty())
        apply(UIGestureRecognizerState::ended);
}

void UIGestureRecognizer::sendActions() {
    // Works on a copy, because an action may add or remove targets. One removed during the send
    // still runs this time.
    auto targets = targets_;
    for (auto& t : targets) {
        if (t.hasTarget) {
            // Holds the target for the length of its action; entries whose target has died are
            // skipped.
            auto alive = t.target.lock();
            if (!alive)
                continue;
            t.action(*this);
        } else {
            t.action(*this);
        }
    }
}
