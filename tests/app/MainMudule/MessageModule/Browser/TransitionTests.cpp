// Page-chosen navigation animations: the factory's codes, the shared delegate's question, the fade and the slide,
// and the touches that come back at the end of every push.
#include "BrowserFixture.h"

#include "MainMudule/MessageModule/Browser/IDControllerTransitionAnimator.h"
#include "MainMudule/MessageModule/Browser/IDTranslationScaleTransitionAnimator.h"

namespace {

// A page that answers the animation of an operation code.
class AnimatedPage : public UIViewController, public IDNavigationController {
public:
    explicit AnimatedPage(std::int64_t code) : code_(code) {}
    std::shared_ptr<IDAnimatedTransitoning> animationTransitionOperation(std::int64_t op, UIViewController& from,
                                                                         UIViewController& to) override {
        asked.push_back(op);
        return IDControllerTransitionAnimator::animatorWithTransitionOperation(
            op == 1 ? code_ : code_ + 1, from.sharedController(), to.sharedController());
    }
    std::vector<std::int64_t> asked;

private:
    std::int64_t code_;
};

TEST(PageTransitions, TheFactoryPicksByCode) {
    auto a = std::make_shared<UIViewController>(), b = std::make_shared<UIViewController>();
    for (std::int64_t code : {0, 5, -1})
        EXPECT_EQ(IDControllerTransitionAnimator::animatorWithTransitionOperation(code, a, b), nullptr) << code;
    auto in = std::dynamic_pointer_cast<IDFadeTransitionAnimator>(
        IDControllerTransitionAnimator::animatorWithTransitionOperation(1, a, b));
    auto out = std::dynamic_pointer_cast<IDFadeTransitionAnimator>(
        IDControllerTransitionAnimator::animatorWithTransitionOperation(2, a, b));
    auto up = std::dynamic_pointer_cast<IDSlideFromBottomTransitionAnimator>(
        IDControllerTransitionAnimator::animatorWithTransitionOperation(3, a, b));
    auto down = std::dynamic_pointer_cast<IDSlideFromBottomTransitionAnimator>(
        IDControllerTransitionAnimator::animatorWithTransitionOperation(4, a, b));
    ASSERT_TRUE(in && out && up && down);
    EXPECT_TRUE(in->isEnterIn && up->isEnterIn);
    EXPECT_FALSE(out->isEnterIn || down->isEnterIn);
    EXPECT_DOUBLE_EQ(in->duration, 0.25);
    IDTranslationScaleTransitionAnimator zoomIn(a, b, true), zoomOut(a, b, false);
    UIViewControllerContextTransitioning context(nullptr, a, b, true, nullptr);
    EXPECT_DOUBLE_EQ(zoomIn.transitionDuration(context), 0.4);
    EXPECT_DOUBLE_EQ(zoomOut.transitionDuration(context), 0.32);
}

TEST_F(BrowserFixture, PagesChooseTheirAnimationAndTouchesComeBack) {
    nav->delegate = IDNavigationControllerDelegate::defaultDelegate();
    for (std::int64_t code : {1, 3}) {
        auto page = std::make_shared<AnimatedPage>(code);
        IDNavigationControllerDelegate::pushViewController(*nav, page, true);
        EXPECT_FALSE(nav->view()->isUserInteractionEnabled()) << "no touches while the push runs";
        EXPECT_TRUE(IDAnimatedTransition::snapshot(*chat)) << "the covered page keeps a picture";
        settle(0.5);
        EXPECT_EQ(nav->topViewController(), page);
        EXPECT_TRUE(nav->view()->isUserInteractionEnabled()) << code;
        nav->popViewControllerAnimated(true);
        settle(0.5);
        EXPECT_EQ(nav->topViewController(), chat);
        EXPECT_EQ(page->asked, (std::vector<std::int64_t>{1, 2}))
            << "the incoming page for the push, the outgoing for the pop";
        IDAnimatedTransition::setSnapshot(*chat, nullptr);
    }
    // A page pushed twice is refused by the stack: the touches still come back.
    auto top = std::make_shared<UIViewController>();
    IDNavigationControllerDelegate::pushViewController(*nav, top, false);
    IDNavigationControllerDelegate::pushViewController(*nav, top, true);
    EXPECT_TRUE(nav->view()->isUserInteractionEnabled());
    nav->delegate.reset();
}

} // namespace
