// The scanner and the real-name flow in the real executable's window: the message tab's scan button opens the
// scanner over the file camera, which reads the QR code the camera's movie shows from its first second on.
#include "AppWindowDriver.h"

namespace {

using namespace appwindow;
using AppWindow = WindowTest;

const std::string kCameraFixtures = QUILLORY_CAMERA_FIXTURES;

} // namespace

TEST_F(AppWindow, TheMessageTabsScanButtonOpensTheScannerWhichReadsTheCamerasQRCode) {
    Script s = script();
    // The scan button sits at the right end of the message tab's title bar (44 x 44, 4 from the edge).
    s.firstLaunchSignedInOnMessageTab()
        .shot("message-tab")
        .tap(349, 66, 0.4)
        .shot("scan-open")
        .wait(2.5)
        .shot("scan-read");
    // Swipe down anywhere leaves the page.
    s.drag(187, 300, 187, 520).wait(1).shot("scan-left");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))},
                   {{"QUILLORY_CAMERA_BACK", kCameraFixtures + "/code_qr_1s.mp4"}});
    ASSERT_EQ(app.wait(150), 0) << app.output();
    EXPECT_NE(app.output().find("scanner: read a code of 23 bytes"), std::string::npos) << app.output();
    auto tab = readPNG(s.path("message-tab")), open = readPNG(s.path("scan-open")), read = readPNG(s.path("scan-read")),
         left = readPNG(s.path("scan-left"));
    ASSERT_TRUE(tab && open && read && left);
    EXPECT_GT(differingPixels(*tab, *open, 0, 812), 50000) << "the scanner covers the tab";
    // The crop square shows the code the camera saw (the picture keeps it once recognition stopped).
    EXPECT_GT(differingPixels(*open, *read, 0, 812), 1000);
    EXPECT_LT(differingPixels(*tab, *left, 0, 812), 5000) << "swiped down: back on the message tab";
}
