// The home tab in the real executable's window: a member signs in with the fixtures' number and code and picks a
// trade, taps "首页", a category tab over the brand list and searches a brand from the top bar's search field, each
// step changing what the window shows.
#include "AppWindowDriver.h"

#include "uikit/drawing/UIScreen.h"

#include <filesystem>

namespace {

using namespace appwindow;
using AppWindow = WindowTest;
} // namespace

TEST_F(AppWindow, TheHomeTabShowsItsCategoriesAndSearchesABrand) {
    Script s = script();
    // The walk-through's sign-in (introduction, consent, the message tab's sign-in page, phone and code, a trade),
    // then the home tab; the tab bar sits under the header (88 + 402); "地板" is its third tab.
    s.firstLaunchToHome().messageTabToSignIn().signInWithCode("13800000000", "1234").pickFirstTrade();
    // Each screen waits for its own picture: the first brand's pink logo, the floor tab's green one, the search
    // screen's keyboard (its field took the focus), then the found brand's logo where the keyboard was.
    s.tap(62, 752).homeTabShown().waitColour(30, 590, 0xD9467F, kScreenLimit).shot("home");
    s.tap(169, 514).waitColour(30, 590, 0x2BAE66, kScreenLimit).shot("home-category");
    s.tap(200, 63).waitColour(187, 700, 0xD1D4D9, kScreenLimit).type("瓷砖").key("return");
    s.waitColour(30, 330, 0xD9467F, kScreenLimit).shot("home-search");
    const std::string home = s.path("home"), category = s.path("home-category"), search = s.path("home-search");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))});
    ASSERT_EQ(app.wait(150), 0) << app.output();
    auto homeShot = readPNG(home), categoryShot = readPNG(category), searchShot = readPNG(search);
    ASSERT_TRUE(homeShot && categoryShot && searchShot) << app.output();
    if (const char* keep = std::getenv("QUILLORY_SCREENSHOT_DIR"))
        for (const std::string& shot : {home, category, search})
            std::filesystem::copy_file(shot,
                                       std::string(keep) + "/window-" + std::filesystem::path(shot).filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(pixelNear(*homeShot, 20, 20, 0xFFD101)) << "the yellow top bar";
    EXPECT_TRUE(pixelNear(*homeShot, 20, 100, 0xFFD101)) << "the menu band under it";
    const int statusBar = int(UIScreen::mainScreen().safeAreaInsets().top);
    EXPECT_GT(differingPixels(*homeShot, *categoryShot, 490, 540), 300) << "the tab bar did not move to the tapped tab";
    EXPECT_TRUE(pixelNear(*searchShot, 20, 70, 0xFFFFFF)) << "the search screen's white bar";
    EXPECT_GT(differingPixels(*categoryShot, *searchShot, statusBar, 812), 5000) << "no search screen";
}
