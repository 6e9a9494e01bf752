// The introduction swiped through with the touch driver: the indicator follows, the enter button shows on the
// last page only and reports its tap. Its page pictures leave with it.
#include "packages/intro/IntroductionView.h"
#include "foundation/NSBundle.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

// Checks an introduction view three ways: by swipes in a window, with an empty page list, and with
// picture files written for the test. The first test waits on the test clock after each swipe,
// then compares the view's page, the indicator and the enter button. The picture test points the
// resource folder at a sandbox through an environment variable and reloads the main bundle, both
// shared by the whole process, so it puts them back at its end.
TEST(IntroductionView, SwipesToTheLastPageWhereEnterShows) {
    FixedTextScope text;
    TestClock clock;
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    auto intro = IntroductionView::create(window->bounds(), {"guide_a", "guide_b", "guide_c"});
    window->addSubview(intro);
    auto enter = UIButton::buttonWithType(UIButtonType::custom);
    // The centre of this frame is (81 + 106, 700 + 22) = (187, 722), the point tapped below.
    enter->setFrame(CGRectMake(81, 700, 212, 44));
    int entered = 0;
    intro->setEnterButton(enter);
    intro->setDidSelectedEnter([&] { ++entered; });
    window->layoutIfNeeded();
    EXPECT_EQ(intro->numberOfPages(), 3u);
    // Pages lie side by side, one window width each: page 2 starts at 2 * 375 = 750 and three
    // pages fill 3 * 375 = 1125.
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

    // Swiping back must hide the button again; having once reached the last page is not enough.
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

namespace {

// Draws at scale 1, so the size given is the file's size in pixels and only the suffix in the name
// tells its scale.
void writePicture(const std::string& path, CGSize size) {
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
    UIGraphicsGetCurrentContext()->setFillColor(UIColor::redColor());
    UIGraphicsGetCurrentContext()->fillRect(CGRectMake(0, 0, size.width, size.height));
    // The picture has to be taken while the context is still open; ending it discards the drawing.
    auto bytes = UIImagePNGRepresentation(UIGraphicsGetImageFromCurrentImageContext());
    UIGraphicsEndImageContext();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace

// A page is a screenful of pixels shown once: the named-image cache must not keep it after the view has gone.
TEST(IntroductionView, PagePicturesAreFreedWithTheViewAtTheScreensScale) {
    TestSandbox sandbox;
    ScopedScreen screen{ScreenProfile::phone(375, false)}; // 2x
    const std::string dir = sandbox.path("bundle");
    std::filesystem::create_directories(dir + "/images");
    // Copied into a string because the pointer from getenv may not survive the setenv below.
    const char* saved = std::getenv("QUILLORY_RESOURCES");
    const std::string previous = saved ? saved : "";
    setenv("QUILLORY_RESOURCES", dir.c_str(), 1);
    NSBundle::mainBundle().reload();
    // Both files describe a picture of 3 x 2 points (9/3 x 6/3 and 6/2 x 4/2), so the scale shows
    // which one was read.
    writePicture(dir + "/images/page@3x.png", {9, 6});
    writePicture(dir + "/images/page@2x.png", {6, 4});
    writePicture(dir + "/images/only@3x.png", {3, 3});

    // Weak, so they can outlive the block without keeping the pictures; the strong copies in it
    // end with the view.
    std::weak_ptr<const UIImage> page, only;
    {
        auto intro = IntroductionView::create(CGRectMake(0, 0, 375, 812), {"page", "only", "missing"});
        ASSERT_EQ(intro->numberOfPages(), 3u);
        auto first = intro->pageViews()[0]->image();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->scale(), 2);
        EXPECT_EQ(first->size(), CGSizeMake(3, 2));
        auto second = intro->pageViews()[1]->image();
        ASSERT_TRUE(second);
        EXPECT_EQ(second->scale(), 3) << "another scale when the screen's is missing";
        EXPECT_FALSE(intro->pageViews()[2]->image()) << "not read before its page comes near";
        intro->layoutIfNeeded();
        // With page 1 on show its neighbour, page 2, is filled in, and a name without a file gives
        // a placeholder, not null.
        intro->scrollView()->setContentOffset({375, 0});
        ASSERT_TRUE(intro->pageViews()[2]->image());
        EXPECT_TRUE(intro->pageViews()[2]->image()->isPlaceholder());
        page = first;
        only = second;
    }
    EXPECT_TRUE(page.expired());
    EXPECT_TRUE(only.expired());

    if (previous.empty())
        unsetenv("QUILLORY_RESOURCES");
    else
        setenv("QUILLORY_RESOURCES", previous.c_str(), 1);
    NSBundle::mainBundle().reload();
}
