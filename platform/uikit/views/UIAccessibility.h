// Accessibility: the traits of an element, accessibility elements that a container view answers in place of
// itself (a label per link of a text view), and the conversion of a frame to screen coordinates. Tests read the
// elements' label, value, hint, traits and frame. Main thread only; an element holds its container weakly.
#pragma once

#include "uikit/drawing/CGGeometry.h"

#include <cstdint>
#include <memory>
#include <string>

class UIView;

using UIAccessibilityTraits = std::uint64_t;
constexpr UIAccessibilityTraits UIAccessibilityTraitNone = 0;
constexpr UIAccessibilityTraits UIAccessibilityTraitButton = 1ull << 0;
constexpr UIAccessibilityTraits UIAccessibilityTraitLink = 1ull << 1;
constexpr UIAccessibilityTraits UIAccessibilityTraitImage = 1ull << 2;
constexpr UIAccessibilityTraits UIAccessibilityTraitSelected = 1ull << 3;
constexpr UIAccessibilityTraits UIAccessibilityTraitStaticText = 1ull << 6;
constexpr UIAccessibilityTraits UIAccessibilityTraitNotEnabled = 1ull << 8;

class UIAccessibilityElement {
public:
    explicit UIAccessibilityElement(const std::shared_ptr<UIView>& container) : container_(container) {}
    virtual ~UIAccessibilityElement() = default;

    std::shared_ptr<UIView> accessibilityContainer() const { return container_.lock(); }
    std::string accessibilityLabel;
    std::string accessibilityValue;
    std::string accessibilityHint;
    UIAccessibilityTraits accessibilityTraits = UIAccessibilityTraitNone;
    // In screen coordinates.
    virtual CGRect accessibilityFrame() const { return frame_; }
    void setAccessibilityFrame(CGRect f) { frame_ = f; }

private:
    std::weak_ptr<UIView> container_;
    CGRect frame_;
};
using UIAccessibilityElementPtr = std::shared_ptr<UIAccessibilityElement>;

// `rect` in `view`'s coordinates turned into screen coordinates (the window covers the screen).
CGRect UIAccessibilityConvertFrameToScreenCoordinates(CGRect rect, const UIView& view);
