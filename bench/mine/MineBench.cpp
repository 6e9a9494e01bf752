// The mine tab's speed goals, each beside a baseline measured in the same run:
// - a screenful scrolled in a list of 2,000 (and of 100,000) withdrawal records with automatic heights (goal: under
//   4 ms a screenful, and at most 3x the same list with its heights from the delegate);
// - appending page 50 of the records (1,000 rows already listed) against appending page 1 (goal: at most 2x);
// - rebuilding the tab's labels: the header and the earnings card reloaded from the account (goal: under 16 ms).
#include <benchmark/benchmark.h>

#include "MainMudule/MineModule/ATMineEarnView.h"
#include "MainMudule/MineModule/ATMineStatisticsView.h"
#include "MainMudule/MineModule/ATWithdrawRecordCell.h"
#include "MainMudule/MineModule/ATWithdrawRecordItem.h"
#include "Shared/ATPagedListLoader.h"
#include "uikit/controls/UITableView.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

#include <string>
#include <vector>

namespace {

nlohmann::json recordJson(int i) {
    return {{"id", "W" + std::to_string(i)},
            {"title", i % 7 == 3 ? "提现到微信" : "提现到支付宝"},
            {"way", i % 7 == 3 ? 0 : 2},
            {"state", i % 6 == 2 ? 2 : (i % 5 == 0 ? 0 : 1)},
            {"info", "已到账"},
            {"amount", std::to_string(10 + i % 90) + ".50"},
            {"ctime", std::to_string(1700000000 - i * 3600)}};
}

template <bool Automatic>
struct Records : UITableViewDataSource, UITableViewDelegate {
    std::vector<ATWithdrawRecordItem> rows;
    explicit Records(int count) {
        for (int i = 0; i < count; ++i)
            rows.push_back(*ATWithdrawRecordItem::keyTable().fromJson(recordJson(i)));
    }
    long numberOfRowsInSection(UITableView&, long) override { return long(rows.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override {
        auto cell =
            std::dynamic_pointer_cast<ATWithdrawRecordCell>(table.dequeueReusableCellWithIdentifier("row", path));
        cell->configList(rows[std::size_t(path.row)]);
        return cell;
    }
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath) override {
        return Automatic ? std::nullopt : std::optional<double>(ATWithdrawRecordCell::kRowHeight);
    }
};

template <bool Automatic>
void BM_RecordScreenful(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    auto window = UIWindow::create();
    auto source = std::make_shared<Records<Automatic>>(int(state.range(0)));
    auto table = UITableView::create(window->bounds());
    table->rowHeight = UITableViewAutomaticDimension;
    table->estimatedRowHeight = 60;
    table->registerCell("row", [](const std::string& id) {
        return std::make_shared<ATWithdrawRecordCell>(UITableViewCellStyle::defaultStyle, id);
    });
    table->dataSource = source;
    table->setDelegate(source);
    window->addSubview(table);
    table->reloadData();
    table->layoutIfNeeded();
    const double screen = table->bounds().size.height;
    double offset = 0;
    for (auto _ : state) {
        offset += screen;
        if (offset + screen > table->contentSize().height)
            offset = 0;
        table->setContentOffset({0, offset});
        table->layoutIfNeeded();
    }
    state.counters["rows_per_screen"] = screen / ATWithdrawRecordCell::kRowHeight;
}
// The argument is the number of records listed: 2,000 as the tab lists them, 100,000 for a list whose height
// bookkeeping must not grow with its length.
BENCHMARK_TEMPLATE(BM_RecordScreenful, true)
    ->Name("Mine/records-screenful-automatic")
    ->ArgName("records")
    ->Arg(2000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_RecordScreenful, false)
    ->Name("Mine/records-screenful-delegate-baseline")
    ->ArgName("records")
    ->Arg(2000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// A paged list whose sender answers at once with a full page of 20 records.
std::shared_ptr<ATPagedList<ATWithdrawRecordItem>> instantList() {
    auto sender = [](const std::string&, const nlohmann::json& params, ATPagedListLoader::Completion done) {
        const int page = std::stoi(params.value("current", std::string("1")));
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < 20; ++i)
            list.push_back(recordJson((page - 1) * 20 + i));
        done(0, 0, std::string(), nlohmann::json{{"list", list}});
    };
    return std::make_shared<ATPagedList<ATWithdrawRecordItem>>("qly.UserData.getUserWithdrawalList", sender);
}

void BM_AppendPage(benchmark::State& state) {
    const int page = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto list = instantList();
        list->loadFirstPage();
        while (list->nextPage() > 0 && list->nextPage() < page)
            list->loadNextPage();
        state.ResumeTiming();
        if (page == 1)
            list->loadFirstPage();
        else
            list->loadNextPage();
        benchmark::DoNotOptimize(list->dataList().size());
    }
}
BENCHMARK(BM_AppendPage)->Arg(1)->Name("Mine/append-page-1-baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendPage)->Arg(50)->Name("Mine/append-page-50")->Unit(benchmark::kMicrosecond);

void BM_RebuildTabLabels(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    auto header = ATMineStatisticsView::create();
    header->setFrame(CGRectMake(0, 0, 375, ATMineStatisticsView::kHeight));
    auto card = ATMineEarnView::create();
    card->setFrame(CGRectMake(12, 164, 351, 125));
    for (auto _ : state) {
        header->reloadData();
        card->reloadData();
        header->layoutIfNeeded();
        card->layoutIfNeeded();
    }
}
BENCHMARK(BM_RebuildTabLabels)->Name("Mine/rebuild-tab-labels")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
