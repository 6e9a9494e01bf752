// The browser's menu bars (the picture's and the video's) and the video slider hand their controls' events to the
// receiver they hold weakly in `delegate`. forwardToDelegate wires one control event to one call on that receiver,
// made only while the bar and its receiver are alive; the control holds the bar only weakly. Main thread only.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIControl.h"

#include <memory>

// `call(receiver, control)` on `event` of `control`.
template <class Bar, class Call>
void forwardToDelegate(UIControl& control, const std::shared_ptr<Bar>& bar, unsigned event, Call call) {
    std::weak_ptr<Bar> weak = bar;
    control.addTarget(
        bar,
        [weak, call](UIControl& c) {
            auto owner = weak.lock();
            if (auto receiver = owner ? owner->delegate.lock() : nullptr)
                call(*receiver, c);
        },
        event);
}

// A tap on `button` calls `action` of the bar's receiver.
template <class Bar, class Delegate>
void forwardTapToDelegate(UIButton& button, const std::shared_ptr<Bar>& bar, void (Delegate::*action)()) {
    forwardToDelegate(button, bar, UIControlEventTouchUpInside, [action](Delegate& d, UIControl&) { (d.*action)(); });
}

// A system button showing the named picture.
inline std::shared_ptr<UIButton> menuButton(const char* imageName) {
    auto button = UIButton::buttonWithType(UIButtonType::system);
    button->setImage(UIImage::imageNamed(imageName), UIControlStateNormal);
    return button;
}
