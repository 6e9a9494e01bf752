// The home tab in the real executable's window: a member signs in with the fixtures' number and code and picks a
// trade, taps "首页", a category tab over the brand list and searches a brand from the top bar's search field, each
// step changing what the window shows.
#include "AppWindowDriver.h"

#include "uikit/UIScreen.h"

#include <filesystem>

namespace {

using namespace appwindow;
using AppWindow = WindowTest;

// The colour of a window pixel (points at scale 1) is within 12 of `rgb` in every channel.
bool near(const UIImage& shot, int x, int y, std::uint32_t rgb) {
    const std::uint32_t pixel = shot.CGImage()->pixelRGBA(x, y) >> 8;
    for (int shift : {0, 8, 16}) {
        const int a = int((pixel >> shift) & 0xff), b = int((rgb >> shift) & 0xff);
        if (std::abs(a - b) > 12)
            return false;
    }
    return true;
}

} // namespace

TEST_F(AppWindow, TheHomeTabShowsItsCategoriesAndSearchesABrand) {
    const std::string home = sandbox.home() + "/home.png", category = sandbox.home() + "/home-category.png",
                      search = sandbox.home() + "/home-search.png";
    // The walk-through's sign-in (introduction, consent, the message tab's sign-in page, phone and code, a trade), then the
    // home tab; the tab bar sits under the header (88 + 402); "地板" is its third tab.
    const std::string script = writeScript("wait 0.5\n"
                                           "drag 300 400 40 400\nwait 0.5\n"
                                           "drag 300 400 40 400\nwait 0.5\n"
                                           "drag 300 400 40 400\nwait 0.5\n"
                                           "tap 187 726\nwait 0.3\n"
                                           "tap 257 530\nwait 0.3\n"
                                           "tap 187 752\nwait 1\n"
                                           "tap 100 277\ntype 13800000000\nwait 0.3\n"
                                           "tap 302 276\nwait 1\ntype 1234\nwait 0.5\n"
                                           "tap 37 430\nwait 0.3\n"
                                           "tap 187 482\nwait 3\n"
                                           // a trade on the role page and its confirmation
                                           "tap 66 260\nwait 0.5\n"
                                           "tap 187 741\nwait 2\n"
                                           "tap 62 752\nwait 5\n"
                                           "screenshot " +
                                           home +
                                           "\n"
                                           "tap 169 514\nwait 5\n"
                                           "screenshot " +
                                           category +
                                           "\n"
                                           "tap 200 63\nwait 1\n"
                                           "type 瓷砖\nkey return\nwait 4\n"
                                           "screenshot " +
                                           search + "\n");
    AppProcess app(display->name(), sandbox.home(), {"--script", script});
    ASSERT_EQ(app.wait(150), 0) << app.output();
    auto homeShot = readPNG(home), categoryShot = readPNG(category), searchShot = readPNG(search);
    ASSERT_TRUE(homeShot && categoryShot && searchShot) << app.output();
    if (const char* keep = std::getenv("QUILLORY_SCREENSHOT_DIR"))
        for (const std::string& shot : {home, category, search})
            std::filesystem::copy_file(shot,
                                       std::string(keep) + "/window-" + std::filesystem::path(shot).filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(near(*homeShot, 20, 20, 0xFFD101)) << "the yellow top bar";
    EXPECT_TRUE(near(*homeShot, 20, 100, 0xFFD101)) << "the menu band under it";
    const int statusBar = int(UIScreen::mainScreen().safeAreaInsets().top);
    EXPECT_GT(differingPixels(*homeShot, *categoryShot, 490, 540), 300) << "the tab bar did not move to the tapped tab";
    EXPECT_TRUE(near(*searchShot, 20, 70, 0xFFFFFF)) << "the search screen's white bar";
    EXPECT_GT(differingPixels(*categoryShot, *searchShot, statusBar, 812), 5000) << "no search screen";
}
