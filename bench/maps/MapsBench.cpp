// The maps kit's speed goals over the generated city:
// - a cold 375 x 450 pt view at 3x (every visible tile rendered by mapnik) at zooms 15, 16.5 and 19, goal under
//   30 ms, against the same roads stroked by plain Cairo into a bitmap of the view's size;
// - a pan frame of the same view from the tile cache (the view's drawRect), goal under 4 ms;
// - the 20 nearest of 5,000 places through the R*Tree, goal under 1 ms, against a linear scan with a sort;
// - driving routes between places of the city through routino, goal under 5 ms each.
#include <benchmark/benchmark.h>

#include "city-map/CityMap.h"
#include "foundation/RunLoop.h"
#include "kits/maps/BMKMapView.h"
#include "kits/maps/BMKSearch.h"
#include "kits/maps/MapData.h"
#include "kits/maps/MapTileCache.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/drawing/UIScreen.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

const CLLocationCoordinate2D kCentre{31.820591, 117.227219};
constexpr double kWidth = 375, kHeight = 450, kScale = 3;

// The tiles a view of kWidth x kHeight points at `zoom` needs (at its rounded zoom level).
std::vector<MapTileKey> visibleTiles(double zoom) {
    const int tz = static_cast<int>(std::lround(zoom));
    const double factor = std::pow(2.0, zoom - tz);
    const auto c = BMKMapPointForCoordinate(kCentre);
    const double left = MapWorld::worldX(c, tz) - kWidth / 2 / factor,
                 top = MapWorld::worldY(c, tz) - kHeight / 2 / factor;
    std::vector<MapTileKey> keys;
    for (int y = int(std::floor(top / 256)); y <= int(std::floor((top + kHeight / factor) / 256)); ++y)
        for (int x = int(std::floor(left / 256)); x <= int(std::floor((left + kWidth / factor) / 256)); ++x)
            keys.push_back({MapStyle().fingerprint(), tz, x, y, int(kScale * 1000)});
    return keys;
}

