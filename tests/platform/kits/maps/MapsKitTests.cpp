// The maps kit over the generated city: place queries, searches, routes, styles, the renderer and the map view.
#include "kits/mapkit/MKMapItem.h"
#include "kits/maps/BMKMapView.h"
#include "kits/maps/BMKSearch.h"
#include "kits/maps/MapData.h"
#include "kits/maps/MapTileCache.h"
#include "kits/maps/MapTilePainter.h"
#include "kits/maps/MapTileRenderer.h"

#include "city-map/CityMap.h"
#include "foundation/NSFileManager.h"
#include "support/MainLoopWait.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

// The tests run the maps kit on a generated city, from the place database and the searches up to
// the renderer, the tile painter and the map view. MapData names the folder, PlaceStore and
// MapTileRenderer read their files from it, and searches answer later on the main queue. The map
// view draws from a tile cache that fills while the main loop turns, so a drawing may need several
// passes. Folder, search work and cache are shared by the whole process: after a change of folder
// the other two must be reset, as the fixture does.
const CLLocationCoordinate2D kCentre{31.820591, 117.227219};

// One object takes the four delegate roles. An empty optional means that no answer has come yet,
// and a later answer replaces an earlier one, whereas region changes are kept in order.
struct Answers : BMKGeoCodeSearchDelegate, BMKPoiSearchDelegate, BMKRouteSearchDelegate, BMKMapViewDelegate {
    std::optional<std::pair<BMKReverseGeoCodeSearchResult, BMKSearchErrorCode>> reverse;
    std::optional<std::pair<BMKPOISearchResult, BMKSearchErrorCode>> poi;
    std::optional<std::pair<BMKDrivingRouteResult, BMKSearchErrorCode>> route;
    std::vector<BMKRegionChangeReason> changes;
    void onGetReverseGeoCodeResult(BMKGeoCodeSearch&, const BMKReverseGeoCodeSearchResult& r,
                                   BMKSearchErrorCode e) override {
        reverse = {r, e};
    }
    void onGetPoiResult(BMKPoiSearch&, const BMKPOISearchResult& r, BMKSearchErrorCode e) override { poi = {r, e}; }
    void onGetDrivingRouteResult(BMKRouteSearch&, const BMKDrivingRouteResult& r, BMKSearchErrorCode e) override {
        route = {r, e};
    }
    void mapView_regionDidChangeAnimated(BMKMapView&, bool, BMKRegionChangeReason reason) override {
        changes.push_back(reason);
    }
};

class MapsKit : public ::testing::Test {
protected:
    // The folder is switched back first; reload and clear then drop what was read from a test's
    // own folder, which the sandbox member still holds until this body has finished.
    ~MapsKit() override {
        MapData::setFolder("");
        MapSearchWork::reload();
        MapTileCache::shared().clear();
    }
    // A folder with the given files of the real package copied or replaced.
    std::string brokenFolder(const std::string& places, const std::string& drawing) {
        const std::string dir = sandbox.path("city");
        (void)NSFileManager::defaultManager().createDirectoryAtPath(dir);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the folder is put to use.
        std::ofstream(dir + "/places.db") << places;
        std::ofstream(dir + "/city.geojson") << drawing;
        MapData::setFolder(dir);
        // This has to follow setFolder: places or tiles kept from the real package would otherwise
        // hide the damaged files.
        MapSearchWork::reload();
        MapTileCache::shared().clear();
        return dir;
    }
    TestSandbox sandbox;
};

// The number of pixels that differ between two pictures of the same size (all of them when the sizes differ).
long differingPixels(const CGImageRef& a, const CGImageRef& b) {
    // A missing picture or a different size gives -1, which fails a check for equality with 0 as
    // well as a check for more than 0.
    if (!a || !b || a->width() != b->width() || a->height() != b->height())
        return -1;
    long n = 0;
    for (int y = 0; y < a->height(); ++y)
        for (int x = 0; x < a->width(); ++x)
            n += a->pixelRGBA(x, y) != b->pixelRGBA(x, y);
    return n;
}

double metres(CLLocationCoordinate2D a, CLLocationCoordinate2D b) {
    return CLLocation(a).distanceFromLocation(CLLocation(b));
}

} // namespace

