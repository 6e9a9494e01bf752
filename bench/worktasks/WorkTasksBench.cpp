// The work market's speed goals, each beside a baseline measured in the same run:
// - a screenful of 20 record rows with heights known from their records, against a screenful of plain labels with
//   the same texts (goal: under 3 ms a screenful);
// - 20 tasks read through the key-table mapper against parsing the same JSON text (goal: at most 3x);
// - the grab-order map from load to the drawn route, the route planned on the generated city (goal: under 60 ms).
#include <benchmark/benchmark.h>

#include "Classes/Manager/ATLocationManager.h"
#include "WorkTasks/Records/ATOrderDetailItem.h"
#include "WorkTasks/Worker/ATGrabOrderMapController.h"
#include "WorkTasks/Worker/ATGrabOrderRecordCell.h"
#include "foundation/RunLoop.h"
#include "kits/location/LocationSource.h"
#include "kits/maps/BMKSearch.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

#include <string>
#include <vector>

namespace {

// Synthetic tasks, varied by index, go through three measured paths: table rows, JSON mapping and
// the grab-order map. For the table, one data source serves both the record cells and the
// plain-label baseline, so the two runs differ only in their rows. The mapping benchmark parses
// and maps the same text that its baseline only parses. The map benchmark puts a fresh controller
// in a window for each iteration and turns the main run loop until an overlay appears, with a
// scripted location standing in for the device's.
nlohmann::json taskJson(int i) {
    return {{"task_id", std::to_string(70000 + i)},
            {"uid", "20001"},
            {"profession_name", i % 2 ? "木工" : "水电工"},
            {"small_address", "锦绣小区" + std::to_string(i)},
            {"address", "安徽省合肥市蜀山区景竹路" + std::to_string(i) + "号"},
            {"latitude", "31.796096"},
            {"longitude", "117.205619"},
            {"work_time", std::to_string(1767110400 + i * 86400)},
            {"state", i % 4},
            {"evaluate_work_uid_state", i % 2},
            {"user_info",
             {{"uid", "20001"},
              {"name", "陈女士"},
              {"avatar_url", ""},
              {"release_satisfaction_rate", "99%"},
              {"release_evaluation_tag", "结算爽快#描述准确"}}}};
}

// Serves the same 20 items in two looks. The items are mapped from JSON in the constructor, which
// keeps that cost out of the timed loop; plain has to be set before the table first asks for rows.
class RecordRows : public UITableViewDataSource, public UITableViewDelegate {
public:
    bool plain = false;
    std::vector<std::shared_ptr<ATGrabOrderItem>> items;
    RecordRows() {
        for (int i = 0; i < 20; ++i)
            items.push_back(std::make_shared<ATGrabOrderItem>(*ATGrabOrderItem::keyTable().fromJson(taskJson(i))));
    }
    long numberOfRowsInSection(UITableView&, long) override { return long(items.size()); }
    std::optional<double> heightForRowAtIndexPath(UITableView& table, NSIndexPath path) override {
        if (plain)
            return 44.0;
        // The height comes from the record and the table's width, without building a cell. The 2
        // has to match the one given to configList, or the height would be worked out for other
        // content than the cell shows.
        return ATTaskRecordCell::rowHeight(ATGrabOrderRecordCell::contentFor(*items[std::size_t(path.row)], 2),
                                           table.bounds().size.width);
    }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override {
        auto& item = items[std::size_t(path.row)];
        if (plain) {
            auto cell = table.dequeueReusableCellWithIdentifier("plain");
            if (!cell) {
                cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "plain");
                // Five labels, each 8 high, start at 4, 12, 20, 28 and 36, so the last ends at 44,
                // exactly the plain row's height.
                for (int i = 0; i < 5; ++i)
                    cell->contentView()->addSubview(std::make_shared<UILabel>(CGRectMake(10, 4 + i * 8, 300, 8)));
            }
            const std::string texts[] = {item->professionName + item->smallAddress, item->workTime,
                                         item->distanceAndAddress(), item->workUserInfo->nickName, "满意度:99%"};
            // Relies on the content view holding just the five labels, in the order they were
            // added; the static cast does not check the type.
            for (std::size_t i = 0; i < 5; ++i)
                std::static_pointer_cast<UILabel>(cell->contentView()->subviews()[i])->setText(texts[i]);
            return cell;
        }
        // The cast gives null both when there is no cell to reuse and when the cell is of another
        // type; either way a new one is made.
        auto cell = std::dynamic_pointer_cast<ATGrabOrderRecordCell>(
            table.dequeueReusableCellWithIdentifier("ATGrabOrderRecordCell"));
        if (!cell)
            cell = std::make_shared<ATGrabOrderRecordCell>(UITableViewCellStyle::defaultStyle, "ATGrabOrderRecordCell");
        // Runs for reused cells as well, since they still show the row they served before.
        cell->configList(item, 2);
        return cell;
    }
};

