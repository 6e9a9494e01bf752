// The training-video feed in the real executable's window: a member signs in, opens "新手学院" from the home tab's
// grid, sees the first video playing (its pictures change, its progress bar grows), swipes up to the next one and
// double-taps to like it (the like button turns red and its count changes). And when the feed's first page fails
// (the fake service's switch), the error page shows, and its "重试" brings the first video.
#include "AppWindowDriver.h"

#include <filesystem>

namespace {

using namespace appwindow;
using AppWindow = WindowTest;

// The pixel (points at scale 1) is reddish: the filled heart.
bool reddish(const UIImage& shot, int x, int y) {
    const std::uint32_t pixel = shot.CGImage()->pixelRGBA(x, y) >> 8;
    const int r = int((pixel >> 16) & 0xff), g = int((pixel >> 8) & 0xff), b = int(pixel & 0xff);
    return r > 180 && g < 120 && b < 120;
}

} // namespace

TEST_F(AppWindow, TheFeedOpensFromTheHomeGridPlaysSwipesAndLikes) {
    auto steps = script();
    steps.firstLaunchToHome();
    steps.messageTabToSignIn();
    steps.signInWithCode("13800000000", "1234");
    steps.pickFirstTrade();
    steps.tap(62, 752).homeTabShown();
    steps.tap(112, 213); // the grid's "新手学院"
    // The feed's dark foot under the video is up, and the first video plays: its progress bar passes a quarter.
    steps.waitColour(40, 790, 0x161824, 30).shot("feed-a").waitColour(100, 776, 0x8B6124, 30).shot("feed-b");
    // Swiped up: the next video's page, whose count reads 9999 (the first has none), shows; its video starts once
    // the page came to rest (a tap while the feed still scrolls only stops it), and its progress bar begins.
    steps.drag(187, 600, 187, 150).waitColour(334, 755, 0xFAFAFA, 20).shot("feed-next");
    steps.waitColour(10, 776, 0x8B6124, 30);
    // A double tap likes it: the heart fills red and the count becomes 1.0万.
    steps.doubleTap(187, 400).waitColour(342, 728, 0xFF4343, 10).shot("feed-liked");
    AppProcess app(display->name(), sandbox.home(), {"--script", steps.write(sandbox.path("steps.txt"))});
    ASSERT_EQ(app.wait(180), 0) << app.output();
    auto a = readPNG(steps.path("feed-a")), b = readPNG(steps.path("feed-b")), next = readPNG(steps.path("feed-next")),
         liked = readPNG(steps.path("feed-liked"));
    ASSERT_TRUE(a && b && next && liked) << app.output();
    if (const char* keep = std::getenv("QUILLORY_SCREENSHOT_DIR"))
        for (const char* name : {"feed-a", "feed-b", "feed-next", "feed-liked"})
            std::filesystem::copy_file(steps.path(name), std::string(keep) + "/window-" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    EXPECT_GT(differingPixels(*a, *b, 100, 700), 2000) << "the video's pictures do not move";
    EXPECT_GT(differingPixels(*b, *next, 100, 700), 5000) << "the swipe did not bring the next video";
    EXPECT_FALSE(reddish(*next, 342, 728)) << "the next video starts unliked";
    EXPECT_TRUE(reddish(*liked, 342, 728)) << "the double tap did not like it";
    EXPECT_GT(differingPixels(*next, *liked, 745, 765), 20) << "the count did not change";
}

TEST_F(AppWindow, TheFeedsFailedFirstPageRetriesToTheFirstVideo) {
    auto steps = script();
    steps.firstLaunchToHome();
    steps.messageTabToSignIn();
    steps.signInWithCode("13800000000", "1234");
    steps.pickFirstTrade();
    steps.tap(62, 752).homeTabShown();
    steps.tap(112, 213); // the grid's "新手学院"
    // The first list request fails: the error page's light disc ("网络错误" under it, "重试" below) is up.
    steps.waitColour(130, 301, 0xF5F5F5, 30).shot("feed-failed");
    // "重试" asks again, and the first video plays: its progress bar passes a quarter.
    steps.tap(187, 487).waitColour(100, 776, 0x8B6124, 30).shot("feed-retried");
    AppProcess app(display->name(), sandbox.home(), {"--script", steps.write(sandbox.path("steps.txt"))},
                   {{"QUILLORY_FAKE_FEED_FAILURES", "1"}});
    ASSERT_EQ(app.wait(180), 0) << app.output();
    auto failed = readPNG(steps.path("feed-failed")), retried = readPNG(steps.path("feed-retried"));
    ASSERT_TRUE(failed && retried) << app.output();
    if (const char* keep = std::getenv("QUILLORY_SCREENSHOT_DIR"))
        for (const char* name : {"feed-failed", "feed-retried"})
            std::filesystem::copy_file(steps.path(name), std::string(keep) + "/window-" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(pixelNear(*failed, 40, 600, 0x161824)) << "the error page's dark ground";
    EXPECT_FALSE(pixelNear(*retried, 130, 301, 0xF5F5F5)) << "the error page is still up";
    EXPECT_GT(differingPixels(*failed, *retried, 100, 700), 20000) << "no video took the error page's place";
}
