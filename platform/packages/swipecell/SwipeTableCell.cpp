/*
 * Slides a row's content sideways over a host view of buttons and keeps track of the one open
 * cell. Both a drag (handlePan) and showSwipe() get the buttons from the delegate through
 * loadButtons(), then move the row with setOffset(), which also places the buttons and switches
 * the tap catcher. offset_ is the shared state: zero is closed, and its sign tells which side is
 * revealed. showSwipe() records the cell in a process-wide weak slot, and hideSwipe() clears that
 * slot if it still names this cell.
 */
#include "packages/swipecell/SwipeTableCell.h"

#include "foundation/Contract.h"
#include "foundation/WeakSelf.h"
#include "uikit/views/UIPanGestureRecognizer.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {

// The slot is weak, so it does not keep a cell alive: once an open cell is destroyed, openCell()
// gives null.
std::weak_ptr<SwipeTableCell>& openCellSlot() {
    static std::weak_ptr<SwipeTableCell> slot;
    return slot;
}

// Only a mostly horizontal drag starts a swipe, so that the list keeps its vertical scrolling.
class HorizontalOnly : public UIGestureRecognizerDelegate {
public:
    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override {
        auto* pan = dynamic_cast<UIPanGestureRecognizer*>(&recognizer);
        if (!pan)
            return std::nullopt;
        // The sideways part must be strictly larger: a first movement of 6 across and 5 down
        // starts a swipe, 5 and 5 does not.
        const CGPoint t = pan->translationInView(nullptr);
        return std::fabs(t.x) > std::fabs(t.y);
    }
};

} // namespace

SwipeTableCell::SwipeTableCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    buttonsHost_ = UIView::create();
    buttonsHost_->setClipsToBounds(true);
    buttonsHost_->setHidden(true);
    // The host lies below the content view, so the buttons are uncovered as the content slides
    // away.
    insertSubviewBelowSubview(buttonsHost_, contentView());
    tapCatcher_ = UIView::create();
    tapCatcher_->setHidden(true);
    // The catcher is a child of the content view, so it moves along with the row and leaves the
    // revealed buttons free to take their own taps.
    contentView()->addSubview(tapCatcher_);
}

std::shared_ptr<SwipeTableCell> SwipeTableCell::openCell() {
    return openCellSlot().lock();
}

// Called from layoutSubviews(), not the constructor: the actions need a weak reference to the
// cell, and no shared_ptr owns an object that is still being constructed.
void SwipeTableCell::installGestures() {
    static auto horizontal = std::make_shared<HorizontalOnly>();
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    pan->delegate = horizontal;
    std::weak_ptr<SwipeTableCell> weak = weakSelf(this);
    pan->addAction([weak](UIGestureRecognizer& r) {
        if (auto self = weak.lock())
            self->handlePan(r);
    });
    addGestureRecognizer(pan);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addAction([weak](UIGestureRecognizer& r) {
        if (r.state() != UIGestureRecognizerStateRecognized)
            return;
        if (auto self = weak.lock())
            self->hideSwipe(true);
    });
    tapCatcher_->addGestureRecognizer(tap);
}

void SwipeTableCell::layoutSubviews() {
    if (gestureRecognizers().empty())
        installGestures();
    UITableViewCell::layoutSubviews();
    // The offset is put back after the base class has laid out the row, so a layout pass while the
    // cell is open leaves the content where the swipe put it.
    CGRect frame = contentView()->frame();
    frame.origin.x = offset_;
    contentView()->setFrame(frame);
    tapCatcher_->setFrame(contentView()->bounds());
    contentView()->bringSubviewToFront(tapCatcher_);
    layoutButtons();
}

double SwipeTableCell::revealWidth() const {
    double width = 0;
    for (const auto& b : buttons_)
        width += std::max(0.0, b.width);
    return width;
}

// Replaces whatever buttons were there. On false the cell has no buttons and direction_ keeps its
// old value, so callers must not go on to open the row.
bool SwipeTableCell::loadButtons(SwipeDirection direction) {
    clearButtons();
    auto owner = delegate.lock();
    if (!owner)
        return false;
    buttons_ = owner->swipeTableCellButtons(*this, direction);
    if (buttons_.empty())
        return false;
    direction_ = direction;
    std::weak_ptr<SwipeTableCell> weak = weakSelf(this);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto view = UIButton::buttonWithType(UIButtonType::custom);
        view->setTitle(buttons_[i].title, UIControlStateNormal);
        view->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        view->setBackgroundColor(buttons_[i].backgroundColor);
        view->addAction(
            [weak, i](UIControl&) {
                auto self = weak.lock();
                // The index is checked at the time of the tap, because the list may have been
                // reloaded since this action was made.
                if (!self || i >= self->buttons_.size())
                    return;
                auto action = self->buttons_[i].action; // the action may reload the list and reuse this cell
                if (!action || action(*self))
                    self->hideSwipe(true);
            },
            UIControlEventTouchUpInside);
        buttonsHost_->addSubview(view);
        buttonViews_.push_back(view);
    }
    // Trailing buttons read right to left from the edge: the first one sits next to the content.
    if (direction == SwipeDirection::rightToLeft)
        std::reverse(buttonViews_.begin(), buttonViews_.end());
    return true;
}

