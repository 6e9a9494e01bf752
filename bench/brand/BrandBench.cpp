// The brand pages' speed goals, each beside its baseline:
// - a brand's page from the answer to its first drawn frame: 3 sellers, 3 carousel pictures and a first gallery
//   page of 20 pictures, against the fake service on loopback (goal: under 16 ms);
// - appending page 50 of the browsing history onto the 980 records held, against grouping page 1 (goal: at most
//   2x: a page is grouped onto the open last day, nothing held is looked at again);
// - the waterfall layout of 1,000 tiles of mixed heights against a flow layout of the same tiles (goal: at most
//   1.5x), each placed once and asked for every screenful from the top to the bottom.
#include "Classes/Network/ATUdpConfig.h"
#include "MainMudule/HomePageModule/ATBrandDetailController.h"
#include "MainMudule/HomePageModule/ATBrandDetailSubPhotoController.h"
#include "MainMudule/HomePageModule/ATBrowseRecordController.h"
#include "fake-service/core/FakeService.h"
#include "fake-service/core/FakeServices.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "packages/waterfall/WaterfallLayout.h"
#include "packages/webimage/SDImageCache.h"
#include "packages/webimage/SDWebImageDownloader.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UICollectionView.h"
#include "uikit/controls/UICollectionViewFlowLayout.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

#include <benchmark/benchmark.h>

#include "../support/BenchRatio.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- the brand's page ------------------------------------------------------------------------------------------

struct Service {
    FakeHttpServer http;
    std::unique_ptr<fakeservice::FakeService> frames;
    std::unique_ptr<fakeservice::FakeServices> services;
};
Service* g_service = nullptr;

// The fake service as the app assembles it, reached through the environment the request channel reads.
bool startService() {
    g_service = new Service;
    g_service->frames = fakeservice::FakeService::start();
    if (!g_service->http.start() || !g_service->frames)
        return false;
    g_service->services =
        fakeservice::FakeServices::assemble(*g_service->frames, g_service->http, QUILLORY_FIXTURES_DIR);
    setenv("QUILLORY_SERVICE_HOST", "127.0.0.1", 1);
    setenv("QUILLORY_SERVICE_PORT", std::to_string(g_service->frames->port()).c_str(), 1);
    ATUdpConfig::configApp(3, 0);
    return g_service->services != nullptr;
}

std::shared_ptr<ATBrandDetailSubPhotoController> gallery(const ATBrandDetailController& detail) {
    return std::dynamic_pointer_cast<ATBrandDetailSubPhotoController>(
        detail.pagingView()->listContainer()->currentList());
}

