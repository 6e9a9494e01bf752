// Speed of the view layer: solving a screen of 100 constrained views (and re-solving after one constant
// changes), screens of cards of labels at 100 and 1,000 views, a screenful of a long table, measuring a
// 200-character mixed CJK and Latin label, and rendering a full screen to PNG. Each benchmark also times a baseline
// in the same run, and reports both and their ratio as counters; each says what its baseline does. Solving is timed
// apart from making the views: the views and their constraints are made outside the timed region.
#include "foundation/RunLoop.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/solver/LayoutSolver.h"
#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/UIWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kViews = 100;

// Ten columns of ten rows: each row hangs below the one above, the columns share the width, heights are
// preferences with a minimum.
struct Screen {
    std::shared_ptr<UIView> root = UIView::create(CGRectMake(0, 0, 375, 812));
    std::vector<std::shared_ptr<UIView>> views;
    std::shared_ptr<NSLayoutConstraint> firstTop;

    explicit Screen(bool constrained) {
        for (int i = 0; i < kViews; ++i) {
            auto v = UIView::create();
            root->addSubview(v);
            views.push_back(v);
        }
        if (constrained)
            constrain();
    }
    void constrain() {
        for (int i = 0; i < kViews; ++i) {
            int col = i % 10, row = i / 10;
            auto v = views[i];
            auto made = v->mas_makeConstraints([&](ConstraintMaker& make) {
                if (row == 0)
                    make.top().equalTo(root).offset(44);
                else
                    make.top().equalTo(views[i - 10]->mas_bottom()).offset(4);
                if (col == 0)
                    make.left().equalTo(root).offset(8);
                else
                    make.left().equalTo(views[i - 1]->mas_right()).offset(2);
                if (col == 9)
                    make.right().equalTo(root).offset(-8);
                else
                    make.width().equalTo(views[i + 1]);
                make.height().mas_equalTo(60).priorityHigh();
                make.height().greaterThanOrEqualTo(20);
            });
            if (i == 0)
                firstTop = made[0];
        }
    }
    // The same frames, set by hand.
    void placeByHand() {
        double w = (375 - 16 - 9 * 2) / 10.0;
        for (int i = 0; i < kViews; ++i) {
            int col = i % 10, row = i / 10;
            views[i]->setFrame(CGRectMake(8 + col * (w + 2), 44 + row * 64, w, 60));
        }
    }
};

template <class F>
double microseconds(int repeats, F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / repeats;
}

// Puts our time per iteration, the baseline's and their ratio next to the benchmark's own figures.
void report(benchmark::State& state, std::chrono::steady_clock::time_point start, double baselineUs) {
    double total = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    double ours = state.iterations() ? total / double(state.iterations()) : 0;
    state.counters["ours_us"] = ours;
    state.counters["baseline_us"] = baselineUs;
    state.counters["ratio"] = baselineUs > 0 ? ours / baselineUs : 0;
}

// Our time per iteration from the manual timer, the baseline's and their ratio next to the benchmark's own figures.
void reportManual(benchmark::State& state, double oursTotalUs, double baselineUs) {
    double ours = state.iterations() ? oursTotalUs / double(state.iterations()) : 0;
    state.counters["ours_us"] = ours;
    state.counters["baseline_us"] = baselineUs;
    state.counters["ratio"] = baselineUs > 0 ? ours / baselineUs : 0;
}

template <class Make, class Run>
void timeApart(benchmark::State& state, double& totalUs, Make&& make, Run&& run) {
    for (auto _ : state) {
        auto subject = make();
        auto t0 = std::chrono::steady_clock::now();
        run(subject);
        double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(us / 1e6);
        totalUs += us;
    }
}

