// Raises the screen brightness to 90 % while a screen that needs it (a code to show) is visible and the app is
// active, in steps of 1 % every 0.01 s, and brings it back to what it found when the screen leaves or the app
// goes inactive. One process-wide instance; main thread only.
#pragma once

#include "foundation/NSTimer.h"

#include <cstdint>
#include <memory>

class ATScreenBrightnessManager : public std::enable_shared_from_this<ATScreenBrightnessManager> {
public:
    static std::shared_ptr<ATScreenBrightnessManager> sharedBrightnessManager();

    double preBrightness() const { return preBrightness_; }
    std::int32_t currentValue() const { return currentValue_; }
    const std::shared_ptr<NSTimer>& brightnessTimer() const { return timer_; }

    // To be called from the owning screen's matching moments.
    void didCtlDidLoad();
    void didCtlWillAppear();
    void didCtlWillDisappear();

    // Start stepping up (only when the found brightness is below 0.9) or down.
    void didBrightnessShouldUp();
    void didBrightnessShouldDown();
    // One step.
    void timerDidUp();
    void timerDidDown();
    void registerObserver();
    void removeObserver();

    ATScreenBrightnessManager() = default;

private:
    void startTimer(void (ATScreenBrightnessManager::*step)());
    void stopTimer();

    double preBrightness_ = 0;
    std::int32_t currentValue_ = 0;
    std::shared_ptr<NSTimer> timer_;
};
