// Page-chosen navigation animations: the factory's codes, the shared delegate's question, the fade and the slide,
// the touches that come back at the end of every push, and the edge-swipe pop that finishes or cancels.
#include "BrowserFixture.h"

#include "MainMudule/MessageModule/Browser/IDControllerTransitionAnimator.h"
#include "MainMudule/MessageModule/Browser/IDPopInteractionAnimator.h"
#include "MainMudule/MessageModule/Browser/IDSwipeInteractionAnimator.h"
#include "MainMudule/MessageModule/Browser/IDTranslationScaleTransitionAnimator.h"

namespace {

// A page that answers the animation of an operation code.
class AnimatedPage : public UIViewController, public IDNavigationController {
public:
    // One code describes a round trip: a push (operation 1) gets the animator for code_, and any
    // other operation gets the one for code_ + 1. A page made with 3 enters with animator 3 and
    // leaves with animator 4.
    explicit AnimatedPage(std::int64_t code) : code_(code) {}
    std::shared_ptr<IDAnimatedTransitoning> animationTransitionOperation(std::int64_t op, UIViewController& from,
                                                                         UIViewController& to) override {
        // Recorded before the animator is built, so the list shows each question in order,
        // whatever the factory answers.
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
    // 0 and 5 lie just outside the known codes 1 to 4, so they pin both ends of the range.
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
    // A cast gives null both for a missing animator and for one of the wrong type. The assertion
    // must stop the test here, because the next lines dereference all four.
    ASSERT_TRUE(in && out && up && down);
    // Odd codes enter and even codes leave, which is what lets AnimatedPage derive the pop from
    // the push by adding one.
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
    // Code 1 runs the fade pair 1 and 2, code 3 the slide pair 3 and 4.
    for (std::int64_t code : {1, 3}) {
        auto page = std::make_shared<AnimatedPage>(code);
        IDNavigationControllerDelegate::pushViewController(*nav, page, true);
        // Checked before settle, while the animation is still under way; afterwards the touches
        // would already be back.
        EXPECT_FALSE(nav->view()->isUserInteractionEnabled()) << "no touches while the push runs";
        EXPECT_TRUE(IDAnimatedTransition::snapshot(*chat)) << "the covered page keeps a picture";
        settle(0.5);
        EXPECT_EQ(nav->topViewController(), page);
        EXPECT_TRUE(nav->view()->isUserInteractionEnabled()) << code;
        nav->popViewControllerAnimated(true);
        settle(0.5);
        EXPECT_EQ(nav->topViewController(), chat);
        // Comparing the whole list also proves that each transition asked the page exactly once.
        // The page is new in each round, so its list starts empty.
        EXPECT_EQ(page->asked, (std::vector<std::int64_t>{1, 2}))
            << "the incoming page for the push, the outgoing for the pop";
        // Both rounds cover the same chat page. Without clearing, the picture left by the fade
        // could satisfy the slide's snapshot check.
        IDAnimatedTransition::setSnapshot(*chat, nullptr);
    }
    // A page pushed twice is refused by the stack: the touches still come back.
    auto top = std::make_shared<UIViewController>();
    // The first push, without animation, puts the page on the stack so that the second one is the
    // duplicate.
    IDNavigationControllerDelegate::pushViewController(*nav, top, false);
    IDNavigationControllerDelegate::pushViewController(*nav, top, true);
    EXPECT_TRUE(nav->view()->isUserInteractionEnabled());
    nav->delegate.reset();
}

// A plain page over the chat with the edge-swipe pop driver, and a finger that pans from `from` to `to` in the
// window (first a 12-point step, so the pan begins where it started, then the rest) and lifts.
struct EdgeSwipe : BrowserFixture {
    std::shared_ptr<UIViewController> page = std::make_shared<UIViewController>();
    std::shared_ptr<IDPopInteractionAnimator> driver;
    // Counts the pans that `driver` had already taken up right after the first step. It adds up
    // over a test and is never reset.
    int began = 0;
    // One entry for each interaction that ended, true when the pop went through.
    std::vector<bool> ends;