TEST_F(MapsKit, NearestPlacesMatchALinearScan) {
    auto store = PlaceStore::open(MapData::placesPath());
    ASSERT_TRUE(store);
    // The city is generated again so that its places can be scanned directly. It has to hold the
    // same places as the packaged database, or the distances below would not agree.
    const citymap::City city = citymap::generate(20231031u);
    for (auto at : {kCentre, CLLocationCoordinate2D{31.83, 117.21}}) {
        auto near = store->nearest(at, 20);
        ASSERT_EQ(near.size(), 20u);
        std::vector<double> scan;
        for (const auto& p : city.places)
            scan.push_back(metres(at, {p.lat, p.lon}));
        // Distances are compared rank by rank and not by place, so two places equally far away may
        // come in either order.
        std::sort(scan.begin(), scan.end());
        for (std::size_t i = 0; i < near.size(); ++i)
            EXPECT_NEAR(metres(at, near[i].pt), scan[i], 5) << i;
    }
    EXPECT_TRUE(store->nearest({48.85, 2.35}, 20).empty()) << "no place near Paris";
    // A NaN position finds nothing instead of matching places at random.
    EXPECT_TRUE(store->nearest({NAN, 117.2}, 20).empty());
}

TEST_F(MapsKit, KeywordSearchTreatsEveryKeyAsPlainText) {
    auto store = PlaceStore::open(MapData::placesPath());
    ASSERT_TRUE(store);
    const auto communities = store->keyword("合肥市", "小区", 20);
    ASSERT_FALSE(communities.empty());
    for (const auto& p : communities)
        EXPECT_TRUE(p.name.find("小区") != std::string::npos || p.address.find("小区") != std::string::npos);
    EXPECT_TRUE(store->keyword("北京市", "小区", 20).empty()) << "places of another city";
    EXPECT_EQ(store->keyword("合肥市", "号", 5, 0).size(), 5u);
    // The last argument is a page number counted from 0, so with a page size of 5 the two pages
    // must start with different places.
    EXPECT_NE(store->keyword("合肥市", "号", 5, 0)[0].uid, store->keyword("合肥市", "号", 5, 1)[0].uid);
    // Percent and underscore are wildcards in an SQL LIKE pattern and a quote ends a string
    // literal, so a key pasted into the query unescaped would match far too much or break it.
    // Blank keys find nothing rather than the whole city.
    for (const std::string& key :
         {std::string(""), std::string(" "), std::string("%"), std::string("_"), std::string("'"),
          std::string("\xF0\x9F\x98\x80"), std::string(1000, 'a'), std::string("'; DROP TABLE places; --")})
        EXPECT_TRUE(store->keyword("合肥市", key, 20).empty()) << key;
    EXPECT_FALSE(store->keyword("合肥市", "小区", 20).empty()) << "the table is still there";
}

TEST_F(MapsKit, ADamagedPackageFindsNothingAndRoutesFail) {
    for (const char* bytes : {"", "SQLite format 3\0 truncated"}) {
        brokenFolder(bytes, "{\"features\": [");
        // SQLite itself accepts an empty file as a database without tables, so open has to refuse
        // it on other grounds.
        EXPECT_FALSE(PlaceStore::open(MapData::placesPath()));
        EXPECT_FALSE(MapSearchWork::reverseGeocode(kCentre));
        BMKDrivingRouteLine line;
        // The route search reports the reason as a code, while reverse geocoding just gives an
        // empty result.
        EXPECT_EQ(MapSearchWork::drive(kCentre, {31.83, 117.23}, line), BMK_SEARCH_DATA_UNAVAILABLE);
        MapTileRenderer renderer(MapData::geoJsonPath(), MapStyle::defaultStyle());
        EXPECT_FALSE(renderer.hasCity());
        // Without city data the renderer still returns a tile, so the map has something to show,
        // and two distant pixels of it must be equal.
        auto tile = renderer.renderTile(16, 54197, 26532, 1);
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->pixelRGBA(10, 10), tile->pixelRGBA(200, 200)) << "background only";
    }
}

