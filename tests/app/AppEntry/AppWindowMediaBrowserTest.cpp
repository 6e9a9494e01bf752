// The media browser in the app's desktop window (Xvfb): the walk-through chat's site photo opens full screen with
// the zoom from its row, a double tap zooms in and a second one back, a swipe turns to the next item, and a single
// tap closes the browser again. Skipped, with the reason, where Xvfb is not installed.
#include "AppWindowDriver.h"

#include "host/VirtualDisplay.h"
#include "support/TestSandbox.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace appwindow;

using AppWindowMediaBrowser = WindowTest;

// The site photo's colours.
constexpr std::uint32_t kRoof = 0xB8402F, kSky = 0x9FCCF3, kGround = 0x8C785D;

// How many pixels of a band of rows are near the colour.
int pixelsNear(const UIImage& image, int fromY, int toY, std::uint32_t rgb, int tolerance = 24) {
    const auto& bitmap = *image.CGImage();
    int count = 0;
    for (int y = fromY; y < std::min(toY, bitmap.height()); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const std::uint32_t pixel = bitmap.pixelRGBA(x, y) >> 8;
            bool near = true;
            for (int shift : {0, 8, 16})
                near = near && std::abs(int((pixel >> shift) & 0xff) - int((rgb >> shift) & 0xff)) <= tolerance;
            count += near;
        }
    return count;
}

TEST_F(AppWindowMediaBrowser, APictureRowOpensTheBrowserWhichZoomsSwipesAndCloses) {
    Script steps = script();
    // The walk-through to the message tab, then the service chat (its grey bar where the tab's was yellow).
    steps.firstLaunchToHome();
    steps.messageTabToSignIn();
    steps.signInWithCode("13800000000", "1234");
    steps.pickFirstTrade();
    steps.messageTab();
    steps.tap(187, 323).waitColour(250, 66, 0xEDEDED, kScreenLimit);
    // The chat opens at its newest rows; the media messages are the oldest, at the top. Each fling decelerates a
    // moment, which no one colour on the page marks: each waits for the screen at rest, the last one (its bounce at
    // the top) once the site photo's roof shows where the row comes to rest.
    for (int i = 0; i < 8; ++i)
        steps.drag(187, 150, 187, 750).waitStill();
    steps.waitColour(155, 210, kRoof, kScreenLimit).waitStill().shot("chat-top");
    // The site photo's row: the black browser with the whole photo, its sky at the left.
    steps.tap(155, 255).waitColour(187, 100, 0x000000, kScreenLimit).waitColour(100, 300, kSky, kScreenLimit);
    // The opening's zoom from the row runs a moment longer, and a double tap meanwhile is lost; no one colour marks
    // its end, so the screen at rest does.
    steps.waitStill().shot("browser");
    // Zoomed, the roof fills the top and the ground the foot; zoomed back, both are black again. The zoom is at rest
    // before the next double tap.
    steps.doubleTap(187, 400).waitColour(187, 150, kRoof, kScreenLimit).waitColour(20, 780, kGround, kScreenLimit);
    steps.waitStill().shot("zoomed");
    steps.doubleTap(187, 400).waitColour(187, 150, 0x000000, kScreenLimit).waitColour(20, 780, 0x000000, kScreenLimit);
    steps.shot("unzoomed");
    // On to the floor plan (white with blue lines), then a tap closes the browser over the chat as it was.
    steps.drag(330, 400, 40, 400).waitColour(60, 200, 0xFFFFFF, kScreenLimit).shot("swiped");
    steps.tap(187, 300).waitColour(250, 66, 0xEDEDED, kScreenLimit).waitColour(155, 210, kRoof, kScreenLimit);
    steps.shot("closed");
    AppProcess app(display->name(), sandbox.home(), {"--script", steps.write(sandbox.path("steps.txt"))});
    ASSERT_EQ(app.wait(240), 0) << app.output();
    EXPECT_EQ(app.output().find("ERROR: AddressSanitizer"), std::string::npos) << app.output();
    auto chat = readPNG(steps.path("chat-top")), browser = readPNG(steps.path("browser")),
         zoomed = readPNG(steps.path("zoomed")), unzoomed = readPNG(steps.path("unzoomed")),
         swiped = readPNG(steps.path("swiped")), closed = readPNG(steps.path("closed"));
    ASSERT_TRUE(chat && browser && zoomed && unzoomed && swiped && closed) << app.output();
    const char* dir = std::getenv("QUILLORY_SCREENSHOT_DIR");
    const std::filesystem::path shots = dir && *dir ? dir : "/tmp/quillory-screens";
    std::error_code ec;
    std::filesystem::create_directories(shots, ec);
    for (const char* name : {"chat-top", "browser", "zoomed", "swiped"})
        std::filesystem::copy_file(steps.path(name), shots / (std::string("window-media-") + name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, ec);

    const int top = int(UIScreen::mainScreen().safeAreaInsets().top);
    // Full screen and black around the picture, with the photo's sky and roof in it.
    EXPECT_GT(pixelsNear(*browser, 0, 150, 0x000000, 8), 375 * 100) << "the browser's black page";
    EXPECT_GT(pixelsNear(*browser, 150, 700, 0x9ECCF2), 2000) << "the photo's sky";
    EXPECT_GT(differingPixels(*browser, *zoomed, top, 700), 20000) << "the double tap did not zoom";
    EXPECT_GT(differingPixels(*zoomed, *unzoomed, top, 700), 20000) << "the second double tap did not zoom back";
    EXPECT_GT(pixelsNear(*swiped, 150, 700, 0xFFFFFF, 8), 20000) << "the swipe did not reach the floor plan";
    EXPECT_LT(pixelsNear(*closed, 0, 150, 0x000000, 8), 2000) << "the tap did not close the browser";
    EXPECT_LT(differingPixels(*chat, *closed, top + 10, 700), 3000) << "the chat is not back as it was";
}

} // namespace
