// The pieces the real-name steps share: the yellow step button ("提交", "确定", "重新提交": system font 18, black
// title, dark grey while pressed, corner radius 22) and, for steps 1 and 2, the frames of the button at the bottom
// of the page and of the scroll view above it, which follow the page's size.
//
// Main thread only.
#pragma once

#include "Shared/ATGradientButton.h"
#include "uikit/views/UIScrollView.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>
#include <string>

class ATAuthStepLayout {
public:
    ATAuthStepLayout() = delete;
    // A step button in `frame` whose touch-up-inside runs `action`.
    static std::shared_ptr<ATGradientButton> stepButton(CGRect frame, const std::string& title,
                                                        std::function<void()> action);
    // The bottom button's frame in a page of `bounds` (above the home indicator when the window has one).
    static CGRect bottomButtonFrame(CGRect bounds);
    // The scroll view's frame: the page above the bottom button, 12 points clear of it.
    static CGRect scrollFrame(CGRect bounds);
    // Steps 1 and 2: adds a disabled bottom button titled `title` and a scroll view above it to `page`.
    static void addBottomButtonAndScrollView(UIView& page, const std::string& title, std::function<void()> action,
                                             std::shared_ptr<ATGradientButton>& button,
                                             std::shared_ptr<UIScrollView>& scrollView);
    // Puts both back in their frames after the page's size changed.
    static void layoutBottomButtonAndScrollView(const UIView& page, UIView* button, UIView* scrollView);
};