// Baseline: the same views placed by hand at the frames the constraints give, and laid out.
void BM_SolveScreenOf100Views(benchmark::State& state) {
    double baseline = 0;
    for (int i = 0; i < 20; ++i) {
        Screen s(false);
        auto t0 = std::chrono::steady_clock::now();
        s.placeByHand();
        s.root->layoutIfNeeded();
        baseline += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 20;
    }
    double total = 0;
    timeApart(
        state, total, [] { return std::make_unique<Screen>(true); },
        [](auto& s) {
            s->root->layoutIfNeeded();
            benchmark::DoNotOptimize(s->views.back()->frame());
        });
    reportManual(state, total, baseline);
}
BENCHMARK(BM_SolveScreenOf100Views)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Baseline: moving the first view by hand and laying out again.
void BM_ResolveAfterOneConstantChange(benchmark::State& state) {
    Screen hand(false);
    double baseline = microseconds(200, [&, flip = false]() mutable {
        flip = !flip;
        hand.placeByHand();
        hand.views[0]->setFrame(CGRectMake(8, flip ? 50 : 44, hand.views[0]->frame().size.width, 60));
        hand.root->layoutIfNeeded();
    });
    Screen s(true);
    s.root->layoutIfNeeded();
    bool flip = false;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        flip = !flip;
        s.firstTop->setConstant(flip ? 50 : 44);
        s.root->layoutIfNeeded();
        benchmark::DoNotOptimize(s.views.back()->frame());
    }
    report(state, start, baseline);
}
BENCHMARK(BM_ResolveAfterOneConstantChange)->Unit(benchmark::kMicrosecond);

// The grid of the screen above written straight to the solver, with the variables the engine gives each view (x, y,
// width, height in the root's space): the system bench/uikit/kiwi_edit_variables.py builds for kiwi's edit
// variables.
struct SolverGrid {
    using Rel = LayoutSolver::Relation;
    LayoutSolver solver;
    std::vector<LayoutSolver::Variable> vars; // x, y, w, h per view; the root first
    LayoutSolver::ConstraintId firstTop = 0;

    SolverGrid() {
        for (int i = 0; i < 4 * (kViews + 1); ++i)
            vars.push_back(solver.newVariable());
        auto x = [&](int v) { return vars[std::size_t(4 * v)]; };
        auto y = [&](int v) { return vars[std::size_t(4 * v + 1)]; };
        auto w = [&](int v) { return vars[std::size_t(4 * v + 2)]; };
        auto h = [&](int v) { return vars[std::size_t(4 * v + 3)]; };
        auto add = [&](LayoutSolver::Expression e, Rel r, double priority) {
            return solver.addConstraint(e, r, priority);
        };
        add({{{x(0), 1}}, 0}, Rel::equal, 1000);
        add({{{y(0), 1}}, 0}, Rel::equal, 1000);
        add({{{w(0), 1}}, -375}, Rel::equal, 1000);
        add({{{h(0), 1}}, -812}, Rel::equal, 1000);
        for (int i = 0; i < kViews; ++i) {
            const int v = i + 1, col = i % 10, row = i / 10;
            auto top = row == 0 ? add({{{y(v), 1}, {y(0), -1}}, -44}, Rel::equal, 1000)
                                : add({{{y(v), 1}, {y(v - 10), -1}, {h(v - 10), -1}}, -4}, Rel::equal, 1000);
            if (i == 0)
                firstTop = top;
            if (col == 0)
                add({{{x(v), 1}, {x(0), -1}}, -8}, Rel::equal, 1000);
            else
                add({{{x(v), 1}, {x(v - 1), -1}, {w(v - 1), -1}}, -2}, Rel::equal, 1000);
            if (col == 9)
                add({{{x(v), 1}, {w(v), 1}, {x(0), -1}, {w(0), -1}}, 8}, Rel::equal, 1000);
            else
                add({{{w(v), 1}, {w(v + 1), -1}}, 0}, Rel::equal, 1000);
            add({{{h(v), 1}}, -60}, Rel::equal, 750);
            add({{{h(v), 1}}, -20}, Rel::greaterOrEqual, 1000);
        }
    }
};

