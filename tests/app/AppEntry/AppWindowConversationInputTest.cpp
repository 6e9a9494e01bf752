// Full-screen input in the real window: a long text shows the bar's full-screen button; a click on it hides the
// navigation bar and lets the bar reach up to the status strip, a second click puts the screen back with the text
// still in the bar.
#include "AppWindowDriver.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace appwindow;
using AppWindowConversationInput = WindowTest;

constexpr std::uint32_t kNavigationBar = 0xEDEDED, kTextBox = 0xFFFFFF;
// Inside the navigation bar's left half, where the text box's white lies while the bar fills the screen.
constexpr double kProbeX = 100, kProbeY = 70;
// Inside the text box once it has grown to three lines over the keyboard.
constexpr double kGrownX = 60, kGrownY = 395;
// The full-screen button, above the face button, with the keyboard up and three lines typed.
constexpr double kFullScreenX = 311, kFullScreenY = 411;

std::uint32_t rgbAt(const UIImage& shot, int x, int y) {
    return shot.CGImage()->pixelRGBA(x, y) >> 8;
}
bool near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 12)
            return false;
    return true;
}

} // namespace

TEST_F(AppWindowConversationInput, TheFullScreenButtonTakesTheNavigationBarsRoomAndGivesItBack) {
    ServiceProcess service(sandbox.path("service-output.txt"));
    ASSERT_TRUE(service.waitUntilListening(60)) << service.readAll();
    Script steps = script();
    steps.firstLaunchSignedInOnMessageTab();
    steps.openServiceChat();
    steps.focusConversationInput().type(
        "明天上午九点到小区门口集合，带好瓷砖切割机和水平仪，下午两点前把客厅和厨房的墙砖贴完");
    // The two pictures compared below are taken at rest: the box's and the bar's colours come while the rows above
    // the box may still move.
    steps.waitColour(kGrownX, kGrownY, kTextBox, 10).waitStill().shot("typed");
    steps.tap(kFullScreenX, kFullScreenY, 0).waitColour(kProbeX, kProbeY, kTextBox, 10).shot("full");
    steps.tap(kFullScreenX, kFullScreenY, 0).waitColour(kProbeX, kProbeY, kNavigationBar, 10).waitStill().shot("back");
    AppProcess app(display->name(), sandbox.home(), {"--script", steps.write(sandbox.path("steps.txt"))},
                   service.serviceEnv());
    ASSERT_EQ(app.wait(240), 0) << app.output();

    EXPECT_EQ(app.output().find("in time: waited for"), std::string::npos) << app.output();
    auto typed = readPNG(steps.path("typed")), full = readPNG(steps.path("full")), back = readPNG(steps.path("back"));
    ASSERT_TRUE(typed && full && back) << app.output();
    if (const char* folder = std::getenv("QUILLORY_SCREENSHOT_DIR"))
        for (const char* name : {"typed", "full", "back"})
            std::filesystem::copy_file(steps.path(name), std::string(folder) + "/window-fullscreen-" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(near(rgbAt(*typed, kProbeX, kProbeY), kNavigationBar));
    EXPECT_TRUE(near(rgbAt(*full, kProbeX, kProbeY), kTextBox)) << "the bar does not reach up to the status strip";
    EXPECT_TRUE(near(rgbAt(*back, kProbeX, kProbeY), kNavigationBar)) << "the navigation bar did not come back";
    // The bar, its text and the rows above it are as they were before full-screen input.
    EXPECT_LT(differingPixels(*typed, *back, 44, 480), 200) << describeDifference(*typed, *back, 44, 480);
    EXPECT_GT(differingPixels(*typed, *full, 44, 380), 20000);
}
