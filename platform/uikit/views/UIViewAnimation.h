// Block animations of views, as records on the clock: the block's changes apply at once (drawing shows the final
// state), and each call leaves a record of its parameters (duration, delay, options and curve, spring) that tests
// read; the completion runs with finished = true when the clock reaches delay + duration, or at the next run-loop
// turn for a zero duration. Nested calls inside an animation block take the outer one's parameters unless they
// pass overrideInheritedDuration. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

enum UIViewAnimationOptions : unsigned {
    UIViewAnimationOptionLayoutSubviews = 1 << 0,
    UIViewAnimationOptionAllowUserInteraction = 1 << 1,
    UIViewAnimationOptionBeginFromCurrentState = 1 << 2,
    UIViewAnimationOptionRepeat = 1 << 3,
    UIViewAnimationOptionAutoreverse = 1 << 4,
    UIViewAnimationOptionOverrideInheritedDuration = 1 << 5,
    UIViewAnimationOptionOverrideInheritedCurve = 1 << 6,
    UIViewAnimationOptionAllowAnimatedContent = 1 << 7,
    UIViewAnimationOptionShowHideTransitionViews = 1 << 8,
    UIViewAnimationOptionCurveEaseInOut = 0 << 16,
    UIViewAnimationOptionCurveEaseIn = 1 << 16,
    UIViewAnimationOptionCurveEaseOut = 2 << 16,
    UIViewAnimationOptionCurveLinear = 3 << 16,
    UIViewAnimationOptionTransitionNone = 0 << 20,
    UIViewAnimationOptionTransitionCrossDissolve = 5 << 20,
};

enum class UIViewAnimationCurve { easeInOut, easeIn, easeOut, linear };

struct UIViewAnimationRecord {
    std::uint64_t id = 0;
    double duration = 0;
    double delay = 0;
    unsigned options = 0;
    bool spring = false;
    double springDamping = 1;
    double springVelocity = 0;
    double startTime = 0; // on the clock, when the call was made
    bool completed = false;
    UIViewAnimationCurve curve() const { return UIViewAnimationCurve((options >> 16) & 0xF); }
};

class UIViewAnimation {
public:
    // Every animation started since the last clearRecords, oldest first.
    static const std::vector<UIViewAnimationRecord>& records();
    static void clearRecords();
    // Animations whose completion has not run yet.
    static std::size_t runningCount();
    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool enabled);
    // Whether code runs inside an animation block now (layers read this to know a change is animated).
    static bool isInsideAnimationBlock();

    // The shared body of UIView's animateWithDuration family.
    static void run(UIViewAnimationRecord record, const std::function<void()>& animations,
                    std::function<void(bool)> completion);
};
