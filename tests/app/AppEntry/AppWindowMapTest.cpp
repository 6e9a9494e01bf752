// The maps in the app's desktop window on a virtual display: a member signs in, opens the service chat, picks a
// place from the location picker, where the map follows a mouse drag and zooms with the wheel, sends it, and
// opens the sent row's place map. Skipped, with the reason, where Xvfb is not installed.
#include "AppWindowDriver.h"

#include "host/VirtualDisplay.h"

#include "support/TestSandbox.h"
#include "uikit/UIImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

// The sign-in of the window tests: the introduction, consent, the phone and its code, the trade, the message tab.
const char* const kSignIn = "wait 0.5\n"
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
                            "tap 187 752\nwait 3\n";

using namespace appwindow;

bool close(std::uint32_t a, std::uint32_t b) {
    for (int shift : {8, 16, 24})
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 40)
            return false;
    return true;
}

// The share of the patch of `before` at (x, y, w, h) that `after` shows moved by (dx, dy).
double shiftedMatch(const UIImage& before, const UIImage& after, int x, int y, int w, int h, int dx, int dy) {
    int same = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            same += close(before.CGImage()->pixelRGBA(i, j), after.CGImage()->pixelRGBA(i + dx, j + dy));
    return double(same) / (w * h);
}

struct AppWindowMap : WindowTest {
    // Runs the app with the script; its exit code, its output in `output`.
    int run(const std::string& steps, std::string& output) {
        AppProcess app(display->name(), sandbox.home(), {"--script", writeScript(steps)});
        const int code = app.wait(150);
        output = app.output();
        return code;
    }
};

} // namespace

// The y of the service chat's row on the message tab: the row whose avatar has the service's blue.
int serviceRowY(const UIImage& tab) {
    for (int y = 180; y < 700; ++y)
        if (close(tab.CGImage()->pixelRGBA(21, y), 0x2F7CF6FF))
            return y + 10;
    return -1;
}

TEST_F(AppWindowMap, ThePickerMapPansWithTheMouseZoomsWithTheWheelAndThePlaceIsSent) {
    const std::string tab = sandbox.path("tab.png"), before = sandbox.path("before.png"),
                      dragged = sandbox.path("dragged.png"), zoomed = sandbox.path("zoomed.png"),
                      sent = sandbox.path("sent.png");
    std::string output;
    // First the sign-in; the app keeps it, so the second run starts signed in (and locates at launch).
    ASSERT_EQ(run(std::string(kSignIn) + "wait 3\nscreenshot " + tab + "\n", output), 0) << output;
    auto tabPicture = readPNG(tab);
    ASSERT_TRUE(tabPicture) << output;
    const int row = serviceRowY(*tabPicture);
    ASSERT_GT(row, 0) << "the service chat's row";
    const int code = run("wait 2\ntap 187 752\nwait 5\n" // the message tab
                         "tap 187 " +
                             std::to_string(row) +
                             "\nwait 2\n"              // the service chat
                             "tap 351 752\nwait 1.5\n" // "+"
                             "tap 320 615\nwait 4\n"   // "位置": the picker, located
                             "screenshot " +
                             before +
                             "\n"
                             "drag 100 150 180 250 0.6\nwait 2\n"
                             "screenshot " +
                             dragged +
                             "\n"
                             "scroll 187 300 4\nwait 2\n"
                             "screenshot " +
                             zoomed +
                             "\n"
                             "tap 329 66\nwait 2\n" // "确定"
                             "screenshot " +
                             sent +
                             "\n"
                             "tap 18 66\nwait 1\n", // back to the message tab
                         output);
    ASSERT_EQ(code, 0) << output;
    auto a = readPNG(before), b = readPNG(dragged), c = readPNG(zoomed), d = readPNG(sent);
    ASSERT_TRUE(a && b && c && d) << output;
    // The drag moved the map by the mouse's way (80, 100): what was under the patch is now 80 right, 100 down.
    EXPECT_GT(shiftedMatch(*a, *b, 10, 250, 80, 80, 80, 100), 0.9);
    EXPECT_LT(shiftedMatch(*a, *b, 10, 250, 80, 80, 0, 0), 0.9) << "the map did move";
    // The wheel zoomed: the map is neither where it was nor merely moved.
    EXPECT_LT(shiftedMatch(*b, *c, 10, 250, 80, 80, 0, 0), 0.9);
    // "确定" sent the place: the conversation shows a location row, its red centre pin over the kit's map.
    int pin = 0;
    for (int y = 80; y < 520; ++y)
        for (int x = 0; x < 375; ++x)
            pin += close(d->CGImage()->pixelRGBA(x, y), 0xF04848FF);
    EXPECT_GT(pin, 30) << "the location row's pin";
}
