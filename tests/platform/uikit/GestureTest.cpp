// Touch delivery and gesture recognisers driven by injected touches on the manual clock: tap, long press, pan,
// require-to-fail, simultaneous recognition, controls under a tap and exclusive touch.
#include "UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controls/UIButton.h"
#include "uikit/views/UILongPressGestureRecognizer.h"
#include "uikit/views/UIPanGestureRecognizer.h"
#include "uikit/views/UIPinchGestureRecognizer.h"
#include "uikit/views/UISwipeGestureRecognizer.h"
#include "uikit/views/UITapGestureRecognizer.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds scripted touches through a window to one logging view and checks two records against each
// other: what the recognisers reported and what the view itself received. add() attaches a
// recogniser whose every action appends "name:state" to the test's log. Time comes from the
// fixture's clock, so waits and drags of a given length have exact outcomes.
std::string stateName(UIGestureRecognizerState s) {
    switch (s) {
        case UIGestureRecognizerState::possible:
            return "possible";
        case UIGestureRecognizerState::began:
            return "began";
        case UIGestureRecognizerState::changed:
            return "changed";
        case UIGestureRecognizerState::ended:
            return "ended";
        case UIGestureRecognizerState::cancelled:
            return "cancelled";
        case UIGestureRecognizerState::failed:
            return "failed";
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators will point
    // out a state added later.
    return "?";
}

// Records touches reaching the view itself.
class TouchLog : public UIView {
public:
    using UIView::UIView;
    std::vector<std::string> log;
    void touchesBegan(const UITouchSet&, UIEvent*) override { log.push_back("began"); }
    void touchesMoved(const UITouchSet&, UIEvent*) override {
        // A run of moves is logged once, so expectations do not depend on how many steps a drag is
        // cut into.
        if (log.empty() || log.back() != "moved")
            log.push_back("moved");
    }
    void touchesEnded(const UITouchSet&, UIEvent*) override { log.push_back("ended"); }
    void touchesCancelled(const UITouchSet&, UIEvent*) override { log.push_back("cancelled"); }
};

// Says yes for every pair, which lifts the usual rule that one recogniser shuts out the other.
struct Simultaneous : UIGestureRecognizerDelegate {
    std::optional<bool> shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&,
                                                                           UIGestureRecognizer&) override {
        return true;
    }
};

struct Gestures : ::testing::Test {
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<TouchLog> view = std::make_shared<TouchLog>(CGRectMake(0, 100, 375, 400));
    // Built from the window, so it must stay declared after it: members are initialised in
    // declaration order.
    TouchDriver touch{window};
    void SetUp() override {
        window->addSubview(view);
        window->makeKeyAndVisible();
    }

    // Appends "name:state" on every action of `g`.
    template <class G>
    std::shared_ptr<G> add(std::vector<std::string>& log, const std::string& name) {
        auto g = std::make_shared<G>();
        // The log is captured by reference and must outlive the recogniser's last action; the name
        // is copied.
        g->addAction([&log, name](UIGestureRecognizer& r) { log.push_back(name + ":" + stateName(r.state())); });
        view->addGestureRecognizer(g);
        return g;
    }
};

} // namespace

TEST_F(Gestures, TapCancelsTheViewsTouchesAndReportsWhereItWas) {
    std::vector<std::string> log;
    auto tap = add<UITapGestureRecognizer>(log, "tap");
    touch.tap({50, 150});
    EXPECT_EQ(log, std::vector<std::string>{"tap:ended"});
    // The view hears of the touch at once, and recognition then turns its ending into a cancel.
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "cancelled"}));
    // The view starts at y = 100 in the window, so the window point (50, 150) is (50, 50) inside
    // it.
    EXPECT_EQ(tap->locationInView(view.get()), CGPointMake(50, 50));
    // Without cancelling, the view sees the whole touch; and the recogniser is ready for the next tap.
    tap->cancelsTouchesInView = false;
    view->log.clear();
    touch.tap({60, 160});
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "ended"}));
    // A finger that slides away is no tap.
    touch.pan({60, 160}, {120, 160});
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Gestures, LongPressBeginsOnTheClockAndFailsWhenLiftedEarly) {
    std::vector<std::string> log;
    auto press = add<UILongPressGestureRecognizer>(log, "press");
    press->minimumPressDuration = 0.8;
    auto f = touch.touchDown({100, 200});
    // 0.7 s is short of the 0.8 s minimum; the next 0.2 s brings the total to 0.9 s and past it.
    touch.wait(0.7);
    EXPECT_TRUE(log.empty());
    touch.wait(0.2);
    EXPECT_EQ(log, std::vector<std::string>{"press:began"});
    touch.touchMove(f, {104, 200});
    touch.touchUp(f);
    EXPECT_EQ(log, (std::vector<std::string>{"press:began", "press:changed", "press:ended"}));
    log.clear();
    touch.tap({100, 200});
    // Waits beyond the minimum duration to show that an early lift leaves no pending press to fire
    // later.
    touch.wait(1.0);
    EXPECT_TRUE(log.empty());
}

