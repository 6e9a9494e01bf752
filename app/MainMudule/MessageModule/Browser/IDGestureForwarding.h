// The recognisers every gesture-forwarding view of the browser installs on itself: one tap, two taps and a long
// press, all calling one handler; the one-tap recogniser waits for the two-tap one to fail, so a double tap never
// also counts as a single tap. The long-press handler runs on every state change of its recogniser. Main thread.
#pragma once

#include "foundation/WeakSelf.h"
#include "uikit/views/UILongPressGestureRecognizer.h"
#include "uikit/views/UITapGestureRecognizer.h"
#include "uikit/views/UIView.h"

#include <functional>

enum class IDDetectedGesture { singleTap, doubleTap, longPress };

template <class View>
void IDInstallGestureForwarding(View& view,
                                std::function<void(View&, IDDetectedGesture, UIGestureRecognizer&)> handler) {
    view.setUserInteractionEnabled(true);
    auto weak = weakSelf(&view);
    auto single = std::make_shared<UITapGestureRecognizer>();
    auto twice = std::make_shared<UITapGestureRecognizer>();
    twice->numberOfTapsRequired = 2;
    auto press = std::make_shared<UILongPressGestureRecognizer>();
    auto bind = [weak, handler](IDDetectedGesture kind) {
        return [weak, handler, kind](UIGestureRecognizer& g) {
            if (auto v = weak.lock())
                handler(*v, kind, g);
        };
    };
    single->addTarget(strongSelf(&view), bind(IDDetectedGesture::singleTap));
    twice->addTarget(strongSelf(&view), bind(IDDetectedGesture::doubleTap));
    press->addTarget(strongSelf(&view), bind(IDDetectedGesture::longPress));
    single->requireGestureRecognizerToFail(twice);
    view.addGestureRecognizer(single);
    view.addGestureRecognizer(twice);
    view.addGestureRecognizer(press);
}