void BM_ColdView(benchmark::State& state) {
    const double zoom = state.range(0) / 10.0;
    const auto keys = visibleTiles(zoom);
    (void)MapTileCache::renderNow(keys[0], MapStyle()); // the city is read once per process, not per view
    for (auto _ : state)
        for (const auto& key : keys)
            benchmark::DoNotOptimize(MapTileCache::renderNow(key, MapStyle()));
    state.counters["tiles"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_ColdView)
    ->Name("ColdView375x450@3x/mapnik-tiles")
    ->Arg(150)
    ->Arg(165)
    ->Arg(190)
    ->Unit(benchmark::kMillisecond);

// The baseline: the roads of the city stroked by plain Cairo into one bitmap of the view.
void BM_PlainCairoRoads(benchmark::State& state) {
    const double zoom = state.range(0) / 10.0;
    const citymap::City city = citymap::generate(20231031u);
    const auto c = BMKMapPointForCoordinate(kCentre);
    const int w = int(kWidth * kScale), h = int(kHeight * kScale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, kScale, kScale);
        cairo_set_source_rgb(cr, 0.95, 0.94, 0.92);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 6);
        for (const auto& road : city.roads) {
            bool first = true;
            for (auto id : road.nodes) {
                const auto p = BMKMapPointForCoordinate({city.node(id).lat, city.node(id).lon});
                const double x = MapWorld::worldX(p, zoom) - MapWorld::worldX(c, zoom) + kWidth / 2;
                const double y = MapWorld::worldY(p, zoom) - MapWorld::worldY(c, zoom) + kHeight / 2;
                first ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
                first = false;
            }
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_PlainCairoRoads)
    ->Name("ColdView375x450@3x/plain-cairo-roads")
    ->Arg(150)
    ->Arg(165)
    ->Arg(190)
    ->Unit(benchmark::kMillisecond);

// A pan frame: the view moves by a few points and draws itself from cached tiles.
void BM_PanFrameFromCache(benchmark::State& state) {
    ScopedScreen screen{ScreenProfile{}};
    auto map = BMKMapView::create(CGRectMake(0, 0, kWidth, kHeight));
    map->setCenterCoordinate(kCentre);
    map->setZoomLevel(16.5);
    auto ctx = CGContext::createBitmap({kWidth, kHeight}, kScale);
    for (int i = 0; i < 100; ++i) { // warm the cache for the positions the loop visits
        LayerRenderer::render(map->layer(), *ctx);
        RunLoop::main().runUntil([] { return MapTileCache::shared().pendingCount() == 0; }, 5);
        if (!map->hasPendingTiles())
            break;
    }
    int step = 0;
    for (auto _ : state) {
        const double dx = (step++ % 2 ? 1 : -1) * 0.00002;
        map->setCenterCoordinate({kCentre.latitude, kCentre.longitude + dx});
        LayerRenderer::render(map->layer(), *ctx);
    }
    state.counters["pending"] = map->hasPendingTiles() ? 1 : 0;
}
BENCHMARK(BM_PanFrameFromCache)->Name("PanFrame375x450@3x/tile-cache")->Unit(benchmark::kMillisecond);

struct FiveThousand {
    std::string path;
    citymap::City city;
    FiveThousand() : city(citymap::generate(7u, 5000, 20)) {
        path = (std::filesystem::temp_directory_path() / "quillory-bench-places.db").string();
        std::string error;
        if (!citymap::writePlacesDatabase(city, path, error))
            std::fprintf(stderr, "places: %s\n", error.c_str());
    }
    ~FiveThousand() { std::filesystem::remove(path); }
};
FiveThousand& fiveThousand() {
    static FiveThousand data;
    return data;
}

void BM_Nearest20RTree(benchmark::State& state) {
    auto store = PlaceStore::open(fiveThousand().path);
    std::size_t k = 0;
    for (auto _ : state) {
        const auto& p = fiveThousand().city.places[k++ % 5000];
        benchmark::DoNotOptimize(store->nearest({p.lat, p.lon}, 20));
    }
}
BENCHMARK(BM_Nearest20RTree)->Name("Nearest20of5000/rtree")->Unit(benchmark::kMicrosecond);

void BM_Nearest20Scan(benchmark::State& state) {
    const auto& places = fiveThousand().city.places;
    std::size_t k = 0;
    std::vector<std::pair<double, std::size_t>> d(places.size());
    for (auto _ : state) {
        const auto& at = places[k++ % places.size()];
        for (std::size_t i = 0; i < places.size(); ++i)
            d[i] = {CLLocation({at.lat, at.lon}).distanceFromLocation(CLLocation({places[i].lat, places[i].lon})), i};
        std::sort(d.begin(), d.end());
        benchmark::DoNotOptimize(d[19]);
    }
}
BENCHMARK(BM_Nearest20Scan)->Name("Nearest20of5000/linear-scan-sort")->Unit(benchmark::kMicrosecond);

void BM_DrivingRoutes(benchmark::State& state) {
    const citymap::City city = citymap::generate(20231031u);
    BMKDrivingRouteLine line;
    (void)MapSearchWork::drive({city.places[0].lat, city.places[0].lon}, {city.places[1].lat, city.places[1].lon},
                               line);
    std::size_t k = 0, failed = 0;
    for (auto _ : state) {
        for (int r = 0; r < 10; ++r, ++k) {
            const auto& a = city.places[(k * 7) % city.places.size()];
            const auto& b = city.places[(k * 13 + 5) % city.places.size()];
            failed += MapSearchWork::drive({a.lat, a.lon}, {b.lat, b.lon}, line) != BMK_SEARCH_NO_ERROR;
        }
    }
    state.counters["per_route"] =
        benchmark::Counter(10, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["failed"] = static_cast<double>(failed);
}
BENCHMARK(BM_DrivingRoutes)->Name("DrivingRoutes/10-routes")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    (void)RunLoop::main(); // this thread is the main thread
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
