// A video in the photo picker's preview pager, in the app's desktop window (Xvfb): in the service chat, "图片" opens
// the picker, the album list switches it to "视频", the ten-second video is picked and previewed, and its play
// button starts it: the page's picture moves from one screenshot to the next, the button and the bars make way for
// it, and the screen stays black where the navigation bar was.
#include "AppWindowDriver.h"

#include "uikit/drawing/UIImage.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

using namespace appwindow;

struct AppWindowPhotoPickerVideo : WindowTest {};

// The album list's second row ("视频"), the grid's second cell (the ten-second video), the bar's "预览", the page's
// middle (its play button covers the video's picture) and the band of the screen the picture fills.
constexpr double kVideosRowY = 208, kSecondCellX = 141, kFirstRowY = 136, kPreviewX = 40, kBarY = 753;
constexpr int kPictureTop = 300, kPictureBottom = 510;

// Nearly white pixels in the 40-point square around the page's middle: the play button's ring and triangle.
int whiteAroundTheMiddle(const UIImage& shot) {
    int count = 0;
    for (int y = 386; y < 426; ++y)
        for (int x = 167; x < 207; ++x)
            count += pixelNear(shot, x, y, 0xFFFFFF, 30);
    return count;
}

} // namespace

TEST_F(AppWindowPhotoPickerVideo, APickedVideoPlaysInThePreviewPager) {
    Script steps = script();
    steps.firstLaunchSignedInOnMessageTab();
    steps.tap(187, 323, 2);                 // the service chat
    steps.tap(350, 752, 1).tap(56, 616, 3); // its plus button, 图片
    steps.tap(350, 66, 1).shot("albums");   // the album button
    steps.tap(187, kVideosRowY, 1.5).shot("videos");
    steps.tap(kSecondCellX, kFirstRowY, 0.6).tap(kPreviewX, kBarY, 2).shot("paused");
    steps.tap(187, 406, 1).shot("playing-a").wait(0.8).shot("playing-b");
    steps.wait(600);
    AppProcess app(display->name(), sandbox.home(), {"--script", steps.write(sandbox.path("steps.txt"))});
    ASSERT_TRUE(app.waitForOutput("playing-b.png", 240)) << app.output();
    app.signal(SIGTERM);
    ASSERT_EQ(app.wait(60), 0) << app.output();
    EXPECT_EQ(app.output().find("ERROR: AddressSanitizer"), std::string::npos) << app.output();

    auto videos = readPNG(steps.path("videos")), paused = readPNG(steps.path("paused"));
    auto a = readPNG(steps.path("playing-a")), b = readPNG(steps.path("playing-b"));
    ASSERT_TRUE(videos && paused && a && b) << app.output();
    const char* dir = std::getenv("QUILLORY_SCREENSHOT_DIR");
    const std::filesystem::path shots = dir && *dir ? dir : "/tmp/quillory-screens";
    std::error_code ec;
    std::filesystem::create_directories(shots, ec);
    for (const char* name : {"albums", "videos", "paused", "playing-a", "playing-b"})
        std::filesystem::copy_file(steps.path(name), shots / (std::string("window-picker-video-") + name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    EXPECT_GT(differingPixels(*videos, *paused, 0, 812), 20000) << "the pager did not open";
    EXPECT_GT(differingPixels(*a, *b, kPictureTop, kPictureBottom), 2000) << "the video's picture stood still";
    EXPECT_GT(differingPixels(*paused, *a, 728, 812), 2000) << "the bottom bar stayed over the playing video";
    EXPECT_GT(whiteAroundTheMiddle(*paused), 60) << "the play button over the paused video";
    EXPECT_LT(whiteAroundTheMiddle(*b), 10) << "a playing video shows no button";
    EXPECT_TRUE(pixelNear(*b, 250, 66, 0x000000)) << "black under the faded navigation bar";
}
