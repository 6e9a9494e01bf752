// The bar-button factory, the bar's edge spacing and the full-screen back swipe.
#include "foundation/RunLoop.h"
#include "packages/navbar/BarButtonFactory.h"
#include "packages/navbar/FullscreenBackSwipe.h"
#include "packages/navbar/NavBarSpacing.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIScrollView.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

// Takes one navigation controller through three helpers in turn: a factory-made button is laid out
// at the bar's edge and pressed, then pages are pushed and panned to see which touches pop them.
// The number of view controllers tells whether a pan popped. The default edge spacing is shared by
// the process, so it is saved first and restored at the end.
TEST(NavBarPackage, ItemsSpacingAndBackSwipe) {
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    TestClock clock;
    double saved = NavBarSpacing::defaultEdgeSpacing();
    NavBarSpacing::setDefaultEdgeSpacing(4);
    int taps = 0;
    auto title = BarButtonFactory::itemWithTitle("完成", UIFont::systemFontOfSize(15), UIColor::blackColor(),
                                                 UIColor::grayColor(), {}, [&] { ++taps; });
    auto space = BarButtonFactory::fixedSpace(12);
    auto window = UIWindow::create();
    auto root = std::make_shared<UIViewController>();
    root->navigationItem().rightBarButtonItems = {title, space};
    auto nav = UINavigationController::create(root);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    auto button = std::static_pointer_cast<UIButton>(title->customView);
    EXPECT_GE(button->frame().size.height, 44);
    // The first right item sits outermost: its right edge is at 375 - 4 = 371, with the fixed
    // space further in.
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(button->frame()), 375 - 4);
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(taps, 1);

    // A pan from the middle pops only with the full-screen switch on.
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    TouchDriver touch(window);
    // Starts 150 points from the left edge and travels 200, so only the switch differs between
    // this pan and the next.
    touch.pan({150, 400}, {350, 400}, 0.3, 10);
    touch.wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    FullscreenBackSwipe::setEnabled(*nav, true);
    touch.pan({150, 400}, {350, 400}, 0.3, 10);
    touch.wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // From the edge it works without the switch too, also over a page that scrolls.
    FullscreenBackSwipe::setEnabled(*nav, false);
    auto page = std::make_shared<UIViewController>();
    auto scroll = UIScrollView::create(page->view()->bounds());
    scroll->setContentSize({375, 3000});
    page->view()->addSubview(scroll);
    nav->pushViewController(page, false);
    touch.pan({5, 400}, {300, 400}, 0.3, 10);
    touch.wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The pan that popped the page must not have scrolled it as well.
    EXPECT_EQ(scroll->contentOffset(), CGPointZero);
    // Away from the edge the page scrolls.
    nav->pushViewController(page, false);
    touch.pan({150, 600}, {150, 300}, 0.3, 10, true);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 300);
    NavBarSpacing::setDefaultEdgeSpacing(saved);
}
