// The edge-swipe pop: the three callbacks over the pan driver.
#include "MainMudule/MessageModule/Browser/IDPopInteractionAnimator.h"

#include "uikit/controllers/UINavigationController.h"

std::shared_ptr<IDPopInteractionAnimator>
IDPopInteractionAnimator::interactionControllerWithViewController(const std::shared_ptr<UIViewController>& page) {
    return make<IDPopInteractionAnimator>(page);
}

void IDPopInteractionAnimator::initWithViewController(const std::shared_ptr<UIViewController>& page) {
    IDSwipeInteractionAnimator::initWithViewController(page);
    horizontalOffset = 20;
    std::weak_ptr<UIViewController> weakPage = page;
    setBegin([weakPage](const Transition&) {
        if (auto p = weakPage.lock())
            if (auto* nav = p->navigationController())
                nav->popViewControllerAnimated(true);
    });
    std::weak_ptr<IDPopInteractionAnimator> weak =
        std::static_pointer_cast<IDPopInteractionAnimator>(shared_from_this());
    setAllowSwipe([weak](CGPoint location, CGPoint velocity) {
        auto driver = weak.lock();
        return driver && velocity.x > 0 && location.x < driver->horizontalOffset ? 1.0 : 0.0;
    });
    setProgress([weakPage](CGPoint, CGPoint translation, CGPoint) {
        auto p = weakPage.lock();
        const double width = p && p->isViewLoaded() ? p->view()->frame().size.width : 0;
        // A page of no width has no share to report; 0 keeps the pop from finishing by accident.
        return width > 0 ? translation.x / width : 0.0;
    });
}
