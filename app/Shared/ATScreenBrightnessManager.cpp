// Brightness stepping on a run-loop timer.
#include "Shared/ATScreenBrightnessManager.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "uikit/controllers/UIApplicationNotifications.h"
#include "uikit/drawing/UIScreen.h"

#include <cmath>

// Fades the display up to 0.9 while a screen is showing and back down towards the brightness found
// at load. didCtlDidLoad has to run first, as both fades depend on the values it records.
// Appearing and becoming active start the upward fade, disappearing and resigning active the
// downward one; both share currentValue_ and a single timer, so a reversal goes on from the level
// reached.
std::shared_ptr<ATScreenBrightnessManager> ATScreenBrightnessManager::sharedBrightnessManager() {
    static std::shared_ptr<ATScreenBrightnessManager> instance = std::make_shared<ATScreenBrightnessManager>();
    return instance;
}

void ATScreenBrightnessManager::didCtlDidLoad() {
    preBrightness_ = UIScreen::mainScreen().brightness();
    currentValue_ = std::int32_t(std::trunc(preBrightness_ * 100));
}

void ATScreenBrightnessManager::didCtlWillAppear() {
    registerObserver();
    didBrightnessShouldUp();
}

void ATScreenBrightnessManager::didCtlWillDisappear() {
    // Otherwise the app becoming active later would raise the brightness for a screen that is
    // gone.
    removeObserver();
    didBrightnessShouldDown();
}

void ATScreenBrightnessManager::registerObserver() {
    std::weak_ptr<ATScreenBrightnessManager> weak = weak_from_this();
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(weak, UIApplicationWillResignActiveNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->didBrightnessShouldDown();
    });
    center.addObserver(weak, UIApplicationDidBecomeActiveNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->didBrightnessShouldUp();
    });
}

void ATScreenBrightnessManager::removeObserver() {
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void ATScreenBrightnessManager::stopTimer() {
    // The run loop holds the timer too, so dropping the pointer alone would not stop it.
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void ATScreenBrightnessManager::startTimer(void (ATScreenBrightnessManager::*step)()) {
    // Two timers would push currentValue_ in opposite directions. One step of 0.01 every 0.01 s
    // takes 45 to 90 in about 0.45 s.
    stopTimer();
    std::weak_ptr<ATScreenBrightnessManager> weak = weak_from_this();
    timer_ = NSTimer::timerWithTimeInterval(0.01, true, [weak, step](NSTimer&) {
        if (auto self = weak.lock())
            ((*self).*step)();
    });
    // Common modes: the fade goes on while a list is being dragged.
    RunLoop::current().addTimer(timer_, NSRunLoopCommonModes);
}

void ATScreenBrightnessManager::didBrightnessShouldUp() {
    // currentValue_ then stays at its start, and the later downward fade ends on its first tick.
    if (preBrightness_ >= 0.9)
        return;
    startTimer(&ATScreenBrightnessManager::timerDidUp);
}

void ATScreenBrightnessManager::didBrightnessShouldDown() {
    startTimer(&ATScreenBrightnessManager::timerDidDown);
}

void ATScreenBrightnessManager::timerDidUp() {
    if (currentValue_ < 90) {
        ++currentValue_;
        UIScreen::mainScreen().setBrightness(currentValue_ / 100.0);
    } else {
        stopTimer();
    }
}

void ATScreenBrightnessManager::timerDidDown() {
    // With 0.456 at load, 46 is still above 45.6, so the last step sets 0.45.
    if (currentValue_ > preBrightness_ * 100) {
        --currentValue_;
        UIScreen::mainScreen().setBrightness(currentValue_ / 100.0);
    } else {
        stopTimer();
    }
}