// The solver alone: the first top's constant changes and every variable's value is read, as kiwi's suggestValue and
// updateVariables do. No baseline in this program: bench/uikit/kiwi_edit_variables.py times kiwi on the same grid.
void BM_SolverConstantChangeGridOf100(benchmark::State& state) {
    SolverGrid grid;
    bool flip = false;
    double sum = 0;
    for (auto _ : state) {
        flip = !flip;
        (void)grid.solver.setConstant(grid.firstTop, flip ? -50 : -44);
        for (auto v : grid.vars)
            sum += grid.solver.value(v);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SolverConstantChangeGridOf100)->Unit(benchmark::kMicrosecond);

// The cards of BM_CardsAfterOneConstantChange written straight to the solver as the engine writes them (the labels'
// intrinsic sizes as their four inequalities), for bench/uikit/kiwi_edit_variables.py's second case.
struct SolverCards {
    using Rel = LayoutSolver::Relation;
    LayoutSolver solver;
    std::vector<LayoutSolver::Variable> vars; // x, y, w, h per view; the root first, then card, title, subtitle
    LayoutSolver::ConstraintId firstTop = 0;

    explicit SolverCards(int cards) {
        for (int i = 0; i < 4 * (3 * cards + 1); ++i)
            vars.push_back(solver.newVariable());
        auto var = [&](int view, int k) { return vars[std::size_t(4 * view + k)]; };
        auto add = [&](LayoutSolver::Expression e, Rel r, double priority) {
            return solver.addConstraint(e, r, priority);
        };
        auto intrinsic = [&](int v, double w, double h, double compression, double hugging) {
            add({{{var(v, 2), 1}}, -w}, Rel::greaterOrEqual, compression);
            add({{{var(v, 2), 1}}, -w}, Rel::lessOrEqual, hugging);
            add({{{var(v, 3), 1}}, -h}, Rel::greaterOrEqual, 750);
            add({{{var(v, 3), 1}}, -h}, Rel::lessOrEqual, 250);
        };
        add({{{var(0, 0), 1}}, 0}, Rel::equal, 1000);
        add({{{var(0, 1), 1}}, 0}, Rel::equal, 1000);
        add({{{var(0, 2), 1}}, -375}, Rel::equal, 1000);
        add({{{var(0, 3), 1}}, -812}, Rel::equal, 1000);
        for (int i = 0; i < cards; ++i) {
            const int c = 1 + 3 * i, t = c + 1, s = c + 2;
            intrinsic(t, 60 + (i * 37) % 140, 20, 750, 251);
            intrinsic(s, 90 + (i * 53) % 200, 16, 749, 250);
            auto top = i == 0 ? add({{{var(c, 1), 1}, {var(0, 1), -1}}, -44}, Rel::equal, 1000)
                              : add({{{var(c, 1), 1}, {var(c - 3, 1), -1}, {var(c - 3, 3), -1}}, -8}, Rel::equal, 1000);
            if (i == 0)
                firstTop = top;
            add({{{var(c, 0), 1}, {var(0, 0), -1}}, -8}, Rel::equal, 1000);
            add({{{var(c, 0), 1}, {var(c, 2), 1}, {var(0, 0), -1}, {var(0, 2), -1}}, 8}, Rel::equal, 1000);
            add({{{var(t, 0), 1}, {var(c, 0), -1}}, -12}, Rel::equal, 1000);
            add({{{var(t, 1), 1}, {var(c, 1), -1}}, -10}, Rel::equal, 1000);
            add({{{var(t, 1), 1}, {var(t, 3), 1}, {var(c, 1), -1}, {var(c, 3), -1}}, 10}, Rel::equal, 1000);
            add({{{var(s, 0), 1}, {var(t, 0), -1}, {var(t, 2), -1}}, -8}, Rel::equal, 1000);
            add({{{var(s, 0), 1}, {var(s, 2), 1}, {var(c, 0), -1}, {var(c, 2), -1}}, 12}, Rel::equal, 1000);
            add({{{var(s, 1), 1}, {var(s, 3), 0.5}, {var(t, 1), -1}, {var(t, 3), -0.5}}, 0}, Rel::equal, 1000);
        }
    }
};

// The solver alone on the cards: the first card's top changes (every card moves) and every value is read.
void BM_SolverConstantChangeCardsOf100(benchmark::State& state) {
    SolverCards cards(33);
    bool flip = false;
    double sum = 0;
    for (auto _ : state) {
        flip = !flip;
        (void)cards.solver.setConstant(cards.firstTop, flip ? -50 : -44);
        for (auto v : cards.vars)
            sum += cards.solver.value(v);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SolverConstantChangeCardsOf100)->Unit(benchmark::kMicrosecond);

// A view standing in for a one-line label: a fixed intrinsic size, so the solver's work is timed, not text
// measuring.
class SizedView : public UIView {
public:
    explicit SizedView(CGSize size) : size_(size) {}
    CGSize intrinsicContentSize() const override { return size_; }

private:
    CGSize size_;
};

// Cards stacked down the screen, each a container with a title and a subtitle on one line: the chain card edge ->
// title -> subtitle -> card edge is pinned at both ends, and the two widths are their intrinsic-size inequalities
// with the labels' hugging (251 / 250) and compression (750 / 749) priorities, so long texts squeeze the subtitle.
struct CardScreen {
    std::shared_ptr<UIView> root = UIView::create(CGRectMake(0, 0, 375, 812));
    std::vector<std::shared_ptr<UIView>> views;
    std::shared_ptr<NSLayoutConstraint> firstTop;

    CardScreen(int viewCount, bool constrained) {
        std::shared_ptr<UIView> previous;
        for (int i = 0; i < viewCount / 3; ++i) {
            auto card = UIView::create();
            auto title = std::make_shared<SizedView>(CGSizeMake(60 + (i * 37) % 140, 20));
            auto subtitle = std::make_shared<SizedView>(CGSizeMake(90 + (i * 53) % 200, 16));
            title->setContentHuggingPriority(251, UILayoutConstraintAxis::horizontal);
            subtitle->setContentCompressionResistancePriority(749, UILayoutConstraintAxis::horizontal);
            root->addSubview(card);
            card->addSubview(title);
            card->addSubview(subtitle);
            views.insert(views.end(), {card, title, subtitle});
            if (!constrained)
                continue;
            auto made = card->mas_makeConstraints([&](ConstraintMaker& make) {
                if (previous)
                    make.top().equalTo(previous->mas_bottom()).offset(8);
                else
                    make.top().equalTo(root).offset(44);
                make.left().equalTo(root).offset(8);
                make.right().equalTo(root).offset(-8);
            });
            if (!previous)
                firstTop = made[0];
            title->mas_makeConstraints([&](ConstraintMaker& make) {
                make.left().equalTo(card).offset(12);
                make.top().equalTo(card).offset(10);
                make.bottom().equalTo(card).offset(-10);
            });
            subtitle->mas_makeConstraints([&](ConstraintMaker& make) {
                make.left().equalTo(title->mas_right()).offset(8);
                make.right().equalTo(card).offset(-12);
                make.centerY().equalTo(title);
            });
            previous = card;
        }
    }
};

// Baseline: the same views placed by hand at the frames the solver gave, and laid out.
void BM_SolveCardsOfLabels(benchmark::State& state) {
    const int count = int(state.range(0));
    std::vector<CGRect> frames;
    {
        CardScreen solved(count, true);
        solved.root->layoutIfNeeded();
        for (auto& v : solved.views)
            frames.push_back(v->frame());
    }
    double baseline = 0;
    for (int i = 0; i < 10; ++i) {
        CardScreen s(count, false);
        auto t0 = std::chrono::steady_clock::now();
        for (std::size_t k = 0; k < s.views.size(); ++k)
            s.views[k]->setFrame(frames[k]);
        s.root->layoutIfNeeded();
        baseline += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 10;
    }
    double total = 0;
    timeApart(
        state, total, [count] { return std::make_unique<CardScreen>(count, true); },
        [](auto& s) {
            s->root->layoutIfNeeded();
            benchmark::DoNotOptimize(s->views.back()->frame());
        });
    reportManual(state, total, baseline);
}
BENCHMARK(BM_SolveCardsOfLabels)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Baseline: moving every card by hand (what the constant change does to the frames) and laying out again.
void BM_CardsAfterOneConstantChange(benchmark::State& state) {
    CardScreen s(100, true);
    s.root->layoutIfNeeded();
    CardScreen hand(100, false);
    std::vector<CGRect> frames;
    for (auto& v : s.views)
        frames.push_back(v->frame());
    double baseline = microseconds(200, [&, flip = false]() mutable {
        flip = !flip;
        for (std::size_t k = 0; k < hand.views.size(); ++k) {
            CGRect f = frames[k];
            if (k % 3 == 0)
                f.origin.y += flip ? 6 : 0;
            hand.views[k]->setFrame(f);
        }
        hand.root->layoutIfNeeded();
    });
    bool flip = false;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        flip = !flip;
        s.firstTop->setConstant(flip ? 50 : 44);
        s.root->layoutIfNeeded();
        benchmark::DoNotOptimize(s.views.back()->frame());
    }
    report(state, start, baseline);
}
BENCHMARK(BM_CardsAfterOneConstantChange)->Unit(benchmark::kMicrosecond);

// A table of rows whose heights the delegate gives (44 or 60 points), one cell identifier.
struct TallTable : UITableViewDataSource, UITableViewDelegate {
    long rows = 0;
    long numberOfRowsInSection(UITableView&, long) override { return rows; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& t, NSIndexPath p) override {
        return t.dequeueReusableCellWithIdentifier("row", p);
    }
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath p) override {
        return p.row % 3 ? 44.0 : 60.0;
    }
};