TEST_F(Gestures, PanReportsTranslationVelocityAndLocation) {
    std::vector<std::string> log;
    auto pan = add<UIPanGestureRecognizer>(log, "pan");
    std::vector<CGPoint> translations;
    CGPoint velocity;
    pan->addAction([&](UIGestureRecognizer&) {
        translations.push_back(pan->translationInView(view.get()));
        velocity = pan->velocityInView(view.get());
    });
    touch.pan({100, 300}, {100, 200}, 0.5, 10);
    // Began, at least one change, and ended; fatal because the lines below read the first and last
    // entries.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "pan:began");
    EXPECT_EQ(log.back(), "pan:ended");
    // The whole 100 points count from where the finger came down, including the distance covered
    // before the pan was recognised.
    EXPECT_EQ(translations.back(), CGPointMake(0, -100));
    // Ten moves of 10 points in 0.05 s: 200 points per second upwards.
    EXPECT_NEAR(velocity.y, -200, 1e-6);
    EXPECT_EQ(view->log.back(), "cancelled");
    // Resting before lifting leaves no velocity.
    touch.pan({100, 300}, {100, 200}, 0.5, 10, true);
    EXPECT_EQ(velocity, CGPointZero);
}

TEST_F(Gestures, SingleTapWaitsForTheDoubleTapToFail) {
    std::vector<std::string> log;
    auto single = add<UITapGestureRecognizer>(log, "single");
    auto twice = add<UITapGestureRecognizer>(log, "double");
    twice->numberOfTapsRequired = 2;
    // Without this dependency the single tap would be reported on the first lift, even when a
    // second tap follows.
    single->requireGestureRecognizerToFail(twice);

    touch.tap({50, 150});
    EXPECT_TRUE(log.empty()) << "the single tap is held while a second tap may follow";
    touch.wait(0.4);
    EXPECT_EQ(log, std::vector<std::string>{"single:ended"});

    log.clear();
    touch.tap({50, 150}, 2);
    // The extra wait would bring out a late single tap; only the double one may be reported.
    touch.wait(0.4);
    EXPECT_EQ(log, std::vector<std::string>{"double:ended"});
}

TEST_F(Gestures, ExclusiveRecognisersFailTheOtherUnlessSimultaneous) {
    std::vector<std::string> log;
    auto pan = add<UIPanGestureRecognizer>(log, "pan");
    auto press = add<UILongPressGestureRecognizer>(log, "press");
    // Far more than the 100-point drag, so the press cannot fail by moving and only the pan can
    // keep it from beginning.
    press->allowableMovement = 1000;
    // Falls due inside the 0.5 s drag, while the finger is still down and after the pan has begun.
    press->minimumPressDuration = 0.2;
    touch.pan({100, 300}, {100, 200}, 0.5, 10);
    // The pan began first (10 points within 0.05 s); the long press could not begin beside it.
    EXPECT_EQ(log.front(), "pan:began");
    EXPECT_EQ(std::count(log.begin(), log.end(), "press:began"), 0);

    log.clear();
    auto together = std::make_shared<Simultaneous>();
    // Only the press has a delegate: one yes from either side of the pair is enough. The local
    // pointer keeps the delegate alive through the drag.
    press->delegate = together;
    touch.pan({100, 300}, {100, 200}, 0.5, 10);
    EXPECT_EQ(std::count(log.begin(), log.end(), "pan:began"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "press:began"), 1);
}

TEST_F(Gestures, SwipeAndPinch) {
    std::vector<std::string> log;
    auto swipe = add<UISwipeGestureRecognizer>(log, "swipe");
    swipe->direction = UISwipeGestureRecognizerDirectionLeft;
    touch.swipe({300, 200}, {100, 200});
    EXPECT_EQ(log, std::vector<std::string>{"swipe:ended"});
    touch.swipe({100, 200}, {300, 200}); // the wrong way
    EXPECT_EQ(log.size(), 1u);
    // Taken off so that the swipe has no part in the two-finger gesture that follows.
    view->removeGestureRecognizer(swipe.get());

    log.clear();
    auto pinch = add<UIPinchGestureRecognizer>(log, "pinch");
    double finalScale = 0;
    pinch->addAction([&](UIGestureRecognizer&) { finalScale = pinch->scale(); });
    touch.pinch({187, 250}, 100, 200);
    EXPECT_EQ(log.front(), "pinch:began");
    EXPECT_EQ(log.back(), "pinch:ended");
    // The fingers go from 100 to 200 points apart, a scale of 200 / 100 = 2.
    EXPECT_NEAR(finalScale, 2.0, 1e-9);
}

TEST_F(Gestures, ButtonsKeepTheirTapsUnderATapRecogniserAndExclusiveTouch) {
    std::vector<std::string> log;
    add<UITapGestureRecognizer>(log, "tap");
    auto button = std::make_shared<UIButton>(CGRectMake(10, 10, 100, 40));
    int pressed = 0;
    button->addAction([&](UIControl&) { ++pressed; }, UIControlEventTouchUpInside);
    view->addSubview(button);
    // The button spans y 110 to 150 in the window, since its view starts at y = 100, so this point
    // lies on it. The recogniser on the view around it must stay silent.
    touch.tap({20, 120});
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(log.empty());
    // Dragging far off the button lifts outside it.
    touch.pan({20, 120}, {300, 400});
    EXPECT_EQ(pressed, 1);

    // An exclusive-touch button takes no second finger elsewhere.
    button->setExclusiveTouch(true);
    auto other = std::make_shared<TouchLog>(CGRectMake(200, 10, 100, 40));
    view->addSubview(other);
    auto a = touch.touchDown({20, 120});
    // This point is inside the second view, so only the button's exclusive hold on touches can
    // keep its log empty.
    auto b = touch.touchDown({250, 120});
    touch.touchUp(b);
    touch.touchUp(a);
    EXPECT_TRUE(other->log.empty());
    // The button's own touch still completes as a press, the second after the first tap; the drag
    // off it added none.
    EXPECT_EQ(pressed, 2);
}
