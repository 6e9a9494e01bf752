// The feedback form's camera in the real executable's window: settings -> "关于Quillory" -> "投诉", the add tile,
// "拍摄" in the sheet, the folder camera's shutter; the shot comes back upright as the form's first photo, and the
// photo's tile opens the chosen-photo pager.
#include "AppWindowDriver.h"

#include "support/OrientedJpeg.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace appwindow;
using AppWindow = WindowTest;

} // namespace

TEST_F(AppWindow, TheFeedbackFormsCameraAttachesTheFolderCamerasShot) {
    const std::string camera = sandbox.path("camera");
    writeBytes(camera + "/shot.jpg", orientedJpeg(40, 30, 6));
    Script s = script();
    // Mine -> settings -> "关于Quillory" -> "投诉".
    s.firstLaunchSignedInOnMessageTab().tap(312, 752, 3).tap(324, 66, 1.5).tap(187, 247, 1.5).tap(187, 342, 1.5);
    // The add tile, "拍摄", the shutter; then the photo's tile.
    s.shot("feedback").tap(74, 520, 1.5).shot("sheet").tap(187, 656, 2).shot("camera");
    s.tap(187, 708, 2).shot("attached").tap(74, 520, 2).shot("preview");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))},
                   {{"QUILLORY_CAMERA_FOLDER", camera}});
    ASSERT_EQ(app.wait(240), 0) << app.output();

    const char* const names[] = {"feedback", "sheet", "camera", "attached", "preview"};
    std::vector<UIImagePtr> shots;
    for (const char* name : names) {
        shots.push_back(readPNG(s.path(name)));
        ASSERT_TRUE(shots.back()) << name << "\n" << app.output();
    }
    if (const char* keep = std::getenv("QUILLORY_SCREENSHOT_DIR"))
        for (const char* name : names)
            std::filesystem::copy_file(s.path(name), std::string(keep) + "/window-feedback-" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    for (std::size_t i = 1; i < shots.size(); ++i)
        EXPECT_GT(differingPixels(*shots[i - 1], *shots[i], 44, 812), 3000)
            << names[i] << " looks like " << names[i - 1];
    EXPECT_TRUE(pixelNear(*shots[2], 20, 300, 0x000000)) << "no camera screen";
    EXPECT_FALSE(pixelNear(*shots[0], 74, 520, 0x000000)) << "the add tile is grey";
    EXPECT_TRUE(pixelNear(*shots[3], 74, 520, 0x000000)) << "the black shot is not the form's first photo";
    EXPECT_TRUE(pixelNear(*shots[4], 300, 400, 0x000000)) << "no chosen-photo pager";
}

// With no pictures in its folder (the default) the camera shows the back camera's movie, and its shutter takes
// that picture as the form's first photo.
TEST_F(AppWindow, WithoutFolderPicturesTheFormsCameraPhotographsTheBackCamerasMovie) {
    Script s = script();
    s.firstLaunchSignedInOnMessageTab().tap(312, 752, 3).tap(324, 66, 1.5).tap(187, 247, 1.5).tap(187, 342, 1.5);
    s.shot("feedback").tap(74, 520, 1.5).tap(187, 656, 3).shot("camera");
    s.tap(187, 708, 2).shot("attached");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))},
                   {{"QUILLORY_CAMERA_FOLDER", sandbox.path("empty-camera")}});
    ASSERT_EQ(app.wait(240), 0) << app.output();
    auto feedback = readPNG(s.path("feedback")), camera = readPNG(s.path("camera")),
         attached = readPNG(s.path("attached"));
    ASSERT_TRUE(feedback && camera && attached) << app.output();
    if (const char* keep = std::getenv("QUILLORY_SCREENSHOT_DIR"))
        for (const char* name : {"camera", "attached"})
            std::filesystem::copy_file(s.path(name), std::string(keep) + "/window-feedback-live-" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    int lit = 0; // the camera screen shows a picture, not a black screen with a line of text
    for (int y = 100; y < 600; y += 10)
        for (int x = 10; x < 370; x += 10)
            lit += !pixelNear(*camera, x, y, 0x000000, 24);
    EXPECT_GT(lit, 1000) << "a black camera";
    EXPECT_GT(differingPixels(*feedback, *attached, 480, 560), 1000) << "the shot is not the form's first photo";
}
