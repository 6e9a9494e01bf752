// Layer animations as records: what is animated, from and to which values, for how long, how often. The layer
// keeps each one under its key and tells the delegate when it ends on the clock (RunLoop timers, so a manual
// clock in tests drives them). Drawing shows the layer's own (model) values: animations never change them.
// Main thread only.
#pragma once

#include "uikit/drawing/CGAffineTransform.h"
#include "uikit/drawing/CGPath.h"
#include "uikit/drawing/UIColor.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class CAAnimation;

// An animated value: a number, a point, a size, a rectangle, a colour, a path or a transform.
using CAAnimationValue = std::variant<double, CGPoint, CGSize, CGRect, UIColor, CGPath, CGAffineTransform>;

class CAAnimationDelegate {
public:
    virtual ~CAAnimationDelegate() = default;
    virtual void animationDidStart(CAAnimation&) {}
    // `finished` is false when the animation was removed before its end.
    virtual void animationDidStop(CAAnimation&, bool /*finished*/) {}
};

// Repeats without end.
constexpr float HUGE_REPEAT = HUGE_VALF;

constexpr const char* kCAFillModeRemoved = "removed";
constexpr const char* kCAFillModeForwards = "forwards";
constexpr const char* kCAFillModeBackwards = "backwards";
constexpr const char* kCAFillModeBoth = "both";
constexpr const char* kCAMediaTimingFunctionLinear = "linear";
constexpr const char* kCAMediaTimingFunctionEaseIn = "easeIn";
constexpr const char* kCAMediaTimingFunctionEaseOut = "easeOut";
constexpr const char* kCAMediaTimingFunctionEaseInEaseOut = "easeInEaseOut";
constexpr const char* kCAMediaTimingFunctionDefault = "default";

class CAAnimation {
public:
    virtual ~CAAnimation() = default;
    virtual std::shared_ptr<CAAnimation> copy() const { return std::make_shared<CAAnimation>(*this); }

    double duration = 0.25; // 0 means the default 0.25 s when added
    double beginTime = 0;   // delay after being added
    double speed = 1;
    float repeatCount = 0; // 0 plays once; HUGE_REPEAT for ever
    double repeatDuration = 0;
    bool autoreverses = false;
    bool removedOnCompletion = true;
    std::string fillMode = kCAFillModeRemoved;
    std::string timingFunction = kCAMediaTimingFunctionDefault;
    std::weak_ptr<CAAnimationDelegate> delegate;

    // Seconds from being added to the end, or infinity for an endless repeat.
    double totalDuration() const;
};

class CAPropertyAnimation : public CAAnimation {
public:
    std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CAPropertyAnimation>(*this); }
    std::string keyPath;
    bool additive = false;
    bool cumulative = false;
};

class CABasicAnimation : public CAPropertyAnimation {
public:
    static std::shared_ptr<CABasicAnimation> animationWithKeyPath(const std::string& keyPath) {
        auto a = std::make_shared<CABasicAnimation>();
        a->keyPath = keyPath;
        return a;
    }
    std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CABasicAnimation>(*this); }
    std::optional<CAAnimationValue> fromValue;
    std::optional<CAAnimationValue> toValue;
    std::optional<CAAnimationValue> byValue;
};

class CAKeyframeAnimation : public CAPropertyAnimation {
public:
    static std::shared_ptr<CAKeyframeAnimation> animationWithKeyPath(const std::string& keyPath) {
        auto a = std::make_shared<CAKeyframeAnimation>();
        a->keyPath = keyPath;
        return a;
    }
    std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CAKeyframeAnimation>(*this); }
    std::vector<CAAnimationValue> values;
    std::vector<double> keyTimes;
};

class CAAnimationGroup : public CAAnimation {
public:
    std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CAAnimationGroup>(*this); }
    std::vector<std::shared_ptr<CAAnimation>> animations;
};

inline double CAAnimation::totalDuration() const {
    double d = duration > 0 ? duration : 0.25;
    double s = speed > 0 ? speed : 1;
    double once = d * (autoreverses ? 2 : 1) / s;
    if (std::isinf(repeatCount) || std::isinf(repeatDuration))
        return HUGE_VAL;
    double total = once;
    if (repeatCount > 0)
        total = once * repeatCount;
    else if (repeatDuration > 0)
        total = repeatDuration / s;
    return beginTime + total;
}
