// Speed of the view layer: solving a screen of 100 constrained views (and re-solving after one constant
// changes), measuring a 200-character mixed CJK and Latin label, and rendering a full screen to PNG. Each
// benchmark also times a baseline of the same work done the plain way in the same run, and reports both and
// their ratio as counters.
#include "foundation/RunLoop.h"
#include "uikit/ConstraintMaker.h"
#include "uikit/LayerRenderer.h"
#include "uikit/UILabel.h"
#include "uikit/UIWindow.h"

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

void BM_SolveScreenOf100Views(benchmark::State& state) {
    double baseline = microseconds(20, [] {
        Screen s(false);
        s.placeByHand();
        s.root->layoutIfNeeded();
    });
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Screen s(true);
        s.root->layoutIfNeeded();
        benchmark::DoNotOptimize(s.views.back()->frame());
    }
    report(state, start, baseline);
}
BENCHMARK(BM_SolveScreenOf100Views)->Unit(benchmark::kMicrosecond);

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
