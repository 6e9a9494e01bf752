// The maps in the app's desktop window on a virtual display: a member signs in, opens the service chat, picks a
// place from the location picker, where the map follows a mouse drag and zooms with the wheel, sends it, and
// opens the sent row's place map. Skipped, with the reason, where Xvfb is not installed.
#include "AppWindowDriver.h"

#include "host/VirtualDisplay.h"

#include "support/TestSandbox.h"
#include "uikit/drawing/UIImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

using namespace appwindow;

// The "+" panel's dark icons; the map's own-position dot, a park, a built-up block; the location row's pin.
constexpr std::uint32_t kPanelIcon = 0x555555, kOwnPosition = 0x2880FF, kPark = 0xCDE8B5, kBlock = 0xECE8DF,
                        kPin = 0xF04848;

bool close(std::uint32_t a, std::uint32_t b) {
    for (int shift : {8, 16, 24})
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 40)
            return false;
    return true;
}

// The 80 x 80 patch of the picker's map (below the bar, above the list, away from the centre pin) with the most
// detail (roads, labels): where the map is one colour, no shift can be seen. Its top left corner.
std::pair<int, int> detailedPatch(const UIImage& shot) {
    std::pair<int, int> best{10, 250};
    int bestCount = -1;
    for (int y = 100; y + 80 + 100 <= 420; y += 20)
        for (int x = 0; x + 80 + 80 <= 375; x += 20) {
            if (x < 230 && x + 80 > 145 && y < 240 && y + 80 > 180)
                continue; // the centre pin and the own-position dot stay put
            const std::uint32_t first = shot.CGImage()->pixelRGBA(x, y);
            int count = 0;
            for (int j = y; j < y + 80; j += 2)
                for (int i = x; i < x + 80; i += 2)
                    count += !close(first, shot.CGImage()->pixelRGBA(i, j));
            if (count > bestCount) {
                bestCount = count;
                best = {x, y};
            }
        }
    return best;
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

TEST_F(AppWindowMap, ThePickerMapPansWithTheMouseZoomsWithTheWheelAndThePlaceIsSent) {
    const std::string tab = sandbox.path("tab.png"), before = sandbox.path("before.png"),
                      dragged = sandbox.path("dragged.png"), zoomed = sandbox.path("zoomed.png"),
                      sent = sandbox.path("sent.png");
    std::string output;
    // The sign-in, then in the same run the service chat (the message tab's second row, as the walk-through shows
    // it), "+", "位置" and the picker located by the track's first fix.
    Script steps = script();
    steps.firstLaunchSignedInOnMessageTab()
        .line("screenshot " + tab)
        .openServiceChat()
        .tap(351, 752) // "+"
        .waitColour(316, 612, kPanelIcon, kScreenLimit)
        .tap(320, 615) // "位置": the picker, located (the own blue dot at the centre, over the park's green)
        .waitColour(187, 225, kOwnPosition, kScreenLimit)
        .waitColour(100, 200, kPark, kScreenLimit)
        .line("screenshot " + before)
        // The park's corner under the dragged-in block, then the park again under the wheel's zoom.
        .line("drag 100 150 180 250 0.6")
        .waitColour(180, 185, kBlock, kScreenLimit)
        .line("screenshot " + dragged)
        .line("scroll 187 300 8")
        .waitColour(140, 160, kPark, kScreenLimit)
        .line("screenshot " + zoomed)
        .tap(329, 66) // "确定": the location row's red pin, and the answer's avatar below it
        .waitColour(207, 395, kPin, kScreenLimit)
        .waitColour(20, 487, kServiceAvatar, kScreenLimit)
        .line("screenshot " + sent)
        .tap(18, 66) // back to the message tab
        .messageListShown();
    const int code = run(steps.text(), output);
    ASSERT_EQ(code, 0) << output;
    auto a = readPNG(before), b = readPNG(dragged), c = readPNG(zoomed), d = readPNG(sent);
    ASSERT_TRUE(a && b && c && d) << output;
    // The drag moved the map by the mouse's way (80, 100): what was under the patch is now 80 right, 100 down.
    const auto [px, py] = detailedPatch(*a);
    EXPECT_GT(shiftedMatch(*a, *b, px, py, 80, 80, 80, 100), 0.9) << px << "," << py;
    EXPECT_LT(shiftedMatch(*a, *b, px, py, 80, 80, 0, 0), 0.9) << "the map did move";
    // The wheel zoomed: the map is neither where it was nor merely moved.
    // Around the wheel's point the map only grows, so the patches away from it show the change best.
    double leastAlike = 1;
    for (auto [zx, zy] :
         {detailedPatch(*b), std::pair{10, 100}, std::pair{285, 100}, std::pair{10, 340}, std::pair{230, 340}})
        leastAlike = std::min(leastAlike, shiftedMatch(*b, *c, zx, zy, 80, 80, 0, 0));
    EXPECT_LT(leastAlike, 0.9);
    // "确定" sent the place: the conversation shows a location row, its red centre pin over the kit's map.
    int pin = 0;
    for (int y = 80; y < 520; ++y)
        for (int x = 0; x < 375; ++x)
            pin += close(d->CGImage()->pixelRGBA(x, y), 0xF04848FF);
    EXPECT_GT(pin, 30) << "the location row's pin";
}