TEST_F(MapsKit, ARendererUsedAgainDrawsWhatAFreshOneDraws) {
    // Labelled tiles at two zoom levels and scales, a neighbour between, the fonts let go between two draws, then a
    // region twice: each picture must match the one a renderer made for it alone draws.
    struct Draw {
        int zoom, x, y;
        double scale;
        // When set, the fonts are let go before this draw, so the labels have to be drawn with
        // fonts loaded again.
        bool release;
    };
    // The first tile comes back after its neighbour to catch leftovers from it. The zoom 17 tile
    // lies inside the first one: 2 * 54108 + 1 is 108217 and 2 * 26652 is 53304. The same tile at
    // scale 2 and then again at 1 catches sizes kept from an earlier scale.
    const std::vector<Draw> draws = {{16, 54108, 26652, 1, false}, {16, 54109, 26652, 1, false},
                                     {16, 54108, 26652, 1, false}, {17, 108217, 53304, 2, false},
                                     {16, 54108, 26652, 2, false}, {16, 54108, 26652, 1, true}};
    MapTileRenderer reused(MapData::geoJsonPath(), MapStyle::defaultStyle());
    ASSERT_TRUE(reused.hasCity());
    for (const Draw& d : draws) {
        if (d.release)
            reused.releaseFonts();
        // The reference renderer is built anew for each draw, so it has no earlier tile, scale or
        // font to carry over.
        MapTileRenderer fresh(MapData::geoJsonPath(), MapStyle::defaultStyle());
        auto expected = fresh.renderTile(d.zoom, d.x, d.y, d.scale);
        EXPECT_EQ(differingPixels(reused.renderTile(d.zoom, d.x, d.y, d.scale), expected), 0)
            << d.zoom << "/" << d.x << "/" << d.y << " at " << d.scale;
    }
    MapTileRenderer fresh(MapData::geoJsonPath(), MapStyle::defaultStyle());
    // A fractional zoom covers the case where a region does not match the tile grid's own levels.
    const auto region = fresh.renderRegion(kCentre, 16.4, 300, 200, 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(differingPixels(reused.renderRegion(kCentre, 16.4, 300, 200, 1), region), 0);
    // The tiles are not all alike, so the comparison can see a stale extent or stale labels.
    EXPECT_GT(differingPixels(reused.renderTile(16, 54108, 26652, 1), reused.renderTile(16, 54109, 26652, 1)), 0);
}

TEST_F(MapsKit, SearchesAnswerOnTheMainQueue) {
    auto answers = std::make_shared<Answers>();
    auto geocoder = BMKGeoCodeSearch::create();
    geocoder->delegate = answers;
    // True means that the search was accepted; the result comes later. The calls expected to
    // return false are refused on the spot.
    ASSERT_TRUE(geocoder->reverseGeoCode({kCentre}));
    EXPECT_FALSE(geocoder->reverseGeoCode({{91, 200}}));
    auto places = BMKPoiSearch::create();
    places->delegate = answers;
    EXPECT_FALSE(places->poiSearchInCity({"小区", "", 2, 0, 20})) << "no city";
    EXPECT_FALSE(places->poiSearchInCity({"", "合肥市", 2, 0, 20}));
    ASSERT_TRUE(places->poiSearchInCity({"小区", "合肥市", 2, 0, 20}));
    auto routes = BMKRouteSearch::create();
    routes->delegate = answers;
    const citymap::City city = citymap::generate(20231031u);
    BMKDrivingRoutePlanOption option;
    // The ends are places of the generated city, so they lie within the area the road data covers.
    option.from.pt = CLLocationCoordinate2D{city.places[0].lat, city.places[0].lon};
    option.to.pt = CLLocationCoordinate2D{city.places[1].lat, city.places[1].lon};
    ASSERT_TRUE(routes->drivingSearch(option));
    // The answers may come in any order, so the loop turns until all three are there.
    ASSERT_TRUE(testsupport::turnMainLoopUntil([&] { return answers->reverse && answers->poi && answers->route; }));

    EXPECT_EQ(answers->reverse->second, BMK_SEARCH_NO_ERROR);
    EXPECT_EQ(answers->reverse->first.addressDetail.city, "合肥市");
    ASSERT_EQ(answers->reverse->first.poiList.size(), 10u);
    // The places come nearest first, so the first of the ten may not be farther away than the
    // last.
    EXPECT_LE(answers->reverse->first.poiList[0].distance, answers->reverse->first.poiList[9].distance);
    EXPECT_EQ(answers->poi->second, BMK_SEARCH_NO_ERROR);
    EXPECT_LE(answers->poi->first.poiInfoList.size(), 20u);
    ASSERT_EQ(answers->route->second, BMK_SEARCH_NO_ERROR);
    const auto& line = answers->route->first.routes.at(0);
    EXPECT_GT(line.distance, 0);
    EXPECT_GT(line.duration, 0);
    // Start and end alone would be two points; a third shows that the line follows something
    // between them.
    EXPECT_GE(line.points.size(), 3u);
    EXPECT_EQ(line.points.front(), *option.from.pt);
    // The route follows the roads: never much shorter than the straight line, never absurdly longer.
    EXPECT_GE(line.distance, metres(*option.from.pt, *option.to.pt) * 0.9);
    // The fixed 2000 m leave room for short trips, where a detour weighs more: for 500 m in a
    // straight line the limit is 4000 m.
    EXPECT_LE(line.distance, metres(*option.from.pt, *option.to.pt) * 4 + 2000);
}

TEST_F(MapsKit, AnAnswerForASearchThatIsGoneIsDropped) {
    auto answers = std::make_shared<Answers>();
    {
        auto geocoder = BMKGeoCodeSearch::create();
        geocoder->delegate = answers;
        // The search object is destroyed at the end of this block, before the main loop has
        // turned, so its answer cannot have been delivered by then.
        ASSERT_TRUE(geocoder->reverseGeoCode({kCentre}));
    }
    auto later = BMKGeoCodeSearch::create(); // queued behind the first on the same serial queue
    auto other = std::make_shared<Answers>();
    later->delegate = other;
    ASSERT_TRUE(later->reverseGeoCode({kCentre}));
    ASSERT_TRUE(testsupport::turnMainLoopUntil([&] { return other->reverse.has_value(); }));
    // The recorder itself is still alive, so an empty result means that the answer was dropped and
    // not that nobody was left to take it.
    EXPECT_FALSE(answers->reverse);
}

TEST(MapStyle, UnusableFilesGiveTheDefaults) {
    TestSandbox sandbox;
    const MapStyle fallback;
    for (const char* text : {"", "not json", "[1,2]", "{\"water\": 3}", "{\"primaryWidth\": \"wide\"}"}) {
        const std::string path = sandbox.path("style.json");
        std::ofstream(path) << text;
        // The fingerprint compares the styles in one value. A field of the wrong type has to end
        // in the same defaults as a file that is no JSON object.
        EXPECT_EQ(MapStyle::fromFile(path).fingerprint(), fallback.fingerprint()) << text;
    }
    EXPECT_EQ(MapStyle::fromFile(sandbox.path("missing.json")).fingerprint(), fallback.fingerprint());
    // The good fields are taken although a third one is wrong: a number is no colour, so park
    // keeps its default.
    const auto custom = MapStyle::fromJsonText(R"({"water": "#112233", "labels": false, "park": 7})", "test");
    EXPECT_EQ(custom.water, "#112233");
    EXPECT_FALSE(custom.labels);
    EXPECT_EQ(custom.park, fallback.park) << "a bad value falls back alone";
}

TEST(MapGeometry, ConversionsRoundTrip) {
    const auto p = BMKMapPointForCoordinate(kCentre);
    const auto back = BMKCoordinateForMapPoint(p);
    EXPECT_NEAR(back.latitude, kCentre.latitude, 1e-9);
    EXPECT_NEAR(back.longitude, kCentre.longitude, 1e-9);
    // The world is 256 wide at zoom 0 and doubles with a level, which gives 512 at zoom 1.
    EXPECT_DOUBLE_EQ(MapWorld::worldSize(1), 512);
    // Longitude 0 is the middle of the world, so at zoom 0 it lies at half of 256.
    EXPECT_NEAR(MapWorld::worldX(BMKMapPointForCoordinate({0, 0}), 0), 128, 1e-9);
    // The NaN point has to be gone before the bounding rectangle is formed, since a NaN would
    // spoil its limits.
    const auto line = BMKPolyline::polylineWithCoordinates({{31.8, 117.2}, {NAN, 1}, {31.9, 117.3}});
    EXPECT_EQ(line->coordinates().size(), 2u) << "invalid points are left out";
    EXPECT_TRUE(BMKMapRectContainsPoint(line->boundingMapRect(), BMKMapPointForCoordinate({31.85, 117.25})));
}

class MapViewTest : public MapsKit {
protected:
    MapViewTest() {
        window->setFrame(CGRectMake(0, 0, 375, 812));
        map->setFrame(CGRectMake(0, 0, 375, 450));
        map->setCenterCoordinate(kCentre);
        map->setZoomLevel(16.5);
        // The delegate is attached after the centre and zoom have been set, so those two calls
        // happen before anyone listens.
        map->delegate = answers;
        window->addSubview(map);
        window->makeKeyAndVisible();
    }
    // Draws until every visible tile is there.
    void drawFully() {
        // A pass asks for the visible tiles, and if some are missing the loop waits until the
        // cache has nothing pending and draws again. The limit of 50 rounds turns tiles that fail
        // to arrive into a test failure instead of an endless loop.
        for (int i = 0; i < 50; ++i) {
            auto ctx = CGContext::createBitmap(map->bounds().size, 1);
            LayerRenderer::render(map->layer(), *ctx);
            if (!map->hasPendingTiles())
                return;
            ASSERT_TRUE(testsupport::turnMainLoopUntil([] { return MapTileCache::shared().pendingCount() == 0; }));
        }
        FAIL() << "tiles never arrived";
    }
    // Declared before the window and the map so that the manual clock exists when they are created
    // and outlives them.
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<BMKMapView> map = BMKMapView::create(CGRectZero);
    std::shared_ptr<Answers> answers = std::make_shared<Answers>();
};

TEST_F(MapViewTest, ZoomStaysWithinItsLimitsAndRegionsChooseTheZoom) {
    for (double z : {25.0, 1.0, double(NAN)}) {
        const double before = map->zoomLevel();
        map->setZoomLevel(z);
        EXPECT_GE(map->zoomLevel(), map->minZoomLevel());
        EXPECT_LE(map->zoomLevel(), map->maxZoomLevel());
        // The other two values are moved to the nearest limit, but NaN has no nearest limit, so
        // the zoom must stay as it was.
        if (std::isnan(z)) {
            EXPECT_EQ(map->zoomLevel(), before);
        }
    }
    map->setRegion({kCentre, {0.0045, 0.0045}});
    // By worldSize, 0.0045 degrees of longitude at zoom 16.5 are about 297 points of the view's
    // 375. A zoom that fits the region therefore lies somewhat higher, and the tolerance of 0.6
    // allows for that.
    EXPECT_NEAR(map->zoomLevel(), 16.5, 0.6);
    const CGPoint mid = map->convertCoordinate(kCentre);
    // The centre is shown in the middle of the 375 by 450 view.
    EXPECT_NEAR(mid.x, 187.5, 1e-6);
    EXPECT_NEAR(mid.y, 225, 1e-6);
    map->setMapPadding({0, 0, 100, 0});
    // The 100 points of bottom padding leave a height of 350, so the centre moves up to 175.
    EXPECT_NEAR(map->convertCoordinate(kCentre).y, 175, 1e-6);
    const auto back = map->convertPoint({40, 60});
    EXPECT_NEAR(map->convertCoordinate(back).x, 40, 1e-6);
    // An invalid centre is ignored, and the camera keeps its last good position.
    map->setCenterCoordinate({NAN, 117.2});
    EXPECT_EQ(map->centerCoordinate(), kCentre);
}

// A map rectangle shown with edge padding lands inside the bounds less the padding (and the map's own padding),
// its sides touching that area's sides in one direction; one point goes to the middle of that area.
TEST_F(MapViewTest, AVisibleMapRectFitsInsideItsEdgePadding) {
    map->setMapPadding({0, 0, 15, 0});
    const CLLocationCoordinate2D sw{31.80, 117.20}, ne{31.83, 117.26};
    const BMKMapPoint a = BMKMapPointForCoordinate(sw), b = BMKMapPointForCoordinate(ne);
    const UIEdgeInsets edge{85, 150, 26, 150};
    // Taking the smaller corner and the absolute differences gives a proper rectangle whichever
    // way map coordinates grow, since the y axis need not run with latitude.
    map->setVisibleMapRect({{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}},
                           edge);
    const CGPoint p = map->convertCoordinate(sw), q = map->convertCoordinate(ne);
    // With these numbers the area is 375 - 150 - 150 = 75 points wide and 450 - 15 - 85 - 26 = 324
    // high. The map's own bottom padding of 15 adds to the edge padding.
    const CGRect area = CGRectMake(edge.left, edge.top, map->bounds().size.width - edge.left - edge.right,
                                   map->bounds().size.height - 15 - edge.top - edge.bottom);
    for (const CGPoint& corner : {p, q}) {
        EXPECT_GE(corner.x, CGRectGetMinX(area) - 1e-6);
        EXPECT_LE(corner.x, CGRectGetMaxX(area) + 1e-6);
        EXPECT_GE(corner.y, CGRectGetMinY(area) - 1e-6);
        EXPECT_LE(corner.y, CGRectGetMaxY(area) + 1e-6);
    }
    // The zoom is the same in both directions, so as a rule just one pair of sides can touch the
    // area. At the largest zoom neither has to.
    const bool widthFits = std::fabs(std::fabs(q.x - p.x) - area.size.width) < 1e-3,
               heightFits = std::fabs(std::fabs(q.y - p.y) - area.size.height) < 1e-3;
    EXPECT_TRUE(widthFits || heightFits || map->zoomLevel() == map->maxZoomLevel()) << "as large as it fits";
    // A rectangle without size has no scale of its own, so the zoom has to be limited some other
    // way. The point belongs in the middle of the area, at x 187.5 and y 247.
    map->setVisibleMapRect({a, {0, 0}}, edge);
    const CGPoint one = map->convertCoordinate(sw);
    EXPECT_NEAR(one.x, CGRectGetMidX(area), 1e-6);
    EXPECT_NEAR(one.y, CGRectGetMidY(area), 1e-6);
}

TEST_F(MapViewTest, DragsPinchesAndTheWheelMoveTheCameraAndReportGestures) {
    TouchDriver touch(window);
    // Changes reported while the view was being set up are dropped, so that what follows comes
    // from the gestures.
    answers->changes.clear();
    const CGPoint before = map->convertCoordinate(kCentre);
    touch.pan({200, 200}, {120, 260});
    const CGPoint after = map->convertCoordinate(kCentre);
    // The content moves with the finger, 80 points to the left and 60 down, with some slack.
    EXPECT_NEAR(after.x - before.x, -80, 12);
    EXPECT_NEAR(after.y - before.y, 60, 12);
    ASSERT_FALSE(answers->changes.empty());
    EXPECT_EQ(answers->changes.back(), BMKRegionChangeReasonGesture);

    map->setZoomLevel(19);
    // The spread grows 17 times, which is about 4.1 levels.
    touch.pinch({187, 225}, 20, 340); // four levels more: past the largest zoom
    EXPECT_DOUBLE_EQ(map->zoomLevel(), map->maxZoomLevel());
    map->setZoomLevel(6);
    // The spread shrinks 34 times, about 5.1 levels, so from zoom 6 it would end near 0.9; the
    // camera stops at its lower limit.
    touch.pinch({187, 225}, 340, 10);
    EXPECT_DOUBLE_EQ(map->zoomLevel(), map->minZoomLevel());

    map->setZoomLevel(16);
    answers->changes.clear();
    // The coordinate under the pointer is taken before the wheel turns, so it can be found again
    // afterwards.
    const auto pinned = map->convertPoint({100, 100});
    EXPECT_TRUE(map->scrollWheel({100, 100}, 0, 2));
    // A wheel step of 2 is half a zoom level here.
    EXPECT_DOUBLE_EQ(map->zoomLevel(), 16.5);
    EXPECT_NEAR(map->convertCoordinate(pinned).x, 100, 1e-6) << "the wheel zooms about the pointer";
    EXPECT_TRUE(answers->changes.empty()) << "reported once the wheel rests";
    // The clock passes the wheel's rest time and the loop then runs the pending report. The test
    // expects exactly one, however the zoom got there.
    clock.advance(0.5);
    RunLoop::main().runUntil([] { return false; }, 0.01);
    EXPECT_EQ(answers->changes, std::vector<BMKRegionChangeReason>{BMKRegionChangeReasonGesture});
    map->setCenterCoordinate(kCentre, true);
    // The change made by the program is reported within the call, even though it is animated, and
    // with its own reason.
    EXPECT_EQ(answers->changes.back(), BMKRegionChangeReasonAPIs);
}

TEST_F(MapViewTest, DrawsTilesAnnotationsRoutesAndTheOwnPosition) {
    auto pin = std::make_shared<BMKPointAnnotation>();
    pin->setCoordinate(kCentre);
    map->addAnnotation(pin);
    auto view = map->viewForAnnotation(pin);
    ASSERT_TRUE(view);
    window->layoutIfNeeded();
    EXPECT_NEAR(view->center().x, 187.5, 1e-6);
    // The camera goes north, so a pin that stays on its coordinate slides down the view, past the
    // middle at 225.
    map->setCenterCoordinate({kCentre.latitude + 0.001, kCentre.longitude});
    EXPECT_GT(view->center().y, 225) << "the pin follows the map";
    map->setCenterCoordinate(kCentre);
    map->removeAnnotations(map->annotations());
    EXPECT_FALSE(view->superview());
    // Removing the annotation puts its view into the pool under its identifier, and the next
    // request for that identifier gets the same object back.
    EXPECT_EQ(map->dequeueReusableAnnotationViewWithIdentifier(view->reuseIdentifier()), view);

    map->addOverlay(BMKPolyline::polylineWithCoordinates({{31.818, 117.222}, {31.823, 117.231}}));
    map->setShowsUserLocation(true);
    map->updateLocationData({CLLocation(kCentre), CLHeading{40, 40, 0}, true});
    // The tiles have to be in place before the drawing is recorded, or the number of images would
    // depend on timing.
    drawFully();
    auto ctx = CGContext::createRecording(map->bounds().size);
    LayerRenderer::render(map->layer(), *ctx);
    EXPECT_GE(ctx->operations(CGDrawOp::Kind::image).size(), 2u) << "tiles";
    // Exactly one, so the position marker and the tiles may not add strokes of their own.
    EXPECT_EQ(ctx->operations(CGDrawOp::Kind::stroke).size(), 1u) << "the route";
    auto bitmap = CGContext::createBitmap(map->bounds().size, 1);
    LayerRenderer::render(map->layer(), *bitmap);
    auto picture = bitmap->makeImage()->CGImage();
    // The own position was set to the map's centre, so its marker covers the middle of the view
    // and not the corner.
    EXPECT_NE(picture->pixelRGBA(187, 225), picture->pixelRGBA(5, 5)) << "the own position dot";
    // The picture is written just when the variable is set, and a failed write does not fail the
    // test.
    if (const char* dir = std::getenv("QUILLORY_SCREENSHOT_DIR"))
        (void)LayerRenderer::writePNG(map->layer(), std::string(dir) + "/map-view.png");
}

namespace {

// A tile of busy pixels (so that any change of filtering shows), opaque or with its alpha varying.
CGImageRef noiseTile(int size, unsigned seed, bool opaque) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The next value depends on the last alone, so the same seed gives the same tile on
            // each run. Unsigned arithmetic wraps around, which is well defined.
            seed = seed * 1103515245u + 12345u;
            // The varying alpha runs from 64 to 255, so a translucent tile has no fully
            // transparent pixel.
            const std::uint32_t a = opaque ? 255 : 64 + (seed >> 24) % 192;
            // Cairo's ARGB32 format holds colours already multiplied by alpha, so no channel may
            // be larger than it; the remainder by a + 1 ensures that.
            const std::uint32_t r = (seed >> 8) % (a + 1), g = (seed >> 16) % (a + 1), b = (x * 7 + y * 3) % (a + 1);
            *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4) = a << 24 | r << 16 | g << 8 | b;
        }
    // Cairo has to be told that the pixels were changed behind its back before the surface is used
    // again.
    cairo_surface_mark_dirty(s);
    auto image = CGImage::createFromSurface(s);
    cairo_surface_destroy(s);
    return image;
}

