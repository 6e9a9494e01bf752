// The work market in the real executable's window: the walk-through member signs in, opens "发单" on the home tab,
// chooses a day on the wheel picker, a community in the place picker (searched by typing its name) and a trade in
// the sheet, posts the task and lands on its waiting detail; then, on the worker side, grabs an open task on the
// list, which opens it on the map with its card and the route, and finishes it there into the worker's detail.
#include "AppWindowDriver.h"

#include <filesystem>

namespace {

using namespace appwindow;
using AppWindow = WindowTest;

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
    s.firstLaunchSignedInOnMessageTab()
        .tap(62, 752, 4)  // "首页"
        .tap(235, 130, 3) // "发单"
        .shot("post")
        .tap(187, 131, 1) // the day row: the wheel picker
        .shot("picker")
        .tap(339, 567, 1) // "确定"
        .tap(187, 201, 4) // the community row: the place picker, located
        .shot("places")
        .tap(329, 66, 2)  // "确定" on the nearest place
        .tap(187, 271, 1) // the trade row: the sheet of trades
        .shot("trades")
        .tap(187, 558, 1) // "木工"
        .shot("filled")
        .tap(187, 338, 4) // "发单"
        .shot("waiting")
        .tap(18, 66, 1.5) // back to the post page
        .tap(195, 66, 4)  // "抢活" in the bar: the open orders
        .shot("orders")
        .tap(187, 382, 6) // "抢单" on the first row: "抢单成功！", then the map
        .shot("map")
        .tap(330, 700, 1.5) // "导航" on the card: the map apps
        .tap(187, 713, 1.5) // "苹果地图": the desktop says where the route went
        .shot("maps-told")
        .tap(187, 452, 1) // "好"
        .tap(328, 752, 4) // "完工" on the detail card: the worker's detail
        .shot("detail");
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
