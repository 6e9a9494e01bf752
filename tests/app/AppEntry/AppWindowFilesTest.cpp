// The walk-through chat's file messages in the app's desktop window (Xvfb): a tap on a file row opens its page,
// whose download button fetches the file from the embedded service. Skipped, with the reason, where Xvfb is not
// installed.
#include "AppWindowDriver.h"

#include "host/VirtualDisplay.h"

#include "support/TestSandbox.h"
#include "uikit/UIImage.h"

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

TEST(AppWindowFiles, ATapOnAFileRowOpensItsPage) {
    if (!VirtualDisplay::isAvailable())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the window tests need a virtual display";
    TestSandbox sandbox;
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string chat = sandbox.home() + "/chat.png", page = sandbox.home() + "/file-page.png";
    const std::string script = sandbox.path("steps.txt");
    std::ofstream(script) << "wait 0.5\n"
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
                             "tap 66 260\nwait 0.5\n"
                             "tap 187 741\nwait 2\n"
                             "tap 187 752\nwait 3\n"
                             // the service chat, then the row of "已过期的报价单.pdf", the second row from the top
                             "tap 187 323\nwait 3\n"
                             "screenshot " +
                                 chat +
                                 "\n"
                                 "tap 150 205\nwait 2\n"
                                 "screenshot " +
                                 page + "\n";
    AppProcess app(display.name(), sandbox.home(), {"--script", script});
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
