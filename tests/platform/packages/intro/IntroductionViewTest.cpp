// The introduction swiped through with the touch driver: the indicator follows, the enter button shows on the
// last page only and reports its tap.
#include "packages/intro/IntroductionView.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

TEST(IntroductionView, SwipesToTheLastPageWhereEnterShows) {
    FixedTextScope text;
    TestClock clock;
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    auto intro = IntroductionView::create(window->bounds(), {"guide_a", "guide_b", "guide_c"});
    window->addSubview(intro);
    auto enter = UIButton::buttonWithType(UIButtonType::custom);
    enter->setFrame(CGRectMake(81, 700, 212, 44));
    int entered = 0;
    intro->setEnterButton(enter);
    intro->setDidSelectedEnter([&] { ++entered; });
    window->layoutIfNeeded();
    EXPECT_EQ(intro->numberOfPages(), 3u);
    EXPECT_EQ(intro->pageViews()[2]->frame(), CGRectMake(750, 0, 375, 812));
    EXPECT_EQ(intro->scrollView()->contentSize(), CGSizeMake(1125, 812));
    EXPECT_TRUE(enter->isHidden());

    TouchDriver touch(window);
    touch.swipe({300, 400}, {60, 400});
    touch.wait(1);
    EXPECT_EQ(intro->currentPage(), 1);
    EXPECT_EQ(intro->pageControl()->currentPage(), 1);
    EXPECT_TRUE(enter->isHidden());
    touch.tap({187, 722}); // nothing to press on a middle page
    EXPECT_EQ(entered, 0);

    touch.swipe({300, 400}, {60, 400});
    touch.wait(1);
    EXPECT_EQ(intro->currentPage(), 2);
    EXPECT_FALSE(enter->isHidden());
    touch.swipe({300, 400}, {60, 400}); // no page beyond the last
    touch.wait(1);
    EXPECT_EQ(intro->currentPage(), 2);
    touch.tap({187, 722});
    EXPECT_EQ(entered, 1);

    touch.swipe({60, 400}, {300, 400});
    touch.wait(1);
    EXPECT_EQ(intro->currentPage(), 1);
    EXPECT_TRUE(enter->isHidden());
}

TEST(IntroductionView, NoPagesShowNoEnterButton) {
    auto intro = IntroductionView::create(CGRectMake(0, 0, 375, 812), {});
    intro->setEnterButton(UIButton::buttonWithType(UIButtonType::custom));
    intro->layoutIfNeeded();
    EXPECT_TRUE(intro->enterButton()->isHidden());
}