    EdgeSwipe() {
        nav->delegate = IDNavigationControllerDelegate::defaultDelegate();
        // The stack's own edge pan would pop as well; a page with its own driver turns it off.
        nav->interactivePopGestureRecognizer()->setEnabled(false);
        nav->pushViewController(page, false);
        settle();
        driver = IDPopInteractionAnimator::interactionControllerWithViewController(page);
        // A plain UIViewController has no controller property of its own, so the driver is
        // attached through the static setter; AnimatedPage uses its own setter instead.
        IDAnimatedTransition::setInteractionController(*page, driver);
        // The callback writes into this fixture and belongs to this driver only. A test that
        // replaces `driver` gets no entries in `ends` unless it sets the callback again.
        driver->setEnd([this](const IDInteractionController::Transition&, bool finished) { ends.push_back(finished); });
    }
    ~EdgeSwipe() override { nav->delegate.reset(); }
    // dx is the whole distance from the start, not an addition to the first step: from x = 4 with
    // dx = 150 the finger goes to 16 and then to 154. Keep dx longer than 12 points, or the second
    // move turns back.
    void pan(CGPoint from, double dx) {
        TouchDriver touch(window);
        auto finger = touch.touchDown(from);
        touch.wait(0.02);
        const double step = dx > 0 ? 12 : -12;
        touch.touchMove(finger, CGPointMake(from.x + step, from.y));
        if (driver->interactionInProgress())
            ++began;
        touch.wait(0.02);
        touch.touchMove(finger, CGPointMake(from.x + dx, from.y));
        touch.wait(0.02);
        touch.touchUp(finger);
        // Lets the finishing or cancelling animation run out, so callers can check the final state
        // at once.
        settle(1);
    }
};

TEST_F(EdgeSwipe, BeginsOnlyNearTheLeftEdgeMovingRight) {
    // Starts at 20 and 60 are already too far from the edge, while 4 below is accepted. The third
    // pan moves left. One check of `began` covers all three because the count accumulates.
    pan({20, 400}, 150);
    pan({60, 400}, 150);
    pan({300, 400}, -150);
    EXPECT_EQ(began, 0);
    EXPECT_EQ(nav->topViewController(), page);
    pan({4, 400}, 150);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(nav->topViewController(), chat);
}

TEST_F(EdgeSwipe, AQuarterOfTheWidthCancelsAndJustPastItFinishes) {
    const double width = page->view()->frame().size.width;
    // Exactly a quarter must still cancel, so the driver's threshold is strict. On a 375-point
    // page that is 93.75 points, and the later 0.2501 is 93.7875.
    pan({4, 400}, 0.25 * width);
    EXPECT_EQ(ends, (std::vector<bool>{false}));
    EXPECT_EQ(nav->topViewController(), page) << "a cancelled pop leaves the page on top";
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // The cancelled pop has to undo its view changes too: the page's view is back in the stack's
    // view and the chat's view is out again.
    EXPECT_EQ(page->view()->superview(), nav->view());
    EXPECT_EQ(chat->view()->superview(), nullptr);
    EXPECT_FALSE(driver->interactionInProgress());
    EXPECT_FALSE(driver->interactiveTransition());
    EXPECT_TRUE(nav->view()->isUserInteractionEnabled());

    // The touches still work: the next swipe, just past a quarter, pops.
    pan({4, 400}, 0.2501 * width);
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
    EXPECT_EQ(nav->topViewController(), chat);
    EXPECT_TRUE(nav->view()->isUserInteractionEnabled());
}

TEST_F(EdgeSwipe, ACancelledLeavingFadeShowsThePageAgainAndKeepsThePictureBelow) {
    // Code 1 makes the push fade in and the pop fade out with code 2. The stack is now chat, page,
    // faded.
    auto faded = std::make_shared<AnimatedPage>(1);
    IDNavigationControllerDelegate::pushViewController(*nav, faded, true);
    settle();
    ASSERT_TRUE(IDAnimatedTransition::snapshot(*page)) << "the covered page's picture";
    // The fixture's member is replaced as well, because pan() asks `driver` whether the gesture
    // began.
    driver = IDPopInteractionAnimator::interactionControllerWithViewController(faded);
    faded->setInteractionController(driver);
    const double width = faded->view()->frame().size.width;

    // A tenth of the width is below the quarter, so this pop cancels.
    pan({4, 400}, 0.1 * width);
    EXPECT_EQ(nav->topViewController(), faded);
    EXPECT_FALSE(faded->view()->isHidden());
    EXPECT_EQ(faded->view()->superview(), nav->view());
    EXPECT_FALSE(page->view()->isHidden());
    EXPECT_TRUE(IDAnimatedTransition::snapshot(*page)) << "kept for the next pop";
    EXPECT_TRUE(faded->snapshot()) << "the leaving page's own picture, taken as it left";

    pan({4, 400}, 0.5 * width);
    EXPECT_EQ(nav->topViewController(), page);
    // Only the finished pop uses up the picture; the cancelled one above left it in place.
    EXPECT_FALSE(IDAnimatedTransition::snapshot(*page));
    // One push and two pops: the page is asked again for the second pop, so the cancelled pop's
    // animator is not reused.
    EXPECT_EQ(faded->asked, (std::vector<std::int64_t>{1, 2, 2}));
}

TEST_F(EdgeSwipe, ACancelledInteractivePushGivesTheTouchesBack) {
    // A pan driver whose gesture pushes a page: the push hook takes the touches away for the push.
    auto pusher = IDSwipeInteractionAnimator::interactionControllerWithViewController(page);
    // Takes the place of the pop driver that the fixture attached to this page.
    IDAnimatedTransition::setInteractionController(*page, pusher);
    auto next = std::make_shared<UIViewController>();
    // Only a leftward velocity lets the swipe start; a pan to the right answers 0.
    pusher->setAllowSwipe([](CGPoint, CGPoint velocity) { return velocity.x < 0 ? 1.0 : 0.0; });
    // `next` is captured once, so both pans below push the same page.
    pusher->setBegin([this, next](const IDInteractionController::Transition&) {
        IDNavigationControllerDelegate::pushViewController(*nav, next, true);
    });
    // Leftward translation is negative, so the sign is flipped. A pan of -60 gives 0.16 and
    // cancels, one of -200 gives about 0.53 and finishes.
    pusher->setProgress([](CGPoint, CGPoint translation, CGPoint) { return -translation.x / 375; });
    pan({300, 400}, -60);
    EXPECT_EQ(nav->topViewController(), page);
    // The page must have no parent after the cancel, because the second pan pushes it again.
    EXPECT_EQ(next->parentViewController(), nullptr);
    EXPECT_TRUE(nav->view()->isUserInteractionEnabled()) << "a cancelled push shows no page, yet touches are back";
    pan({300, 400}, -200);
    EXPECT_EQ(nav->topViewController(), next);
    EXPECT_TRUE(nav->view()->isUserInteractionEnabled());
}

} // namespace
