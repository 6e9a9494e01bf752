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

// The form's greyed "提交" and its add tile's grey camera icon.
constexpr std::uint32_t kGreyedSubmit = 0xDEDEDE, kAddIcon = 0xB8B8B8;

// From the message tab: Mine (its yellow band), settings (its grey ground), "关于Quillory" (its logo's dark tools)
// and "投诉", the form (its add tile and its greyed "提交"), each page at rest after its push.
Script& toFeedbackForm(Script& s) {
    s.tap(312, 752).waitColour(5, 200, kYellowBar, kScreenLimit);
    s.tap(324, 66).waitColour(100, 444, 0xF6F6F6, kScreenLimit).waitStill();
    s.tap(187, 247).waitColour(187, 160, 0x141719, kScreenLimit).waitStill();
    s.tap(187, 342).waitColour(74, 520, kAddIcon, kScreenLimit).waitColour(100, 745, kGreyedSubmit, kScreenLimit);
    return s.waitStill();
}

// The add tile's sheet (the form dimmed under it), at rest once it has slid up.
Script& openSheet(Script& s) {
    return s.tap(74, 520).waitColour(5, 200, 0x7F7F7F, kScreenLimit).waitStill();
}

// "拍摄": the sheet goes (the page is white where its "从手机相册选择" was dark) and the camera's page comes, at rest
// once presented.
Script& openCamera(Script& s) {
    return s.tap(187, 656).waitColour(187, 704, 0xFFFFFF, kScreenLimit).waitStill();
}

// The shutter: back on the form ("提交" greyed again where the camera's picture was), at rest.
Script& takePicture(Script& s) {
    return s.tap(187, 708).waitColour(100, 745, kGreyedSubmit, kScreenLimit).waitStill();
}

} // namespace

TEST_F(AppWindow, TheFeedbackFormsCameraAttachesTheFolderCamerasShot) {
    const std::string camera = sandbox.path("camera");
    writeBytes(camera + "/shot.jpg", orientedJpeg(40, 30, 6));
    Script s = script();
    // Mine -> settings -> "关于Quillory" -> "投诉".
    toFeedbackForm(s.firstLaunchSignedInOnMessageTab()).shot("feedback");
    // The add tile, "拍摄" (the folder camera's black screen, at rest once presented), the shutter (the black shot
    // in the first tile); then the photo's tile (the chosen-photo pager's black where the camera's shutter was).
    openCamera(openSheet(s).shot("sheet")).waitColour(20, 300, 0x000000, kScreenLimit).waitStill().shot("camera");
    takePicture(s).waitColour(74, 520, 0x000000, kScreenLimit).shot("attached");
    s.tap(74, 520).waitColour(187, 690, 0x000000, kScreenLimit).waitStill().shot("preview");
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
    toFeedbackForm(s.firstLaunchSignedInOnMessageTab()).shot("feedback");
    // "拍摄": the camera's page holds the back camera's picture of the moment (no one colour to wait for), at rest
    // once presented.
    openCamera(openSheet(s)).shot("camera");
    takePicture(s).shot("attached");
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
