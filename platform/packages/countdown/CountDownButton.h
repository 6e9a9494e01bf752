// A button that counts down whole seconds: startCountDownWithSecond(n) asks the changing callback for a title
// at once with n and then once a second with the seconds left (n-1 ... 1); when none are left, or when
// stopCountDown() ends it early, the countdown stops and the finished callback gives the title to show. The
// titles are set for every state. The button's enabled state and size belong to its owner: the callbacks are
// the place to change them.
//
// Main thread only; the timer runs on the main run loop (the manual clock in tests) and holds the button weakly.
#pragma once

#include "uikit/controls/UIButton.h"

#include "foundation/NSTimer.h"

#include <functional>
#include <memory>
#include <string>

class CountDownButton : public UIButton {
public:
    // (button, seconds left) -> the title to show.
    using TitleBlock = std::function<std::string(CountDownButton&, long)>;

    explicit CountDownButton(CGRect frame = CGRectZero);
    ~CountDownButton() override;
    static std::shared_ptr<CountDownButton> create(CGRect frame = CGRectZero) {
        return std::make_shared<CountDownButton>(frame);
    }
    const char* className() const override { return "CountDownButton"; }

    void setCountDownChanging(TitleBlock block) { changing_ = std::move(block); }
    void setCountDownFinished(TitleBlock block) { finished_ = std::move(block); }

    // Starts over (a running countdown is replaced). A count of 0 or less finishes at once.
    void startCountDownWithSecond(long seconds);
    // Ends a running countdown now, as if it had run out; nothing when none runs.
    void stopCountDown();
    bool isCounting() const { return timer_ != nullptr; }
    long secondsLeft() const { return left_; }

private:
    void tick();
    void finish();
    void showTitle(const std::string& title);

    TitleBlock changing_, finished_;
    std::shared_ptr<NSTimer> timer_;
    long left_ = 0;
};
