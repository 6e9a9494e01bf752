// The photo picker in the app's desktop window (Xvfb): in the service chat, "图片" of the plus panel opens the real
// picker on the library the build seeded; two screenshots are picked in the grid (their badges numbered 1 and 2)
// and sent, and the chat holds the two picture messages, in that order.
#include "AppWindowDriver.h"

#include "uikit/drawing/UIImage.h"

#include <gtest/gtest.h>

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
    // The service chat (its grey bar), its plus button (the panel's dark photo button), 图片: the picker lists the
    // library (its first pictures' colours), at rest after its presentation.
    steps.tap(187, 323).waitColour(250, 66, 0xEDEDED, kScreenLimit);
    steps.tap(350, 752).waitColour(56, 616, 0x555555, kScreenLimit);
    steps.tap(56, 616).waitColour(240, 300, 0xEBE0C2, kScreenLimit).waitStill().shot("grid");
    // Each tap turns the cell's ring into its yellow numbered disc.
    steps.tap(kFirstColumn, kScreenshotRow).waitColour(kFirstColumn + 33, 548, kButton, kScreenLimit);
    steps.tap(kSecondColumn, kScreenshotRow).waitColour(kSecondColumn + 29, 548, kButton, kScreenLimit).shot("picked");
    // 发送: the picker closes over the chat, and both pictures' records are stored one after the other.
    steps.tap(321, 753).waitColour(250, 66, 0xEDEDED, kScreenLimit);
    // The script ends there: both records are in the database.
    steps.waitLog("chat: the picked items are stored for sending (2)", kScreenLimit).shot("sent");
    AppProcess app(display->name(), sandbox.home(), {"--script", steps.write(sandbox.path("steps.txt"))});
    ASSERT_EQ(app.wait(240), 0) << app.output();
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
