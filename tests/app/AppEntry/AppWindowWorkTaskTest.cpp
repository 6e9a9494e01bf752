// The work market in the real executable's window: the walk-through member signs in, opens "发单" on the home tab,
// chooses a day on the wheel picker, a community in the place picker (searched by typing its name) and a trade in
// the sheet, posts the task and lands on its waiting detail; then, on the worker side, grabs an open task on the
// list, which opens it on the map with its card and the route, and finishes it there into the worker's detail.
#include "AppWindowDriver.h"

#include <filesystem>

namespace {

using namespace appwindow;
using AppWindow = WindowTest;

// A button that cannot be pressed yet, and the map's park green and plain ground.
constexpr std::uint32_t kGreyed = 0xDEDEDE, kMapGreen = 0xCDE8B5, kMapGround = 0xF5F3EE;

void keep(const std::vector<std::string>& shots) {
    if (const char* dir = std::getenv("QUILLORY_SCREENSHOT_DIR"))
        for (const std::string& shot : shots)
            if (std::filesystem::exists(shot))
                std::filesystem::copy_file(
                    shot, std::string(dir) + "/window-work-" + std::filesystem::path(shot).filename().string(),
                    std::filesystem::copy_options::overwrite_existing);
}

} // namespace

TEST_F(AppWindow, AnEmployerPostsATaskAndAWorkerGrabsOneOnTheListAndTheMap) {
    Script s = script();
    // Each step waits for a colour of what it leads to, then for the screen at rest (its push, sheet or map move).
    // "首页", "发单": the post page (its greyed "发单").
    s.firstLaunchSignedInOnMessageTab().tap(62, 752).homeTabShown();
    s.tap(235, 130).waitColour(187, 338, kGreyed, kScreenLimit).waitStill().shot("post");
    // The day row: the wheel picker dims the page; its "确定" gives the yellow bar back.
    s.tap(187, 131).waitColour(60, 60, 0x999999, kScreenLimit).waitStill().shot("picker");
    s.tap(339, 567).waitColour(60, 60, kYellowBar, kScreenLimit).waitStill();
    // The community row: the place picker's map, located; "确定" on the nearest place.
    s.tap(187, 201).waitColour(187, 131, kMapGreen, kScreenLimit).waitStill().shot("places");
    s.tap(329, 66).waitColour(60, 60, kYellowBar, kScreenLimit).waitStill();
    // The trade row: the sheet of trades dims the page; "木工" fills the last row, so "发单" turns yellow.
    s.tap(187, 271).waitColour(60, 60, 0x7F7F7F, kScreenLimit).waitStill().shot("trades");
    s.tap(187, 558).waitColour(187, 338, kButton, kScreenLimit).waitStill().shot("filled");
    // "发单": the waiting detail (its pale yellow card); back to the post page.
    s.tap(187, 338).waitColour(187, 452, 0xFFF6CC, kScreenLimit).waitStill().shot("waiting");
    s.tap(18, 66).waitColour(60, 60, kYellowBar, kScreenLimit).waitStill();
    // "抢活" in the bar: the open orders (the first row's yellow "抢单"); "抢单": "抢单成功！", then the map with the
    // task's card (its dark "导航").
    s.tap(195, 66).waitColour(187, 382, kButton, kScreenLimit).waitStill().shot("orders");
    s.tap(187, 382).waitColour(330, 700, 0x7C88A7, kScreenLimit).waitStill().shot("map");
    // "导航" on the card: the map apps' sheet dims the map; "苹果地图": the desktop says where the route went (its
    // alert's white "好" where the dimmed map was); "好" gives the map back.
    s.tap(330, 700).waitColour(60, 60, 0x93928F, kScreenLimit).waitStill();
    s.tap(187, 713).waitColour(187, 452, 0xFFFFFF, kScreenLimit).waitStill().shot("maps-told");
    s.tap(187, 452).waitColour(60, 60, kMapGround, kScreenLimit).waitStill();
    // "完工" on the detail card: the worker's detail (white where the map was, its greyed button).
    s.tap(328, 752).waitColour(60, 60, 0xFFFFFF, kScreenLimit).waitColour(328, 752, kGreyed, kScreenLimit);
    s.waitStill().shot("detail");
    const std::string steps = s.write(sandbox.path("steps.txt"));
    AppProcess app(display->name(), sandbox.home(), {"--script", steps});
    ASSERT_EQ(app.wait(240), 0) << app.output();
    std::vector<std::string> names;
    for (const char* n :
         {"post", "picker", "places", "trades", "filled", "waiting", "orders", "map", "detail", "maps-told"})
        names.push_back(s.path(n));
    keep(names);
    std::vector<UIImagePtr> shots;
    for (const auto& n : names) {
        shots.push_back(readPNG(n));
        ASSERT_TRUE(shots.back()) << n << "\n" << app.output();
    }
    const auto& [post, picker, places, trades, filled, waiting, orders, map, detail] =
        std::tie(shots[0], shots[1], shots[2], shots[3], shots[4], shots[5], shots[6], shots[7], shots[8]);
    EXPECT_TRUE(pixelNear(*post, 60, 60, 0xFFD101)) << "the brand-yellow bar of the work container";
    EXPECT_GT(differingPixels(*post, *picker, 500, 812), 3000) << "no wheel picker";
    EXPECT_GT(differingPixels(*picker, *places, 100, 700), 10000) << "no place picker";
    EXPECT_GT(differingPixels(*post, *filled, 170, 380), 800) << "the form rows did not fill";
    EXPECT_GT(differingPixels(*filled, *waiting, 100, 700), 10000) << "no waiting detail after posting";
    EXPECT_GT(differingPixels(*post, *orders, 100, 700), 10000) << "the worker side did not show";
    EXPECT_GT(differingPixels(*orders, *map, 100, 700), 10000) << "no map after the grab";
    EXPECT_GT(differingPixels(*map, *detail, 100, 700), 10000) << "no worker detail after finishing";
    (void)trades;
    // The map is framed to the route: the destination's orange pin lies between the bar and the card.
    auto orangeRows = [&](int fromY, int toY) {
        int count = 0;
        for (int y = fromY; y < toY; ++y)
            for (int x = 0; x < 375; ++x)
                count += pixelNear(*map, x, y, 0xFF7800, 30);
        return count;
    };
    EXPECT_GT(orangeRows(100, 450), 50) << "no destination pin between the bar and the card";
    EXPECT_EQ(orangeRows(0, 90), 0) << "a pin under the status bar";
    EXPECT_GT(differingPixels(*map, *shots[9], 250, 560), 3000) << "choosing 苹果地图 showed nothing";
}
