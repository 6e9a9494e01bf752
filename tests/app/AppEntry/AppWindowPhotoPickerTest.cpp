// The photo picker in the app's desktop window (Xvfb): in the service chat, "图片" of the plus panel opens the real
// picker on the library the build seeded; two screenshots are picked in the grid (their badges numbered 1 and 2)
// and sent, and the chat holds the two picture messages, in that order.
#include "AppWindowDriver.h"

#include "uikit/drawing/UIImage.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

using namespace appwindow;

struct AppWindowPhotoPicker : WindowTest {};

// Grid points in the window: the second row from the bottom holds the three screenshots and the first cloud photo.
constexpr double kFirstColumn = 47, kSecondColumn = 141, kScreenshotRow = 587;

} // namespace

TEST_F(AppWindowPhotoPicker, TwoPhotosPickedInTheGridAreSentInTheirOrder) {
    Script steps = script();
    steps.firstLaunchSignedInOnMessageTab();
    steps.tap(187, 323, 2);                              // the service chat
    steps.tap(350, 752, 1).tap(56, 616, 3).shot("grid"); // its plus button, 图片: the picker lists the library
    steps.tap(kFirstColumn, kScreenshotRow, 0.6).tap(kSecondColumn, kScreenshotRow, 0.8).shot("picked");
    steps.tap(321, 753, 6).shot("sent"); // 发送
    steps.wait(600);
    AppProcess app(display->name(), sandbox.home(), {"--script", steps.write(sandbox.path("steps.txt"))});
    ASSERT_TRUE(app.waitForOutput("sent.png", 240)) << app.output();
    app.signal(SIGTERM);
    ASSERT_EQ(app.wait(60), 0) << app.output();
    EXPECT_EQ(app.output().find("ERROR: AddressSanitizer"), std::string::npos) << app.output();

    auto grid = readPNG(steps.path("grid")), picked = readPNG(steps.path("picked")), sent = readPNG(steps.path("sent"));
    ASSERT_TRUE(grid && picked && sent) << app.output();
    const char* dir = std::getenv("QUILLORY_SCREENSHOT_DIR");
    const std::filesystem::path shots = dir && *dir ? dir : "/tmp/quillory-screens";
    std::error_code ec;
    std::filesystem::create_directories(shots, ec);
    for (const char* name : {"grid", "picked", "sent"})
        std::filesystem::copy_file(steps.path(name), shots / (std::string("window-picker-") + name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    // The two badges turned from rings into numbered discs.
    EXPECT_GT(differingPixels(*grid, *picked, 500, 680), 300) << "no badge changed";
    EXPECT_GT(differingPixels(*picked, *sent, 0, 812), 20000) << "the picker did not close";

    const auto own = queryRows(sandbox.home() + "/Documents/10001/UserDB",
                               "SELECT msgType, filename LIKE '%.PNG' FROM MessageTable "
                               "WHERE isMyMsg = 1 AND chatId = 90001 AND guid NOT LIKE 'walk-%' ORDER BY msgTime");
    EXPECT_EQ(own, (std::vector<std::string>{"3|1", "3|1"})) << app.output();
}
