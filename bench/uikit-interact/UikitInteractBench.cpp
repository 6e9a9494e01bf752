// The 10,000-row table (reload, then scrolling through every row a screenful at a time) against a baseline that
// lays out the same rows as plain views created for every row; and a navigation push/pop cycle against adding and
// removing the same pages' views by hand. Counters report cells created against rows shown.
#include "foundation/Clock.h"
#include "foundation/ManualClock.h"
#include "foundation/RunLoop.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr long kRows = 10000;
constexpr double kHeight = 812;
constexpr double kRowHeight = 44;

struct Rows : UITableViewDataSource {
    long numberOfRowsInSection(UITableView&, long) override { return kRows; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& t, NSIndexPath p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "row");
            auto label = UILabel::create(CGRectMake(15, 0, 300, 44));
            label->setTag(1);
            cell->contentView()->addSubview(label);
        }
        std::static_pointer_cast<UILabel>(cell->contentView()->viewWithTag(1))->setText(std::to_string(p.row));
        return cell;
    }
};

// Reload, then one offset per screenful down to the end.
void BM_TableReloadAndScrollEveryRow(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::fixed()};
    auto rows = std::make_shared<Rows>();
    std::size_t created = 0, screens = 0;
    for (auto _ : state) {
        auto table = UITableView::create(CGRectMake(0, 0, 375, kHeight));
        table->dataSource = rows;
        table->reloadData();
        double end = kRows * kRowHeight - kHeight;
        for (double y = 0; y <= end; y += kHeight) {
            table->setContentOffset({0, y});
            ++screens;
        }
        created += table->createdCellCount();
    }
    state.counters["cells_created"] = benchmark::Counter(double(created) / double(state.iterations()));
    state.counters["rows_shown"] = double(kRows);
    state.counters["per_screenful"] =
        benchmark::Counter(double(screens), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TableReloadAndScrollEveryRow)->Unit(benchmark::kMillisecond);

// Baseline: the same screenfuls with fresh labels made for every row shown, nothing reused.
void BM_BaselineFreshViewsPerScreenful(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::fixed()};
    std::size_t screens = 0;
    for (auto _ : state) {
        auto host = UIView::create(CGRectMake(0, 0, 375, kHeight));
        long perScreen = long(std::ceil(kHeight / kRowHeight));
        for (long first = 0; first < kRows; first += perScreen) {
            for (auto& s : std::vector<std::shared_ptr<UIView>>(host->subviews()))
                s->removeFromSuperview();
            for (long r = first; r < std::min(kRows, first + perScreen); ++r) {
                auto label = UILabel::create(CGRectMake(15, double(r - first) * kRowHeight, 300, 44));
                label->setText(std::to_string(r));
                host->addSubview(label);
            }
            ++screens;
        }
    }
    state.counters["per_screenful"] =
        benchmark::Counter(double(screens), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BaselineFreshViewsPerScreenful)->Unit(benchmark::kMillisecond);

void BM_NavigationPushPopCycle(benchmark::State& state) {
    auto window = UIWindow::create();
    auto nav = UINavigationController::create(std::make_shared<UIViewController>());
    window->setRootViewController(nav);
    for (auto _ : state) {
        auto page = std::make_shared<UIViewController>();
        nav->pushViewController(page, false);
        nav->popViewControllerAnimated(false);
    }
}
BENCHMARK(BM_NavigationPushPopCycle);

// Baseline: the same page's view added over the root's and taken away again, without a life cycle.
void BM_BaselineAddRemovePageView(benchmark::State& state) {
    auto window = UIWindow::create();
    auto root = UIView::create(window->bounds());
    window->addSubview(root);
    for (auto _ : state) {
        auto page = std::make_shared<UIViewController>();
        auto v = page->view();
        v->setFrame(root->bounds());
        root->addSubview(v);
        v->removeFromSuperview();
    }
}
BENCHMARK(BM_BaselineAddRemovePageView);

} // namespace

BENCHMARK_MAIN();