void SwipeTableCell::clearButtons() {
    for (const auto& v : buttonViews_)
        v->removeFromSuperview();
    buttonViews_.clear();
    buttons_.clear();
}

void SwipeTableCell::layoutButtons() {
    const double width = revealWidth();
    const CGRect b = bounds();
    const bool leading = direction_ == SwipeDirection::leftToRight;
    // Static: the buttons wait where they end up; border: they ride in on the row's edge.
    const bool border = transition == SwipeTransition::border;
    // Example with a row 390 wide and two trailing buttons of 66, so a width of 132: static puts
    // the host at 390 - 132 = 258 throughout; border puts it at 340 while the offset is -50 and at
    // 258 once it reaches -132.
    const double x =
        leading ? (border ? offset_ - width : 0) : (border ? b.size.width + offset_ : b.size.width - width);
    buttonsHost_->setFrame(CGRectMake(x, 0, width, b.size.height));
    buttonsHost_->setHidden(offset_ == 0 || buttonViews_.empty());
    double left = 0;
    // Left to right on screen; the widths follow the on-screen order of the views.
    std::vector<double> widths;
    for (const auto& spec : buttons_)
        widths.push_back(std::max(0.0, spec.width));
    // loadButtons() reversed the trailing views, so the widths are reversed too: specs of 60 and
    // 80 give frames of 80 and then 60.
    if (!leading)
        std::reverse(widths.begin(), widths.end());
    for (std::size_t i = 0; i < buttonViews_.size(); ++i) {
        buttonViews_[i]->setFrame(CGRectMake(left, 0, widths[i], b.size.height));
        left += widths[i];
    }
}

void SwipeTableCell::setOffset(double offset) {
    offset_ = offset;
    tapCatcher_->setHidden(offset_ == 0);
    CGRect frame = contentView()->frame();
    frame.origin.x = offset_;
    contentView()->setFrame(frame);
    layoutButtons();
}

bool SwipeTableCell::showSwipe(SwipeDirection direction, bool animated) {
    QUILLORY_ASSERT_MAIN_THREAD();
    // A cell already open on this side keeps its buttons. That is how the end of a drag slides on
    // to the full width without asking the delegate again.
    if (!(isSwipeOpen() && direction == direction_) && !loadButtons(direction))
        return false;
    // The other cell is closed before the slot is overwritten below, since afterwards openCell()
    // would no longer find it.
    if (auto other = openCell(); other && other.get() != this)
        other->hideSwipe(animated);
    const double target = direction == SwipeDirection::leftToRight ? revealWidth() : -revealWidth();
    auto apply = [this, target] { setOffset(target); };
    if (animated)
        UIView::animateWithDuration(kAnimationDuration, apply);
    else
        apply();
    openCellSlot() = weakSelf(this);
    return true;
}

void SwipeTableCell::hideSwipe(bool animated) {
    // Buttons may be loaded while the offset is zero, as after a drag back to the start, so both
    // are looked at. The buttons themselves stay loaded until the next loadButtons() or
    // prepareForReuse().
    if (!isSwipeOpen() && buttonViews_.empty())
        return;
    auto apply = [this] { setOffset(0); };
    if (animated)
        UIView::animateWithDuration(kAnimationDuration, apply);
    else
        apply();
    // Another cell may have taken the slot by now, and its entry must stay.
    if (openCell().get() == this)
        openCellSlot().reset();
}

void SwipeTableCell::prepareForReuse() {
    UITableViewCell::prepareForReuse();
    hideSwipe(false);
    clearButtons();
}

void SwipeTableCell::handlePan(UIGestureRecognizer& recognizer) {
    auto& pan = static_cast<UIPanGestureRecognizer&>(recognizer);
    const double dx = pan.translationInView(nullptr).x;
    switch (recognizer.state()) {
        case UIGestureRecognizerState::began:
            panStart_ = offset_;
            panLoaded_ = isSwipeOpen();
            break;
        case UIGestureRecognizerState::changed: {
            // The drag counts from where the row stood: started at -132 and moved by +200, next is
            // 68, so the side changes and the leading buttons are loaded in the middle of the
            // drag.
            double next = panStart_ + dx;
            const SwipeDirection wanted = next < 0 ? SwipeDirection::rightToLeft : SwipeDirection::leftToRight;
            if (next != 0 && (!panLoaded_ || wanted != direction_)) {
                panLoaded_ = loadButtons(wanted);
                if (panLoaded_)
                    if (auto other = openCell(); other && other.get() != this)
                        other->hideSwipe(true);
            }
            if (!panLoaded_)
                next = 0;
            // The row cannot be pulled further than its buttons are wide. Without buttons both the
            // limit and next are 0, and the row stays put.
            const double limit = revealWidth();
            setOffset(std::clamp(next, -limit, limit));
            break;
        }
        case UIGestureRecognizerState::ended:
        case UIGestureRecognizerState::cancelled:
            // With 132 of buttons, letting go at 70 opens the row fully and at 66 closes it, as
            // the offset must exceed half. A cancelled drag closes the row wherever it stood.
            if (panLoaded_ && std::fabs(offset_) > revealWidth() / 2 &&
                recognizer.state() == UIGestureRecognizerState::ended)
                showSwipe(direction_, true);
            else
                hideSwipe(true);
            break;
        default:
            break;
    }
}
