// The conversation input's edit menu in the real window: a long press on the text box shows the dark strip with
// "换行" and "全屏输入" above it; "换行" puts a second line into the box, and "全屏输入" lets the bar take the navigation
// bar's room.
#include "AppWindowDriver.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace appwindow;
using AppWindowEditMenu = WindowTest;

constexpr std::uint32_t kNavigationBar = 0xEDEDED, kTextBox = 0xFFFFFF, kMenuStrip = 0x2B2B2B;
// The text box while the keyboard is down, where a person presses and holds.
constexpr double kBoxX = 167, kBoxY = 751;
// The text box's line once the keyboard is up, and a dark stroke of its first typed character there.
constexpr double kTypingY = 450, kTextX = 64;
constexpr std::uint32_t kText = 0x101010;
// Over the keyboard, with one line in the box: the strip's left end (no title there), and its two items.
constexpr double kStripX = 105, kStripY = 412;
constexpr double kLineFeedX = 127, kFullScreenX = 193, kItemY = 412;
// The box's white once a second line has made it taller.
constexpr double kGrownX = 60, kGrownY = 420;
// Inside the navigation bar's left half, where the text box's white lies while the bar fills the screen.
constexpr double kProbeX = 100, kProbeY = 70;

} // namespace

TEST_F(AppWindowEditMenu, ALongPressOnTheInputOffersLineFeedAndFullScreenInput) {
    ServiceProcess service(sandbox.path("service-output.txt"));
    ASSERT_TRUE(service.waitUntilListening(60)) << service.readAll();
    Script steps = script();
    steps.firstLaunchSignedInOnMessageTab();
    steps.openServiceChat();
    steps.tap(kBoxX, kBoxY).waitColour(187, 700, kKeyboard, kScreenLimit).type("明天上午九点");
    steps.waitColour(kTextX, kTypingY, kText, 10).shot("typed");
    steps.longpress(kBoxX, kTypingY, 1).waitColour(kStripX, kStripY, kMenuStrip, 10).shot("menu");
    // The rest of the sentence would fit the first line: the box grows only for the line feed before it.
    steps.tap(kLineFeedX, kItemY).type("到小区门口").waitColour(kGrownX, kGrownY, kTextBox, 10).shot("fed");
    steps.longpress(kBoxX, kTypingY, 1).waitColour(kStripX, kStripY, kMenuStrip, 10);
    steps.tap(kFullScreenX, kItemY, 0).waitColour(kProbeX, kProbeY, kTextBox, 10).shot("full");
    AppProcess app(display->name(), sandbox.home(), {"--script", steps.write(sandbox.path("steps.txt"))},
                   service.serviceEnv());
    const int exitCode = app.wait(240);
    if (const char* folder = std::getenv("QUILLORY_SCREENSHOT_DIR"))
        for (const char* name : {"typed", "menu", "fed", "full"})
            if (std::filesystem::exists(steps.path(name)))
                std::filesystem::copy_file(steps.path(name), std::string(folder) + "/window-editmenu-" + name + ".png",
                                           std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(exitCode, 0) << app.output();

    EXPECT_EQ(app.output().find("in time: waited for"), std::string::npos) << app.output();
    auto menu = readPNG(steps.path("menu")), fed = readPNG(steps.path("fed")), full = readPNG(steps.path("full"));
    ASSERT_TRUE(menu && fed && full) << app.output();
    EXPECT_TRUE(pixelNear(*menu, kStripX, kStripY, kMenuStrip)) << "no menu over the text box";
    EXPECT_TRUE(pixelNear(*menu, kProbeX, kProbeY, kNavigationBar));
    EXPECT_FALSE(pixelNear(*fed, kStripX, kStripY, kMenuStrip)) << "the menu stayed after its item was chosen";
    EXPECT_TRUE(pixelNear(*fed, kGrownX, kGrownY, kTextBox)) << "换行 did not give the box a second line";
    EXPECT_TRUE(pixelNear(*full, kProbeX, kProbeY, kTextBox)) << "全屏输入 did not let the bar fill the screen";
}