std::shared_ptr<UITableView> makeTable(const std::shared_ptr<TallTable>& model) {
    auto table = UITableView::create(CGRectMake(0, 0, 375, 812));
    table->registerCell("row", [](const std::string& id) {
        return std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, id);
    });
    table->dataSource = model;
    table->setDelegate(model);
    table->layoutIfNeeded();
    return table;
}

// Scrolls down by one screen (back to the top at the end) and lays out the rows now on screen.
void scrollOneScreen(UITableView& table, double& y) {
    y += table.bounds().size.height;
    if (y + table.bounds().size.height > table.contentSize().height)
        y = 0;
    table.setContentOffset({0, y});
}

// Baseline: the same screenful in a table of 1,000 rows; ours: in a table of 100,000 rows.
void BM_TableScreenfulOf100000Rows(benchmark::State& state) {
    auto small = std::make_shared<TallTable>();
    small->rows = 1000;
    auto smallTable = makeTable(small);
    double smallY = 0;
    double baseline = microseconds(2000, [&] { scrollOneScreen(*smallTable, smallY); });
    auto large = std::make_shared<TallTable>();
    large->rows = 100000;
    auto largeTable = makeTable(large);
    double y = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        scrollOneScreen(*largeTable, y);
    report(state, start, baseline);
}
BENCHMARK(BM_TableScreenfulOf100000Rows)->Unit(benchmark::kMicrosecond);

