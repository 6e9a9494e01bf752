// A picture sent in the real window against a service whose upload answers slowly: while the upload is out the
// picture row shows its shaded progress, and once the service answers the shade goes and the message is stored as
// sent with its uploaded address.
#include "AppWindowDriver.h"

#include "uikit/drawing/UIScreen.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace {

using namespace appwindow;
using AppWindowSendPicture = WindowTest;

// Pixels of [x0, x1) x [y0, y1) whose colour passes `test`.
template <typename Test>
int pixelsWhere(const UIImage& shot, int x0, int y0, int x1, int y1, Test test) {
    const auto& image = *shot.CGImage();
    int count = 0;
    for (int y = y0; y < std::min(y1, int(image.height())); ++y)
        for (int x = x0; x < std::min(x1, int(image.width())); ++x) {
            const std::uint32_t p = image.pixelRGBA(x, y) >> 8;
            count += test(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
        }
    return count;
}

// The seeded photo's bright yellow bar, and the same bar under the half-dark progress shade.
bool brightYellow(int r, int g, int b) {
    return r > 220 && g > 170 && b < 90;
}
bool shadedYellow(int r, int g, int b) {
    return r > 90 && r < 170 && g > 60 && g < 140 && b < 60;
}

} // namespace

TEST_F(AppWindowSendPicture, TheRowShowsItsProgressUntilTheUploadIsAnsweredThenTheSentPicture) {
    ServiceProcess service(sandbox.path("service-output.txt"), {"--delay", "/upload", "8"});
    ASSERT_TRUE(service.waitUntilListening(60)) << service.readAll();
    Script steps = script();
    steps.firstLaunchSignedInOnMessageTab();
    steps.openServiceChat();
    // "+" (its panel's photo button), then "图片" (the seeded library's first photo), that photo (its yellow number)
    // and "发送": the row's yellow top under the shade while the upload is out.
    steps.tap(350, 752).waitColour(56, 616, 0x555555, kScreenLimit).tap(56, 616);
    steps.waitColour(240, 300, 0xEBE0C2, kScreenLimit).tap(47, 587).waitColour(78, 556, kButton, kScreenLimit);
    steps.tap(321, 753).waitColour(250, 236, 0x7F6800, kScreenLimit).shot("sending");
    // The service contact's reply (its blue avatar below the picture) follows the sent message, which follows the
    // upload's answer.
    steps.waitColour(20, 480, 0x2F7CF6, 90).shot("sent");
    AppProcess app(display->name(), sandbox.home(), {"--script", steps.write(sandbox.path("steps.txt"))},
                   service.serviceEnv());
    ASSERT_EQ(app.wait(200), 0) << app.output();

    auto sending = readPNG(steps.path("sending")), sent = readPNG(steps.path("sent"));
    ASSERT_TRUE(sending && sent) << app.output();
    if (const char* folder = std::getenv("QUILLORY_SCREENSHOT_DIR"))
        for (const char* name : {"sending", "sent"})
            std::filesystem::copy_file(steps.path(name), std::string(folder) + "/window-send-" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    const int top = int(UIScreen::mainScreen().safeAreaInsets().top);
    // Own rows sit on the right. The shade covers the part of the picture still to go: with the picture's bytes
    // out and the answer held, only its top percent is shaded, and it goes with the answer.
    const int y0 = top + 44;
    EXPECT_GT(pixelsWhere(*sending, 187, y0, 375, 720, shadedYellow), 100) << "no progress shade while uploading";
    EXPECT_LT(pixelsWhere(*sent, 187, y0, 375, 720, shadedYellow), 50) << "the shade stayed after the answer";
    EXPECT_GT(pixelsWhere(*sent, 187, y0, 375, 720, brightYellow), 1500) << "no sent picture";

    const auto own = queryRows(sandbox.home() + "/Documents/10001/UserDB",
                               "SELECT msgType, status, msgid > 0, fileurl != '' FROM MessageTable "
                               "WHERE isMyMsg = 1 AND chatId = 90001 AND guid NOT LIKE 'walk-%' ORDER BY msgTime");
    EXPECT_EQ(own, (std::vector<std::string>{"3|0|1|1"})) << app.output();
}
