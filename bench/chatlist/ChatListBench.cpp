// The message tab's list: reloading and scrolling lists of 1,000, 10,000 and 100,000 chat rows through their cells
// (time per screenful and cells made) against a table of plain labels of the same rows (goal: a screenful of cells
// at most 20x one of plain labels), printing how the cost grows with the list; and contact search over 5,000
// contacts per keystroke (goal: under 2 ms per keystroke).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../support/BenchRatio.h"

#include "Classes/Model/ATContactItem.h"
#include "MainMudule/MessageModule/ChatList/ATChatListCell.h"
#include "MainMudule/MessageModule/ChatList/IDVagueSearchHelper.h"
#include "uikit/controls/UITableView.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

namespace {

// Screenfuls scrolled per iteration, spread evenly over the list (one after the other in a list of 1,000 rows), so
// that every screenful shows rows not shown before in that pass.
constexpr int kScreenfuls = 88;

std::vector<ATChatListItem> rows(int count) {
    std::vector<ATChatListItem> list(static_cast<std::size_t>(count));
    const char* names[] = {"张师傅", "李工长", "王设计", "赵材料", "陈水电", "刘油漆"};
    for (int i = 0; i < count; ++i) {
        auto& r = list[static_cast<std::size_t>(i)];
        r.contactId = i + 1;
        r.groupId = 1000 + i;
        r.nickname = names[i % 6] + std::to_string(i);
        r.content = "明天上午九点到现场看瓷砖和地板的样品 " + std::to_string(i);
        r.lastMsgTime = 1700000000 - i * 3600;
        r.unReadCount = i % 7 == 0 ? i % 150 : 0;
        r.msgStatus = i % 11 == 0 ? 2 : 0;
        r.remindState = i % 13 == 0 ? 1 : 0;
        r.sort = i < 3;
    }
    return list;
}

template <bool ChatCells>
class Source : public UITableViewDataSource {
public:
    explicit Source(int count) : data(rows(count)) {}
    std::vector<ATChatListItem> data;
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(data.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override {
        const auto& row = data[static_cast<std::size_t>(path.row)];
        if constexpr (ChatCells) {
            auto cell =
                std::dynamic_pointer_cast<ATChatListCell>(table.dequeueReusableCellWithIdentifier("ATChatListCell"));
            if (!cell)
                cell = std::make_shared<ATChatListCell>(UITableViewCellStyle::defaultStyle, "ATChatListCell");
            cell->configForChatItem(row);
            return cell;
        } else {
            auto cell = table.dequeueReusableCellWithIdentifier("plain");
            if (!cell) {
                cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "plain");
                for (int i = 0; i < 3; ++i)
                    cell->contentView()->addSubview(UILabel::create(CGRectMake(75, 10 + 18.0 * i, 280, 18)));
            }
            const auto& labels = cell->contentView()->subviews();
            std::static_pointer_cast<UILabel>(labels[0])->setText(row.nickname);
            std::static_pointer_cast<UILabel>(labels[1])->setText(row.content);
            std::static_pointer_cast<UILabel>(labels[2])->setText(std::to_string(row.lastMsgTime));
            return cell;
        }
    }
};

// One iteration: a reload and kScreenfuls screenfuls of the list. Argument: the rows in the list.
template <bool ChatCells>
void BM_ReloadAndScroll(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    auto window = UIWindow::create();
    const int count = static_cast<int>(state.range(0));
    auto source = std::make_shared<Source<ChatCells>>(count);
    auto table = UITableView::create(window->bounds());
    table->rowHeight = 72;
    table->dataSource = source;
    window->addSubview(table);
    const double screen = table->bounds().size.height;
    const int screenfuls = kScreenfuls;
    const double lastTop = 72.0 * count - screen;
    for (auto _ : state) {
        table->setContentOffset({0, 0});
        table->reloadData();
        table->layoutIfNeeded();
        for (int s = 1; s < screenfuls; ++s) {
            table->setContentOffset({0, std::floor(lastTop * s / (screenfuls - 1))});
            table->layoutIfNeeded();
        }
    }
    // Seconds per screenful (shown with an SI prefix: "u" microseconds, "m" milliseconds).
    state.counters["per_screenful"] = benchmark::Counter(
        static_cast<double>(screenfuls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["cells_made"] = static_cast<double>(table->createdCellCount());
}
// The list sizes every pass runs at.
void listSizes(benchmark::internal::Benchmark* b) {
    b->ArgName("rows")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK_TEMPLATE(BM_ReloadAndScroll, true)->Name("ChatList/chat-cells")->Apply(listSizes);
BENCHMARK_TEMPLATE(BM_ReloadAndScroll, false)->Name("ChatList/plain-labels")->Apply(listSizes);

std::vector<ATContactItem> contacts() {
    const char* family = "张李王赵陈刘杨黄周吴徐孙马朱胡郭何高林罗";
    const char* given[] = {"伟", "芳", "娜", "敏", "静", "强", "磊", "军", "洋", "勇", "艳", "杰", "涛", "明", "超"};
    std::vector<ATContactItem> list(5000);
    const std::string families(family);
    for (int i = 0; i < 5000; ++i) {
        auto& c = list[static_cast<std::size_t>(i)];
        c.contactId = i + 1;
        const std::string surname = families.substr(static_cast<std::size_t>(i % 20) * 3, 3);
        if (i % 10 == 9)
            c.setNickname("Worker" + std::to_string(i));
        else
            c.setNickname(surname + given[i % 15] + given[(i / 15) % 15]);
        c.setUserSearchPinYin(); // the picker's contacts come from the store, search keys with them
    }
    return list;
}

// One keystroke: every contact matched against the key typed so far.
void BM_SearchPerKeystroke(benchmark::State& state) {
    const auto people = contacts();
    const std::vector<std::string> keys = {"z", "zh", "zha", "zhan", "zhang", "张", "w", "wo", "wor", "work"};
    std::size_t k = 0, found = 0;
    for (auto _ : state) {
        const auto& key = keys[k++ % keys.size()];
        for (const auto& person : people)
            found += IDVagueSearchHelper::couldBeSearchFromItem(person, key);
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_SearchPerKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double firstCells = reporter.secondsPerIteration("ChatList/chat-cells/rows:1000/real_time");
    for (const char* rows : {"1000", "10000", "100000"}) {
        const double cells =
            reporter.secondsPerIteration(std::string("ChatList/chat-cells/rows:") + rows + "/real_time");
        const double plain =
            reporter.secondsPerIteration(std::string("ChatList/plain-labels/rows:") + rows + "/real_time");
        if (cells > 0 && plain > 0 && firstCells > 0)
            std::printf(
                "%s rows: a screenful of chat cells %.0f us, of plain labels %.1f us (%.1fx; goal at most 20x); "
                "%.2fx the cells' cost at 1000 rows\n",
                rows, cells * 1e6 / kScreenfuls, plain * 1e6 / kScreenfuls, cells / plain, cells / firstCells);
    }
    return 0;
}
