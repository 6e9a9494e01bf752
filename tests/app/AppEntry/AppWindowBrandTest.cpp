// The brand screens in the real executable's window: the categories screen's tabs show their brand rows, and a
// brand row opens the brand's page.
#include "AppWindowDriver.h"

#include <filesystem>

namespace {

using namespace appwindow;
using AppWindow = WindowTest;

// Pixels of rows [fromY, toY) that are not near white.
int inkedPixels(const UIImage& shot, int fromY, int toY) {
    int count = 0;
    for (int y = fromY; y < toY; ++y)
        for (int x = 0; x < int(shot.CGImage()->width()); ++x)
            count += !pixelNear(shot, x, y, 0xFFFFFF, 24);
    return count;
}

void keep(const std::vector<std::string>& shots) {
    if (const char* folder = std::getenv("QUILLORY_SCREENSHOT_DIR"))
        for (const std::string& shot : shots)
            std::filesystem::copy_file(
                shot, std::string(folder) + "/window-" + std::filesystem::path(shot).filename().string(),
                std::filesystem::copy_options::overwrite_existing);
}

// From a first launch to the signed-in member's home tab.
Script& toHome(Script& s) {
    s.firstLaunchToHome().messageTab(1).signInWithCode("13800000000", "1234").pickFirstTrade();
    return s.tap(62, 752, 5);
}

} // namespace

TEST_F(AppWindow, ACategoryTabOfTheCategoriesScreenShowsItsBrandRows) {
    // "类别" of the home menu, then its "瓷砖" tab: the screen keeps its navigation bar ("类别" and back) and the
    // tab's rows show their logos and names.
    Script s = script();
    toHome(s).wait(2).tap(47, 112, 4).shot("categories").tap(110, 112, 4).shot("categories-tab");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.home() + "/steps.txt")});
    ASSERT_EQ(app.wait(150), 0) << app.output();
    auto first = readPNG(s.path("categories")), tab = readPNG(s.path("categories-tab"));
    ASSERT_TRUE(first && tab) << app.output();
    keep({s.path("categories"), s.path("categories-tab")});
    EXPECT_GT(inkedPixels(*first, 55, 80), 300) << "the navigation bar's title";
    EXPECT_FALSE(pixelNear(*tab, 56, 233, 0xFFFFFF, 24)) << "the first row's logo";
    EXPECT_GT(inkedPixels(*tab, 180, 800), 20000) << "the tab's rows";
    EXPECT_GT(differingPixels(*first, *tab, 95, 130), 200) << "the tab bar did not move to the tapped tab";
}