// From the moment the service lets the held brand answer go to the drawn frame of the loaded page (the sellers
// laid out, the first gallery page in), drawn as the desktop window draws it: the whole window into its bitmap at
// the argument's scale (1, the window's default, or 3, the phone's). Pictures are not fetched (no fetcher is
// installed): the first frame shows their placeholders, as on a phone.
void BM_BrandDetailAnswerToFirstFrame(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    auto& frames = *g_service->frames;
    auto window = UIWindow::create();
    window->setFrame(UIScreen::mainScreen().bounds());
    auto bitmap = CGContext::createBitmap(window->bounds().size, double(state.range(0)), true);
    std::size_t sellers = 0, pictures = 0;
    for (auto _ : state) {
        auto root = std::make_shared<UIViewController>();
        auto nav = UINavigationController::create(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        frames.hold("qly.brand.getBrandInfo");
        auto detail = std::make_shared<ATBrandDetailController>();
        detail->setBrandItem(std::make_shared<ATHomePageBrandItem>());
        detail->brandItem->brandId = "101";
        nav->pushViewController(detail, false);
        window->layoutIfNeeded();
        frames.waitUntil([&] { return frames.heldCount("qly.brand.getBrandInfo") == 1; });
        (void)RunLoop::main().runUntil([] { return false; }, 0.05); // the requests made before the answer settle

        const auto start = std::chrono::steady_clock::now();
        frames.releaseHeld("qly.brand.getBrandInfo");
        (void)RunLoop::main().runUntil(
            [&] {
                auto photos = detail->topBrandItem() ? gallery(*detail) : nullptr;
                return photos && photos->dataList().size() == 20;
            },
            5);
        window->layoutIfNeeded();
        LayerRenderer::render(window->layer(), *bitmap);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

        sellers = detail->topBrandItem() ? detail->topBrandItem()->brandList.size() : 0;
        auto photos = gallery(*detail);
        pictures = detail->detailHeader()->imageURLStringsGroup().size() + (photos ? photos->dataList().size() : 0);
        window->setRootViewController(nullptr);
        SDWebImageDownloader::sharedDownloader().cancelAllDownloads();
        SDImageCache::sharedImageCache().clearMemory();
        while (RunLoop::main().runOnce()) {}
    }
    state.counters["sellers"] = double(sellers);
    state.counters["pictures"] = double(pictures);
}
BENCHMARK(BM_BrandDetailAnswerToFirstFrame)
    ->Name("Brand/detail-answer-to-first-frame")
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(3)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

// ---- the browsing history --------------------------------------------------------------------------------------

// Record `i` of the history: newest first, one every 50 minutes, so a page of 20 spans about a day.
nlohmann::json visitJson(int i) {
    return {{"data_id", "V" + std::to_string(i)},
            {"brand_id", std::to_string(100 + i % 45)},
            {"brand_name", "品牌" + std::to_string(i % 45)},
            {"keep_ratio", "92"},
            {"keep_min_ratio", "3"},
            {"keep_max_ratio", "5"},
            {"price", {"168", "平米"}},
            {"give_money", "12,300.00"},
            {"info", {"环保", "包安装"}},
            {"utime", std::to_string(1700000000 - i * 3000)}};
}

// The history's list whose sender answers at once with a full page of 20 records.
std::shared_ptr<ATBrowseRecordList> instantHistory() {
    auto sender = [](const std::string&, const nlohmann::json& params, ATPagedListLoader::Completion done) {
        const int page = std::stoi(params.value("current", std::string("1")));
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < 20; ++i)
            list.push_back(visitJson((page - 1) * 20 + i));
        done(0, 0, std::string(), nlohmann::json{{"list", list}});
    };
    return std::make_shared<ATBrowseRecordList>("qly.brand.getBrowsingList", sender);
}