// The flag is a template parameter so that each look registers as a benchmark of its own with an
// otherwise identical body.
template <bool Plain>
void BM_RecordScreenful(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    auto window = UIWindow::create();
    auto rows = std::make_shared<RecordRows>();
    rows->plain = Plain;
    auto table = UITableView::create(window->bounds());
    table->rowHeight = UITableViewAutomaticDimension;
    table->estimatedRowHeight = 60;
    table->dataSource = rows;
    table->setDelegate(rows);
    window->addSubview(table);
    for (auto _ : state) {
        // Each iteration lays out both ends of the list: a reload at the top, then a jump to the
        // bottom.
        table->setContentOffset({0, 0});
        table->reloadData();
        table->layoutIfNeeded();
        // The content height is read after the first layout. Plain rows make 20 * 44 = 880, so a
        // table 640 high would scroll to 240; the maximum with 0 covers content shorter than the
        // table.
        table->setContentOffset({0, std::max(0.0, table->contentSize().height - table->bounds().size.height)});
        table->layoutIfNeeded();
    }
}
BENCHMARK(BM_RecordScreenful<false>)->Name("WorkTasks/record-rows-screenful")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordScreenful<true>)->Name("WorkTasks/plain-label-rows-screenful")->Unit(benchmark::kMillisecond);

std::string tasksText() {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 20; ++i)
        list.push_back(taskJson(i));
    return nlohmann::json{{"list", list}}.dump();
}

// Parsing stays inside the loop so that this time divided by the parse-only time is the ratio the
// goal speaks of.
void BM_TasksThroughMapper(benchmark::State& state) {
    const std::string text = tasksText();
    for (auto _ : state) {
        const nlohmann::json data = nlohmann::json::parse(text);
        // data is const, so indexing cannot add a missing key: "list" must be in the text, as
        // tasksText ensures.
        auto rows = ATOrderDetailItem::keyTable().arrayFromJson(data["list"]);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_TasksThroughMapper)->Name("WorkTasks/20-tasks-parse-and-map")->Unit(benchmark::kMicrosecond);

void BM_TasksParseOnly(benchmark::State& state) {
    const std::string text = tasksText();
    for (auto _ : state) {
        nlohmann::json data = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_TasksParseOnly)->Name("WorkTasks/20-tasks-parse-only")->Unit(benchmark::kMicrosecond);

void BM_GrabMapToRoute(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    // The override and the scripted position outlive this function's locals, so both are undone
    // after the loop. The position lies about 3.8 km in a straight line from the task's
    // coordinates, which gives the route two distinct ends.
    LocationSources::setOverride("scripted");
    ScriptedLocation::shared().setPosition(CLLocationCoordinate2D{31.817009, 117.237227});
    MapSearchWork::installAsLocationReGeocoder();
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    for (auto _ : state) {
        // Reset in every iteration, so that none starts from location state left by the one
        // before.
        ATLocationManager::resetForTesting();
        auto item = std::make_shared<ATGrabOrderItem>(*ATGrabOrderItem::keyTable().fromJson(taskJson(1)));
        auto map = std::make_shared<ATGrabOrderMapController>();
        map->setOrderItem(item);
        window->setRootViewController(map);
        window->layoutIfNeeded();
        // The map view may not exist yet, hence the null test. The wait ends at the first overlay
        // or after 10 s, so a time near 10,000 ms means that no overlay came.
        RunLoop::main().runUntil([&] { return map->mapView() && !map->mapView()->overlays().empty(); }, 10);
        // Takes the controller out of the window before the next iteration installs a new one.
        window->setRootViewController(nullptr);
    }
    ScriptedLocation::shared().reset();
    LocationSources::setOverride(std::nullopt);
}
BENCHMARK(BM_GrabMapToRoute)->Name("WorkTasks/grab-map-load-to-route")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
