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

// Colours of the brand screens: the first brand's pink logo, the brand page's green carousel photo, the first
// store's orange logo.
constexpr std::uint32_t kFirstBrandLogo = 0xD9467F, kCarousel = 0x81CAB4, kFirstStoreLogo = 0xE0833D;

// From a first launch to the signed-in member's home tab, its brand rows loaded.
Script& toHome(Script& s) {
    s.firstLaunchToHome().messageTabToSignIn().signInWithCode("13800000000", "1234").pickFirstTrade();
    return s.tap(62, 752).homeTabShown().waitColour(30, 590, kFirstBrandLogo, kScreenLimit);
}

} // namespace

TEST_F(AppWindow, ACategoryTabOfTheCategoriesScreenShowsItsBrandRows) {
    // "类别" of the home menu, then its "瓷砖" tab: the screen keeps its navigation bar ("类别" and back) and the
    // tab's rows show their logos and names.
    Script s = script();
    // The categories screen: the first tab underlined, its first row's logo; then the underline under "瓷砖".
    toHome(s)
        .tap(47, 112)
        .waitColour(41, 124, kYellowBar, kScreenLimit)
        .waitColour(30, 210, kFirstBrandLogo, kScreenLimit);
    s.shot("categories").tap(110, 112).waitColour(111, 124, kYellowBar, kScreenLimit);
    s.waitColour(41, 124, 0xFFFFFF, kScreenLimit).shot("categories-tab");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.home() + "/steps.txt")});
    ASSERT_EQ(app.wait(240), 0) << app.output();
    auto first = readPNG(s.path("categories")), tab = readPNG(s.path("categories-tab"));
    ASSERT_TRUE(first && tab) << app.output();
    keep({s.path("categories"), s.path("categories-tab")});
    EXPECT_GT(inkedPixels(*first, 55, 80), 300) << "the navigation bar's title";
    EXPECT_FALSE(pixelNear(*tab, 56, 233, 0xFFFFFF, 24)) << "the first row's logo";
    EXPECT_GT(inkedPixels(*tab, 180, 800), 20000) << "the tab's rows";
    EXPECT_GT(differingPixels(*first, *tab, 95, 130), 200) << "the tab bar did not move to the tapped tab";
}

TEST_F(AppWindow, ABrandRowOpensItsPageWhoseFavouriteTheFavouritesShow) {
    // The home tab's first brand row opens the brand's page; dragged up, its tabs pin under its white bar; "产品图"
    // shows other pictures; the bar's star favours the brand; back on the home tab, "品牌收藏" of the grid lists it
    // first (its logo as on the home row).
    Script s = script();
    // The brand page: its carousel photo and its yellow "一键推荐" button.
    toHome(s).shot("home").tap(187, 600).waitColour(100, 200, kCarousel, kScreenLimit);
    s.waitColour(300, 535, kButton, kScreenLimit).shot("detail");
    // Each fling decelerates for a moment, and a tap meanwhile would only stop it: nothing on the page shows its
    // end by one colour, so each waits for the screen at rest.
    for (int i = 0; i < 3; ++i)
        s.drag(187, 700, 187, 150).waitStill();
    // The bar turned white; "产品图" shows its blue photo where the cases were; the star turns yellow.
    s.waitColour(187, 30, 0xFFFFFF, kScreenLimit).shot("detail-pinned");
    s.tap(108, 112).waitColour(300, 535, 0x5B8FD9, kScreenLimit).shot("detail-products");
    s.tap(274, 66).waitColour(274, 66, kYellowBar, kScreenLimit).shot("detail-favoured");
    // Back on the home tab, "品牌收藏": the favourite's pink logo.
    s.tap(26, 66).homeTabShown().tap(187, 205).waitColour(56, 231, 0xDC558A, kScreenLimit).shot("favourites");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.home() + "/steps.txt")});
    ASSERT_EQ(app.wait(240), 0) << app.output();
    std::vector<UIImagePtr> shots;
    for (const char* name : {"home", "detail", "detail-pinned", "detail-products", "detail-favoured", "favourites"})
        shots.push_back(readPNG(s.path(name)));
    for (const auto& shot : shots)
        ASSERT_TRUE(shot) << app.output();
    keep({s.path("detail"), s.path("detail-pinned"), s.path("detail-products"), s.path("favourites")});
    const UIImage &home = *shots[0], &detail = *shots[1], &pinned = *shots[2], &products = *shots[3],
                  &favoured = *shots[4], &favourites = *shots[5];
    EXPECT_GT(differingPixels(home, detail, 0, 812), 100000) << "no brand page";
    EXPECT_FALSE(pixelNear(detail, 187, 200, 0xFFFFFF, 24)) << "the carousel's photo under a clear bar";
    EXPECT_TRUE(pixelNear(pinned, 187, 30, 0xFFFFFF, 8)) << "the bar turned white";
    EXPECT_GT(inkedPixels(pinned, 95, 130), 300) << "the tabs pinned under the bar";
    EXPECT_GT(differingPixels(pinned, products, 140, 800), 5000) << "the product photos";
    EXPECT_GT(differingPixels(products, favoured, 44, 88), 50) << "the star changed";
    EXPECT_GT(inkedPixels(favourites, 140, 180), 200) << "the favourites' total";
    EXPECT_FALSE(pixelNear(favourites, 56, 231, 0xFFFFFF, 24)) << "a favourite row";
}

// The seller store list from the brand page (whose own bar replaces the navigation bar): the navigation bar with
// its title and back button is over the list, the header below it, and the back button returns to the brand page.
TEST_F(AppWindow, TheSellerStoreListHasItsBarAndItsBackButtonReturnsToTheBrandPage) {
    Script s = script();
    toHome(s);
    // The brand page (its carousel photo and its first store's logo), the store list (its white bar and the first
    // store's logo at the top), and the brand page again.
    s.tap(187, 620).waitColour(100, 200, kCarousel, kScreenLimit).waitColour(300, 535, kButton, kScreenLimit);
    s.shot("brand")
        .tap(187, 400)
        .waitColour(100, 66, 0xFFFFFF, kScreenLimit)
        .waitColour(100, 30, 0xFFFFFF, kScreenLimit);
    s.waitColour(40, 230, kFirstStoreLogo, kScreenLimit).shot("stores");
    s.tap(18, 66).waitColour(100, 200, kCarousel, kScreenLimit).waitColour(300, 535, kButton, kScreenLimit);
    s.shot("back");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))});
    ASSERT_EQ(app.wait(200), 0) << app.output();
    auto brand = readPNG(s.path("brand")), stores = readPNG(s.path("stores")), back = readPNG(s.path("back"));
    ASSERT_TRUE(brand && stores && back) << app.output();
    keep({s.path("stores")});
    EXPECT_TRUE(pixelNear(*stores, 100, 30, 0xFFFFFF) && pixelNear(*stores, 100, 66, 0xFFFFFF))
        << "a white bar under the status bar";
    EXPECT_GT(inkedPixels(*stores, 50, 82), 100) << "the title and the back arrow";
    EXPECT_GT(inkedPixels(*stores, 100, 130), 500) << "the seller's name below the bar";
    EXPECT_LT(differingPixels(*brand, *back, 44, 812), 3000) << "back on the brand page";
}
