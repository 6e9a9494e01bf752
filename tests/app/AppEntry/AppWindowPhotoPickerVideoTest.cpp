// A video in the photo picker's preview pager, in the app's desktop window (Xvfb): in the service chat, "图片" opens
// the picker, the album list switches it to "视频", the ten-second video is picked and previewed, and its play
// button starts it: the page's picture moves from one screenshot to the next, the button and the bars make way for
// it, and the screen stays black where the navigation bar was.
#include "AppWindowDriver.h"

#include "uikit/drawing/UIImage.h"

#include <gtest/gtest.h>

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
    // The service chat (its grey bar), its plus button (the panel's dark photo button), 图片 (the library's first
    // pictures), each at rest where it slides or is presented.
    steps.tap(187, 323).waitColour(250, 66, 0xEDEDED, kScreenLimit);
    steps.tap(350, 752).waitColour(56, 616, 0x555555, kScreenLimit);
    steps.tap(56, 616).waitColour(240, 300, 0xEBE0C2, kScreenLimit).waitStill();
    // The album button: the album list (the video album's blue poster); its "视频" row: the grid of the three
    // videos (white where the list's poster was).
    steps.tap(350, 66).waitColour(30, 208, 0x4E69E1, kScreenLimit).waitStill().shot("albums");
    steps.tap(187, kVideosRowY)
        .waitColour(30, 208, 0xFFFFFF, kScreenLimit)
        .waitColour(141, 136, 0x3C9BD6, kScreenLimit);
    steps.waitStill().shot("videos");
    // The second cell (its yellow numbered disc), "预览": the pager's black with the video's first picture and the
    // white play button over it.
    steps.tap(kSecondCellX, kFirstRowY).waitColour(kSecondCellX + 29, 95, kButton, kScreenLimit);
    steps.tap(kPreviewX, kBarY)
        .waitColour(187, 208, 0x000000, kScreenLimit)
        .waitColour(187, 406, 0xFFFFFF, kScreenLimit);
    steps.waitColour(240, 300, 0x477EDF, kScreenLimit).waitStill().shot("paused");
    // The play button: the bars fade to black and the video plays; its picture brightens as it goes, so a colour
    // of a later picture shows it moved on.
    steps.tap(187, 406).waitColour(kPreviewX, kBarY, 0x000000, kScreenLimit).shot("playing-a");
    // The script, and with it the app, ends once it has the pictures.
    steps.waitColour(240, 300, 0x6A9CFF, kScreenLimit).shot("playing-b");
    AppProcess app(display->name(), sandbox.home(), {"--script", steps.write(sandbox.path("steps.txt"))});
    ASSERT_EQ(app.wait(240), 0) << app.output();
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
