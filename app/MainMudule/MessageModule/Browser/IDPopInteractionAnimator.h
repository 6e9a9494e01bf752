// IDPopInteractionAnimator: the edge-swipe pop. A pan that begins moving right less than horizontalOffset (20)
// points from the left edge of its page's view pops the page, animated and interactively; its share done is the
// horizontal translation over the page view's width, so a release past a quarter of the width finishes the pop and
// anything else cancels it (the page stays on top).
//
// Main thread only. Made with interactionControllerWithViewController; install it on the page
// (IDAnimatedTransition::setInteractionController) so the shared navigation delegate finds it.
#pragma once

#include "MainMudule/MessageModule/Browser/IDSwipeInteractionAnimator.h"

class IDPopInteractionAnimator : public IDSwipeInteractionAnimator {
public:
    static std::shared_ptr<IDPopInteractionAnimator>
    interactionControllerWithViewController(const std::shared_ptr<UIViewController>& page);
    double horizontalOffset = 20;

protected:
    void initWithViewController(const std::shared_ptr<UIViewController>& page) override;

private:
    friend class IDSwipeInteractionAnimator;
    IDPopInteractionAnimator() = default;
};
