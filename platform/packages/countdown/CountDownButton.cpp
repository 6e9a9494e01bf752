// The count-down button's timer and titles.
#include "packages/countdown/CountDownButton.h"
#include "foundation/WeakSelf.h"

CountDownButton::CountDownButton(CGRect frame) : UIButton(frame, UIButtonType::custom) {}

// The run loop's timer is ended with the button; its callback holds only a weak pointer and does
// not keep the button alive.
CountDownButton::~CountDownButton() {
    if (timer_)
        timer_->invalidate();
}

void CountDownButton::showTitle(const std::string& title) {
    for (unsigned state :
         {UIControlStateNormal, UIControlStateHighlighted, UIControlStateDisabled, UIControlStateSelected})
        setTitle(title, state);
}

void CountDownButton::startCountDownWithSecond(long seconds) {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
    left_ = seconds;
    if (left_ <= 0) {
        finish();
        return;
    }
    if (changing_)
        showTitle(changing_(*this, left_));
    std::weak_ptr<CountDownButton> weak = strongSelf(this);
    timer_ = NSTimer::scheduledTimerWithTimeInterval(1.0, true, [weak](NSTimer& t) {
        if (auto self = weak.lock())
            self->tick();
        else
            t.invalidate();
    });
}

// Starting from 3, the titles are for 3 at once, then 2 and 1 a second apart, and the third tick
// reaches 0 and finishes.
void CountDownButton::tick() {
    if (--left_ > 0) {
        if (changing_)
            showTitle(changing_(*this, left_));
        return;
    }
    finish();
}

void CountDownButton::stopCountDown() {
    // Without this check, stopping an idle button would call the finished callback again.
    if (!timer_)
        return;
    finish();
}

void CountDownButton::finish() {
    if (timer_)
        timer_->invalidate();
    // Timer and count are cleared before the callback, so it sees isCounting() false and
    // secondsLeft() 0.
    timer_.reset();
    left_ = 0;
    if (finished_)
        showTitle(finished_(*this, 0));
}
