// The banner carousel on the manual clock: pages per address, only http(s) fetched, the timer's advance and wrap,
// a drag holding it, and the re-alignment on appear.
#include "packages/banner/BannerCarouselView.h"

#include "packages/webimage/UIImageView+WebCache.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

TEST(BannerCarousel, PagesAdvanceOnTheClockAndOnlyWebAddressesAreFetched) {
    FixedTextScope text;
    TestClock clock;
    auto window = UIWindow::create();
    TouchDriver touch{window};
    auto banner = BannerCarouselView::create(CGRectMake(0, 0, 375, 315));
    window->addSubview(banner);
    window->makeKeyAndVisible();
    banner->setImageURLStringsGroup(
        {"http://pics/1.png", "file:///etc/passwd", "javascript:alert(1)", "https://pics/4.png"});
    window->layoutIfNeeded();
    ASSERT_EQ(banner->imageViews().size(), 4u);
    EXPECT_EQ(sd_imageURL(banner->imageViews()[0]), "http://pics/1.png");
    EXPECT_EQ(sd_imageURL(banner->imageViews()[1]), "");
    EXPECT_EQ(sd_imageURL(banner->imageViews()[2]), "");
    EXPECT_EQ(sd_imageURL(banner->imageViews()[3]), "https://pics/4.png");
    EXPECT_EQ(banner->imageViews()[0]->contentMode(), UIViewContentMode::scaleAspectFill);
    EXPECT_EQ(banner->imageViews()[2]->frame(), CGRectMake(750, 0, 375, 315));

    EXPECT_EQ(banner->currentIndex(), 0);
    EXPECT_TRUE(banner->isTimerRunning());
    for (long expected : {1L, 2L, 3L, 0L}) {
        touch.wait(3.5);
        EXPECT_EQ(banner->currentIndex(), expected);
    }
    EXPECT_EQ(banner->scrollView()->contentOffset().x, 0) << "after the last page comes the first";

    // A drag holds the timer until the finger lifts.
    const std::size_t finger = touch.touchDown(CGPointMake(300, 150));
    for (double x : {290.0, 270.0, 250.0, 230.0})
        touch.touchMove(finger, CGPointMake(x, 150));
    EXPECT_FALSE(banner->isTimerRunning());
    touch.wait(5);
    EXPECT_EQ(banner->currentIndex(), 0) << "held while dragged";
    touch.touchUp(finger);
    touch.wait(1);
    EXPECT_TRUE(banner->isTimerRunning());
    EXPECT_EQ(banner->currentIndex(), 0) << "a short drag goes back to its page";
    touch.wait(3.5);
    EXPECT_EQ(banner->currentIndex(), 1);

    // Half way between pages (an animation cut short), the appearance puts it on a page.
    banner->scrollView()->setContentOffset(CGPointMake(200, 0));
    banner->adjustWhenControllerViewWillAppear();
    EXPECT_EQ(banner->scrollView()->contentOffset().x, 375);

    // One picture: no timer.
    banner->setImageURLStringsGroup({"http://pics/1.png"});
    EXPECT_FALSE(banner->isTimerRunning());
}