// The view's pixels, painted by MapTilePainter or, for `plain`, by filling the background and each tile's rectangle.
std::vector<unsigned char> paintedTiles(const std::vector<MapTilePlacement>& tiles, double scale, bool flipped,
                                        bool plain) {
    // The view is 60 by 50 points, so at scale 3 it fills the 180 by 150 pixels. At scale 1 it
    // covers one corner and the rest stays transparent in both pictures.
    const int w = 60 * 3, h = 50 * 3;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    if (flipped) {
        // Moving down by the full height and turning the y axis over puts the origin at the bottom
        // left with y growing upwards.
        cairo_translate(cr, 0, h);
        cairo_scale(cr, scale, -scale);
    } else {
        cairo_scale(cr, scale, scale);
    }
    // The background is handed over as a function because the painter decides itself when to draw
    // it.
    const auto background = [cr] {
        cairo_set_source_rgb(cr, 0.96, 0.95, 0.93);
        cairo_rectangle(cr, 0, 0, 60, 50);
        cairo_fill(cr);
    };
    if (plain) {
        background();
        for (const auto& t : tiles) {
            cairo_save(cr);
            cairo_translate(cr, t.at.origin.x, t.at.origin.y);
            // One unit becomes one tile pixel, so a 48-pixel tile placed 16 points wide is scaled
            // by a third before the view's own scale applies.
            cairo_scale(cr, t.at.size.width / t.tile->width(), t.at.size.height / t.tile->height());
            cairo_set_source_surface(cr, t.tile->surface(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            // Bilinear filtering reads beyond the tile at its border. Repeating the edge pixels
            // keeps transparent black from being mixed in there.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_rectangle(cr, 0, 0, t.tile->width(), t.tile->height());
            cairo_fill(cr);
            cairo_restore(cr);
        }
    } else {
        MapTilePainter::paint(cr, tiles, background);
    }
    cairo_destroy(cr);
    // Pending drawing has to reach the memory before the pixels are read directly.
    cairo_surface_flush(s);
    const auto* data = cairo_image_surface_get_data(s);
    // The copy takes whole rows including their stride, and it lets the surface be destroyed
    // before the function returns.
    std::vector<unsigned char> pixels(data, data + cairo_image_surface_get_stride(s) * h);
    cairo_surface_destroy(s);
    return pixels;
}

} // namespace

TEST(MapTilePainter, PaintsThePixelsOfFillingEachTile) {
    const auto a = noiseTile(48, 1, true), b = noiseTile(48, 2, true), clear = noiseTile(48, 3, false);
    struct Case {
        const char* what;
        std::vector<MapTilePlacement> tiles;
        double scale;
        bool flipped;
    };
    // This is 11.36 points, or 34.08 pixels at scale 3, so tile edges fall between whole pixels
    // and neighbours share a partly covered one.
    const double t = 48 * 0.71 / 3; // a tile's side in points: the pan frame's 0.71 at 3x
    // In the unscaled case 16 points at scale 3 are exactly the tile's 48 pixels, starting at
    // pixels 3 and 6. The smallest tile covers 0.6 of a pixel, and the enlarged one stretches 48
    // pixels over 165.
    const std::vector<Case> cases = {
        {"scaled, seams between whole pixels",
         {{a, {{-3.1, 2.45}, {t, t}}},
          {b, {{-3.1 + t, 2.45}, {t, t}}},
          {b, {{-3.1, 2.45 + t}, {t, t}}},
          {a, {{-3.1 + t, 2.45 + t}, {t, t}}}},
         3,
         false},
        {"on whole pixels, not scaled", {{a, {{1, 2}, {16, 16}}}, {b, {{17, 2}, {16, 16}}}}, 3, false},
        {"enlarged, overlapping, past the edges",
         {{a, {{40.2, -5.3}, {25.7, 25.7}}}, {b, {{-10.4, 30.1}, {55, 31}}}},
         3,
         false},
        {"a gap shows the background", {{a, {{2.2, 2.2}, {t, t}}}, {b, {{2.2 + t + 4.3, 2.2}, {t, t}}}}, 3, false},
        {"translucent over the background", {{clear, {{5.05, 6.6}, {t, t}}}, {a, {{5.05 + t, 6.6}, {t, t}}}}, 3, false},
        {"smaller than a pixel", {{a, {{10.1, 10.1}, {0.2, 0.2}}}, {b, {{20.4, 3.3}, {t, t}}}}, 3, false},
        {"a flipped context", {{a, {{-3.1, 2.45}, {t, t}}}, {b, {{-3.1 + t, 2.45}, {t, t}}}}, 3, true},
        {"at 1x", {{a, {{0.5, 0.25}, {33.3, 33.3}}}, {clear, {{33.8, 0.25}, {33.3, 33.3}}}}, 1, false},
    };
    // The bytes must match exactly, without a tolerance: the painter may take another way to the
    // picture but may not change a pixel. Comparing inside EXPECT_TRUE keeps a failure from
    // printing the 108000 bytes of both pictures.
    for (const Case& c : cases)
        EXPECT_TRUE(paintedTiles(c.tiles, c.scale, c.flipped, false) == paintedTiles(c.tiles, c.scale, c.flipped, true))
            << c.what;
}

TEST(MapKitLaunch, RecordsTheItemsAndOptions) {
    // The list of launches is shared by the process, so it is emptied before the test and again at
    // its end.
    MKMapItem::clearRecordedLaunches();
    auto to = std::make_shared<MKMapItem>(std::make_shared<MKPlacemark>(CLLocationCoordinate2D{31.8144, 117.2207}));
    to->name = "翠湖小区";
    EXPECT_TRUE(
        MKMapItem::openMapsWithItems({MKMapItem::mapItemForCurrentLocation(), to},
                                     {{MKLaunchOptionsDirectionsModeKey, MKLaunchOptionsDirectionsModeDriving}}));
    ASSERT_EQ(MKMapItem::recordedLaunches().size(), 1u);
    // The items keep the order in which they were passed, with the start first and the destination
    // second.
    EXPECT_TRUE(MKMapItem::recordedLaunches()[0].items[0]->isCurrentLocation());
    EXPECT_EQ(MKMapItem::recordedLaunches()[0].items[1]->name, "翠湖小区");
    MKMapItem::clearRecordedLaunches();
}
