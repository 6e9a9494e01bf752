// The training-video feed in the real executable's window: a member signs in, opens "新手学院" from the home tab's
// grid, sees the first video playing (its pictures change), swipes up to the next one and double-taps to like it
// (the like button turns red).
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
    steps.messageTab(1);
    steps.signInWithCode("13800000000", "1234");
    steps.pickFirstTrade();
    steps.tap(62, 752, 5);  // "首页"
    steps.tap(112, 213, 6); // the grid's "新手学院"; the feed loads and its guide runs once
    steps.shot("feed-a").wait(1).shot("feed-b");
    steps.drag(187, 600, 187, 150).wait(4).shot("feed-next");
    steps.doubleTap(187, 400).wait(1.5).shot("feed-liked");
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
}