std::string mixedText() {
    std::string s;
    const char* parts[] = {"装修", "Quillory", "师傅", " tile ", "品牌", "2024", "门店", " ok "};
    std::size_t units = 0;
    for (int i = 0; units < 200; ++i) {
        std::string p = parts[i % 8];
        s += p;
        units += (p[0] & 0x80) ? 2 : p.size();
    }
    return s;
}

void BM_MeasureMixedLabel(benchmark::State& state) {
    auto label = UILabel::create();
    label->setNumberOfLines(0);
    label->setFont(UIFont::systemFontOfSize(15));
    label->setText(mixedText());
    double baseline;
    {
        ScopedTextEngine fixed(TextEngine::fixed());
        baseline = microseconds(50, [&] { benchmark::DoNotOptimize(label->sizeThatFits({300, 0})); });
    }
    ScopedTextEngine pango(TextEngine::pango());
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(label->sizeThatFits({300, 0}));
    report(state, start, baseline);
}
BENCHMARK(BM_MeasureMixedLabel)->Unit(benchmark::kMicrosecond);

void BM_RenderScreenToPNG(benchmark::State& state) {
    auto window = UIWindow::create();
    window->setBackgroundColor(UIColor::whiteColor());
    for (int i = 0; i < 12; ++i) {
        auto card = UIView::create(CGRectMake(16, 60 + i * 60, 343, 52));
        card->setBackgroundColor(UIColor::colorWithWhite(0.96, 1));
        card->layer().setCornerRadius(8);
        card->layer().setBorderWidth(1);
        card->layer().setBorderColor(UIColor::colorWithWhite(0.9, 1));
        auto label = UILabel::create(CGRectMake(12, 8, 300, 36));
        label->setText("第 " + std::to_string(i + 1) + " 条 report 记录");
        card->addSubview(label);
        window->addSubview(card);
    }
    // Baseline: encoding a blank bitmap of the same size, the part no renderer can avoid.
    auto blank = CGContext::createBitmap(window->bounds().size, 3, false);
    auto blankImage = blank->makeImage();
    double baseline = microseconds(3, [&] { benchmark::DoNotOptimize(UIImagePNGRepresentation(blankImage)); });
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto image = LayerRenderer::image(window->layer());
        benchmark::DoNotOptimize(UIImagePNGRepresentation(image));
    }
    report(state, start, baseline);
}
BENCHMARK(BM_RenderScreenToPNG)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    RunLoop::main();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