void BM_HistoryPage(benchmark::State& state) {
    const int page = int(state.range(0));
    std::size_t held = 0, days = 0;
    std::shared_ptr<ATBrowseRecordList> list;
    for (auto _ : state) {
        state.PauseTiming();
        list = instantHistory(); // the last list goes here, untimed
        list->loadFirstPage();
        while (list->nextPage() > 0 && list->nextPage() < page)
            list->loadNextPage();
        state.ResumeTiming();
        if (page == 1)
            list->loadFirstPage();
        else
            list->loadNextPage();
        held = list->sections().recordCount();
        days = list->sections().sections().size();
    }
    state.counters["records"] = double(held);
    state.counters["days"] = double(days);
}
BENCHMARK(BM_HistoryPage)->Arg(1)->Name("Brand/history-group-page-1-baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryPage)->Arg(50)->Name("Brand/history-append-page-50")->Unit(benchmark::kMicrosecond);

// ---- the waterfall ---------------------------------------------------------------------------------------------

constexpr long kTiles = 1000;

// Tile heights between 120 and 299 points, the same for both layouts.
double tileHeight(long item) {
    return 120 + double((item * 7919) % 180);
}

struct Tiles : UICollectionViewDataSource, UICollectionViewDelegateFlowLayout, WaterfallLayoutDelegate {
    double width = 0;
    long numberOfItemsInSection(UICollectionView&, long) override { return kTiles; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, NSIndexPath) override {
        return nullptr;
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, NSIndexPath path) override {
        return CGSizeMake(width, tileHeight(path.row));
    }
    double heightForItemAtIndexPath(WaterfallLayout&, NSIndexPath path, double) override {
        return tileHeight(path.row);
    }
};

// Places the tiles; with the argument 1, also asks for the tiles of every screenful from top to bottom (the flow
// layout looks at every tile for each screenful, the waterfall searches).
template <bool Waterfall>
void BM_TileLayout(benchmark::State& state) {
    const bool scroll = state.range(0) == 1;
    auto tiles = std::make_shared<Tiles>();
    std::shared_ptr<UICollectionViewLayout> layout;
    const UIEdgeInsets inset = UIEdgeInsetsMake(10, 16, 24, 16);
    if constexpr (Waterfall) {
        auto w = std::make_shared<WaterfallLayout>();
        w->columnSpacing = 9;
        w->rowSpacing = 9;
        w->sectionInset = inset;
        w->delegate = tiles;
        layout = w;
    } else {
        auto f = std::make_shared<UICollectionViewFlowLayout>();
        f->minimumInteritemSpacing = 9;
        f->minimumLineSpacing = 9;
        f->sectionInset = inset;
        layout = f;
    }
    auto view = UICollectionView::create(CGRectMake(0, 0, 375, 724), layout);
    tiles->width = (375.0 - 32 - 9) / 2;
    view->dataSource = tiles;
    view->setDelegate(tiles);
    view->reloadData();
    std::size_t seen = 0;
    for (auto _ : state) {
        layout->prepareLayout();
        const CGSize size = layout->collectionViewContentSize();
        seen = 0;
        for (double y = 0; scroll && y < size.height; y += 724)
            seen += layout->layoutAttributesForElementsInRect(CGRectMake(0, y, 375, 724)).size();
        benchmark::DoNotOptimize(seen);
    }
    state.counters["tiles_seen"] = double(seen);
}
BENCHMARK_TEMPLATE(BM_TileLayout, true)
    ->ArgName("screenfuls")
    ->Arg(0)
    ->Arg(1)
    ->Name("Brand/waterfall-1000-tiles")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_TileLayout, false)
    ->ArgName("screenfuls")
    ->Arg(0)
    ->Arg(1)
    ->Name("Brand/flow-1000-tiles-baseline")
    ->Unit(benchmark::kMicrosecond);

void printRatio(const BenchRatioReporter& r, const char* what, const std::string& a, const std::string& b,
                const char* goal) {
    const double x = r.secondsPerIteration(a), y = r.secondsPerIteration(b);
    if (x > 0 && y > 0)
        std::printf("%s: %.1f us against %.1f us, %.2fx (goal: %s)\n", what, x * 1e6, y * 1e6, x / y, goal);
}

} // namespace

int main(int argc, char** argv) {
    (void)RunLoop::main();
    std::string home = (std::filesystem::temp_directory_path() / "quillory-bench-XXXXXX").string();
    if (!mkdtemp(home.data()))
        return 1;
    Sandbox::setHome(home);
    if (!startService()) {
        std::fprintf(stderr, "the fake service did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char* scale : {"1", "3"}) {
        const double detail = reporter.secondsPerIteration(std::string("Brand/detail-answer-to-first-frame/scale:") +
                                                           scale + "/iterations:30/manual_time");
        if (detail > 0)
            std::printf("brand page, answer to first frame at scale %s: %.2f ms (goal: under 16 ms)\n", scale,
                        detail * 1e3);
    }
    printRatio(reporter, "history page 50 onto 980 records against page 1", "Brand/history-append-page-50/50",
               "Brand/history-group-page-1-baseline/1", "at most 2x");
    printRatio(reporter, "waterfall of 1,000 tiles against a flow layout, placed",
               "Brand/waterfall-1000-tiles/screenfuls:0", "Brand/flow-1000-tiles-baseline/screenfuls:0",
               "at most 1.5x");
    printRatio(reporter, "the same, placed and every screenful asked for", "Brand/waterfall-1000-tiles/screenfuls:1",
               "Brand/flow-1000-tiles-baseline/screenfuls:1", "at most 1.5x");
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
