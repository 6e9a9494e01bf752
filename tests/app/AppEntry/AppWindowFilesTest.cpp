// The walk-through chat's file messages in the app's desktop window (Xvfb): a tap on a file row opens its page,
// whose download button fetches the file from the embedded service. Skipped, with the reason, where Xvfb is not
// installed.
#include "AppWindowDriver.h"

#include "host/VirtualDisplay.h"

#include "support/TestSandbox.h"
#include "uikit/drawing/UIImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace appwindow;

// How many pixels of a band of rows are near the colour.
int pixelsNear(const UIImage& image, int fromY, int toY, std::uint32_t rgb) {
    const auto& bitmap = *image.CGImage();
    int count = 0;
    for (int y = fromY; y < std::min(toY, bitmap.height()); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const std::uint32_t pixel = bitmap.pixelRGBA(x, y) >> 8;
            bool near = true;
            for (int shift : {0, 8, 16})
                near = near && std::abs(int((pixel >> shift) & 0xff) - int((rgb >> shift) & 0xff)) <= 12;
            count += near;
        }
    return count;
}

} // namespace

struct AppWindowFiles : WindowTest {};

// From the message tab: the service chat (its grey bar, and the oldest row's orange folder icon once the rows are
// in), at rest after its push; then the row of "已过期的报价单.pdf", whose page shows the blue "在线预览".
Script& toFilePage(Script& steps, const std::string& chatShot = "") {
    steps.tap(187, 323).waitColour(250, 66, 0xEDEDED, kScreenLimit).waitColour(75, 130, 0xFF9500, kScreenLimit);
    steps.waitStill();
    if (!chatShot.empty())
        steps.shot(chatShot);
    return steps.tap(150, 205).waitColour(187, 480, 0x25B8EE, kScreenLimit).waitStill();
}

TEST_F(AppWindowFiles, ATapOnAFileRowOpensItsPage) {
    // The walk-through's sign-in to the message tab, the service chat, then the row of "已过期的报价单.pdf", the
    // second row from the top.
    Script steps = script();
    steps.firstLaunchSignedInOnMessageTab();
    toFilePage(steps, "chat").shot("file-page");
    const std::string chat = steps.path("chat"), page = steps.path("file-page");
    const std::string script = steps.write(sandbox.path("steps.txt"));
    AppProcess app(display->name(), sandbox.home(), {"--script", script});
    ASSERT_EQ(app.wait(150), 0) << app.output();
    auto chatShot = readPNG(chat), pageShot = readPNG(page);
    ASSERT_TRUE(chatShot && pageShot) << app.output();
    const char* dir = std::getenv("QUILLORY_SCREENSHOT_DIR");
    const std::filesystem::path shots = dir && *dir ? dir : "/tmp/quillory-screens";
    std::error_code ec;
    std::filesystem::create_directories(shots, ec);
    std::filesystem::copy_file(page, shots / "window-file-page.png", std::filesystem::copy_options::overwrite_existing,
                               ec);
    std::filesystem::copy_file(chat, shots / "window-chat-files.png", std::filesystem::copy_options::overwrite_existing,
                               ec);
    // The page's bar at the bottom (RGB 248) and its download button (RGB 24, 180, 237) are there; the chat had
    // neither.
    EXPECT_GT(pixelsNear(*pageShot, 700, 780, 0x18B4ED), 200) << "the page's download button";
    EXPECT_LT(pixelsNear(*chatShot, 700, 780, 0x18B4ED), 50);
}

TEST_F(AppWindowFiles, AFileTheServerRefusesSaysSoOnItsPage) {
    // "已过期的报价单.pdf" answers 404: its download button, then "在线预览", each bring the HUD's grey card with
    // "文件下载失败" over the page (it was silent before); the bar offers "恢复下载" and the preview button goes.
    Script steps = script();
    steps.firstLaunchSignedInOnMessageTab();
    toFilePage(steps);
    // Each HUD goes by itself (the page's white is back where its card was); after the preview's failure its button
    // is gone too.
    steps.tap(35, 752).waitColour(140, 440, 0x666666, 10).shot("download-refused");
    steps.waitColour(140, 440, 0xFFFFFF, kScreenLimit);
    steps.tap(187, 480).waitColour(140, 440, 0x666666, 10).shot("preview-refused");
    steps.waitColour(140, 440, 0xFFFFFF, kScreenLimit).waitColour(187, 480, 0xFFFFFF, kScreenLimit).shot("after");
    const std::string script = steps.write(sandbox.path("steps.txt"));
    AppProcess app(display->name(), sandbox.home(), {"--script", script});
    ASSERT_EQ(app.wait(150), 0) << app.output();
    auto download = readPNG(steps.path("download-refused")), preview = readPNG(steps.path("preview-refused")),
         after = readPNG(steps.path("after"));
    ASSERT_TRUE(download && preview && after) << app.output();
    EXPECT_TRUE(pixelNear(*download, 140, 440, 0x666666)) << "the HUD after the download button";
    EXPECT_TRUE(pixelNear(*preview, 140, 440, 0x666666)) << "the HUD after the preview button";
    EXPECT_TRUE(pixelNear(*after, 140, 440, 0xFFFFFF)) << "the HUD goes";
    EXPECT_LT(pixelsNear(*after, 460, 500, 0x18B4ED), 50) << "the preview button is hidden after its failure";
}
