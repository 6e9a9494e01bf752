// Speed of the desktop host: frames per second while a 1,000-row table scrolls in the window (on a private Xvfb
// display; skipped without Xvfb), and the frame after one label changed against a full redraw of the same screen
// (goal: the one-label frame at least 5x faster). Counters: fps; label_frame_us, full_frame_us and their ratio.
#include "host/HostCompositor.h"
#include "host/HostWindow.h"
#include "host/VirtualDisplay.h"

#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"
#include "uikit/controls/UITableViewCell.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

// At 44 points a row this makes 44000 points of content, so the 672-point table can scroll to
// 43328, the turning point in BM_ScrollTableInWindow.
constexpr long kRows = 1000;

class Rows : public UITableViewDataSource {
public:
    long numberOfRowsInSection(UITableView&, long) override { return kRows; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "row");
            auto label = std::make_shared<UILabel>(CGRectMake(16, 12, 300, 20));
            label->setTag(1);
            cell->contentView()->addSubview(label);
        }
        if (auto label = std::dynamic_pointer_cast<UILabel>(cell->contentView()->subviews().front()))
            label->setText("第 " + std::to_string(path.row + 1) + " 行 · 工长 · 水电改造");
        return cell;
    }
};

// A screen of the app's kind: a header of labels over a long table.
struct Screen {
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<UITableView> table = UITableView::create(CGRectMake(0, 140, 375, 672));
    std::vector<std::shared_ptr<UILabel>> labels;

    // Ends with a finished layout, so neither benchmark times the first set-up. The labels start
    // at 50, 72, 94 and 116; the last ends at 136, above the table at 140, so a label change does
    // not touch the rows.
    Screen() {
        window->setBackgroundColor(UIColor::whiteColor());
        for (int i = 0; i < 4; ++i) {
            auto label = std::make_shared<UILabel>(CGRectMake(16, 50 + 22 * i, 343, 20));
            label->setText("工单 " + std::to_string(i) + "：卫生间防水与水电改造");
            window->addSubview(label);
            labels.push_back(label);
        }
        table->rowHeight = 44;
        table->dataSource = rows;
        window->addSubview(table);
        window->makeKeyAndVisible();
        table->reloadData();
        window->layoutIfNeeded();
    }
};

double microseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Times both kinds of frame in the same iteration, so they run under the same conditions. The
// benchmark's own time is their sum; the counters hold the separate averages.
void BM_LabelChangeAgainstFullRedraw(benchmark::State& state) {
    Screen screen;
    HostCompositor compositor(screen.window, 2);
    // Draws the screen once up front, so that the first label frame is not charged for it.
    compositor.update();
    int flip = 0;
    double labelTime = 0, fullTime = 0;
    long frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // The two texts alternate so that each iteration gives the label a different string;
        // setting the same one again might leave nothing to draw.
        screen.labels[1]->setText(flip++ % 2 ? "已接单" : "待接单");
        benchmark::DoNotOptimize(compositor.update());
        auto t1 = std::chrono::steady_clock::now();
        // The full redraw comes second, so the next iteration's label frame starts from a screen
        // that is up to date.
        compositor.invalidateAll();
        benchmark::DoNotOptimize(compositor.update());
        auto t2 = std::chrono::steady_clock::now();
        labelTime += microseconds(t1 - t0);
        fullTime += microseconds(t2 - t1);
        ++frames;
    }
    state.counters["label_frame_us"] = labelTime / double(frames);
    state.counters["full_frame_us"] = fullTime / double(frames);
    state.counters["full_over_label"] = fullTime / labelTime;
}
BENCHMARK(BM_LabelChangeAgainstFullRedraw)->Unit(benchmark::kMicrosecond);

void BM_ScrollTableInWindow(benchmark::State& state) {
    if (!VirtualDisplay::isAvailable()) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    // Declared before the screen and the host window, so it is destroyed after them and the
    // display outlives its window.
    VirtualDisplay display;
    if (display.name().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    // X clients find their server through DISPLAY, so it is set before the window opens; the 1
    // replaces a value already there.
    setenv("DISPLAY", display.name().c_str(), 1);
    Screen screen;
    HostOptions options;
    auto host = HostWindow::open(screen.window, options);
    if (!host) {
        state.SkipWithError(host.error().c_str());
        return;
    }
    HostWindow& window = *host.value();
    window.runUntil([] { return false; }, 0.2); // first frame, window mapped
    double offset = 0, step = 9;
    const auto start = std::chrono::steady_clock::now();
    long frames = 0;
    for (auto _ : state) {
        offset += step;
        // Turns round at either end by undoing the step and taking one the other way. From 43326
        // the next offset would be 43335, past 43328, so step becomes -9 and the offset 43335 - 18
        // = 43317. At the top, -9 becomes 9.
        if (offset > kRows * 44 - 672 || offset < 0)
            step = -step, offset += 2 * step;
        screen.table->setContentOffset({0, offset});
        const std::size_t before = window.framesPresented();
        // Waits for a newly presented frame, up to the limit of 2, before scrolling again, so that
        // several steps do not merge into one frame.
        window.runUntil([&] { return window.framesPresented() > before; }, 2);
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] = double(frames) / seconds;
    window.shutdown();
}
BENCHMARK(BM_ScrollTableInWindow)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
