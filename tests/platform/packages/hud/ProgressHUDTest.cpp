// The progress HUD: finding a view's HUD, hiding with and without the fade on the clock, one pending delayed
// hide that a later one replaces, the completion run once, and the box's size rules.
#include "packages/hud/ProgressHUD.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "uikit/text/TextEngine.h"

#include <gtest/gtest.h>

namespace {
// Shows HUDs on a plain 300 by 500 view and moves the clock by hand, so fades and delayed hides
// happen at known moments. Whether a HUD is gone is read from its superview, and the size test
// reads the box after a forced layout.
struct HUDPackage : ::testing::Test {
    ScopedTextEngine engine{TextEngine::fixed()};
    TestClock clock;
    std::shared_ptr<UIView> view = UIView::create(CGRectMake(0, 0, 300, 500));
    void wait(double s) {
        // Small steps let the fade and the timers run in between. The 1e-9 absorbs rounding in the
        // sum, so that 0.35 takes seven steps and not an eighth.
        for (double t = 0; t < s - 1e-9; t += 0.05) {
            clock.advance(0.05);
            while (RunLoop::main().runOnce()) {}
        }
    }
};
} // namespace

TEST_F(HUDPackage, FindingHidingAndCompletion) {
    auto a = ProgressHUD::showHUDAddedTo(view, false);
    auto b = ProgressHUD::showHUDAddedTo(view, true);
    EXPECT_EQ(ProgressHUD::HUDForView(*view), b);
    int done = 0;
    b->completionBlock = [&] { ++done; };
    b->hideAnimated(true);
    EXPECT_EQ(ProgressHUD::HUDForView(*view), a) << "a hiding HUD is passed over";
    // During the fade the HUD is still in the view, although the lookup already skips it.
    EXPECT_EQ(b->superview(), view);
    wait(0.35);
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_EQ(done, 1);
    b->hideAnimated(false);
    EXPECT_EQ(done, 1);
    // The first call finds and hides the remaining HUD, and the second finds none and returns
    // false.
    EXPECT_TRUE(ProgressHUD::hideHUDForView(*view, false));
    EXPECT_FALSE(ProgressHUD::hideHUDForView(*view, false));
    EXPECT_TRUE(view->subviews().empty());
}

TEST_F(HUDPackage, ALaterDelayedHideReplacesTheEarlierOne) {
    auto hud = ProgressHUD::showHUDAddedTo(view, false);
    hud->hideAnimated(false, 1);
    hud->hideAnimated(false, 3);
    // By now the one-second hide would have fired if it were still pending.
    wait(2);
    EXPECT_EQ(hud->superview(), view);
    wait(1.1);
    EXPECT_EQ(hud->superview(), nullptr);
}

TEST_F(HUDPackage, BoxSizeFollowsMarginSquareAndMinimum) {
    auto hud = ProgressHUD::showHUDAddedTo(view, false);
    hud->setMode(ProgressHUDMode::customView);
    hud->setCustomView(UIView::create(CGRectMake(0, 0, 40, 20)));
    hud->margin = 10;
    view->layoutIfNeeded();
    // The margin is added on both sides: 40 + 2 * 10 is 60, and 20 + 2 * 10 is 40.
    EXPECT_EQ(hud->bezelView()->frame().size, CGSizeMake(60, 40));
    hud->square = true;
    // The rule was set as a plain field, so the test asks for the new layout itself.
    hud->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(hud->bezelView()->frame().size, CGSizeMake(60, 60));
    hud->minSize = {110, 110};
    hud->setNeedsLayout();
    view->layoutIfNeeded();
    // The minimum wins over the 60-point square, and the box is centred: (300 - 110) / 2 is 95 and
    // (500 - 110) / 2 is 195.
    EXPECT_EQ(hud->bezelView()->frame(), CGRectMake(95, 195, 110, 110));
    EXPECT_EQ(hud->frame(), view->bounds());
}
