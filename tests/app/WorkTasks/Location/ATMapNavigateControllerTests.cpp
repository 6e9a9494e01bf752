// The place map: the place with its pin and card, no place for bad coordinates, the locate button, updates only
// while on screen, and the hand-off sheet with its converted points.
#include "LocationScreensFixture.h"

#include "MainMudule/MessageModule/Cells/IDMessageCellGestureManager.h"
#include "MainMudule/MessageModule/Chatting/IDConversationContext.h"
#include "WorkTasks/Location/ATAnnotationView.h"
#include "WorkTasks/Location/ATLocationWiring.h"
#include "WorkTasks/Location/ATMapNavigateController.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controls/UIImageView.h"

#include <cmath>

namespace {

// Opens the place map page on the fixture's navigation stack, feeds it scripted fixes and taps,
// and reads back the map, the card and the sheet. The helpers build on each other: open pushes a
// filled page, sheet finds what is presented over it, and choose answers that sheet. The hand-off
// tests then read what the shared application object and the map kit recorded. Two tests need no
// page: the callout one makes its own screen and text engine, and the static map one calls the
// drawing hook that the wiring puts into a conversation context.
struct PlaceMap : LocationScreens {
    std::shared_ptr<ATMapNavigateController> open(CLLocationCoordinate2D at, std::string title = "翠湖小区",
                                                  std::string address = "安徽省合肥市蜀山区松兰路21号") {
        auto page = std::make_shared<ATMapNavigateController>();
        page->bd09Coordinate = at;
        page->mapTitle = std::move(title);
        page->address = std::move(address);
        push(page);
        return page;
    }
    std::shared_ptr<UIAlertController> sheet() {
        return std::dynamic_pointer_cast<UIAlertController>(nav->presentedViewController());
    }
    // With no sheet on screen this gives an empty list, so a comparison fails with the titles
    // printed instead of dereferencing null.
    std::vector<std::string> sheetTitles() {
        std::vector<std::string> titles;
        if (auto s = sheet())
            for (const auto& a : s->actions())
                titles.push_back(a->title);
        return titles;
    }
    // The assertion returns from this helper only, and the calling test runs on. The half second
    // at the end lets the sheet leave before the next tap.
    void choose(const std::string& title) {
        auto s = sheet();
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->pressActionWithTitle(title));
        settle(0.5);
    }
};

} // namespace

TEST_F(PlaceMap, APlaceShowsItsPinAndCardAtZoom16AndAHalf) {
    auto page = open(kHefei, "");
    auto map = page->mapView();
    ASSERT_TRUE(map);
    EXPECT_DOUBLE_EQ(map->zoomLevel(), 16.5);
    EXPECT_NEAR(map->centerCoordinate().latitude, kHefei.latitude, 1e-9);
    ASSERT_EQ(map->annotations().size(), 1u);
    ASSERT_TRUE(page->placeCard());
    EXPECT_EQ(page->titleLabel()->text(), "[位置]") << "an empty title";
    EXPECT_DOUBLE_EQ(page->placeCard()->frame().size.height, 124) << "a phone with a home indicator";
    // The map ends exactly where the card begins, so neither covers the other.
    EXPECT_DOUBLE_EQ(map->frame().origin.y + map->frame().size.height, page->placeCard()->frame().origin.y);
    EXPECT_EQ(page->navigationItem().title, "位置");
    EXPECT_FALSE(nav->interactivePopGestureRecognizer()->isEnabled()) << "no back swipe over the map";
    savePicture("place-map", map);
}

TEST_F(PlaceMap, BadOrMissingCoordinatesMeanNoPlace) {
    // Only the exact pair 0,0 counts as missing. One zero is still a point on the equator or the
    // prime meridian, while a value that is not finite or a latitude past 90 rejects the pair.
    const std::pair<CLLocationCoordinate2D, bool> cases[] = {
        {{0, 0}, false},       {{0, 117.2}, true}, {{31.8, 0}, true},
        {{NAN, 117.2}, false}, {{91, 200}, false}, {{31.8, INFINITY}, false},
    };
    for (auto [at, place] : cases) {
        auto page = open(at);
        EXPECT_EQ(bool(page->placeCard()), place) << at.latitude << "," << at.longitude;
        EXPECT_EQ(page->mapView()->annotations().size(), place ? 1u : 0u);
        if (!place) {
            // The margin is tight enough to notice a move: in the last case a map centred on 31.8
            // would be about 0.0206 degrees off, twice what is allowed.
            EXPECT_NEAR(page->mapView()->centerCoordinate().latitude, kHefei.latitude, 0.01) << "not moved";
            auto map = page->mapView();
            // A null target view converts to window coordinates. The map's lower edge must land at
            // 812 - 34 = 778.
            const CGPoint bottom = map->convertPointToView({0, map->bounds().size.height}, nullptr);
            EXPECT_DOUBLE_EQ(bottom.y, 812 - 34) << "the map fills the safe area, no card";
        }
        if (at.latitude == 0 && at.longitude == 0)
            savePicture("place-map-no-place", page->mapView());
        // Each case starts again from the home page, so no earlier map stays under the next one.
        nav->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(PlaceMap, FixesRecentreOnlyAfterTheLocateButtonAndUpdatesStopWhenThePageGoes) {
    // The place lies about 0.0094 degrees north of the scripted position, so the two centres
    // checked below cannot be mistaken for each other.
    auto page = open({31.83, 117.24});
    settle();
    auto map = page->mapView();
    ASSERT_TRUE(map->userLocation().location) << "the first fix shows the own position";
    EXPECT_NEAR(map->centerCoordinate().latitude, 31.83, 1e-9) << "a fix before the button does not move the map";
    // The heading is read back with no settle in between, so it has to reach the map within this
    // call.
    ScriptedLocation::shared().pushHeading(75);
    ASSERT_TRUE(map->userLocation().heading);
    EXPECT_DOUBLE_EQ(map->userLocation().heading->trueHeading, 75);

    TouchDriver touch(window);
    touch.tap(centerInWindow(*page->locateButton()));
    settle();
    EXPECT_TRUE(page->isUserLocate());
    EXPECT_NEAR(map->centerCoordinate().latitude, kHefei.latitude, 1e-9) << "the next fix re-centres";

    // Without this check the zero after the pop would prove nothing, as updates might never have
    // run.
    EXPECT_GT(ScriptedLocation::shared().runningCount(), 0u) << "headings keep coming while shown";
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(ScriptedLocation::shared().runningCount(), 0u) << "fixes and headings stop with the page";
    EXPECT_TRUE(nav->interactivePopGestureRecognizer()->isEnabled()) << "the back swipe is back";
}

TEST_F(PlaceMap, TheRouteButtonOffersTheInstalledAppsWithTheRightPoints) {
    UIApplication::sharedApplication().setInstalledSchemes({"qqmap"});
    // The name holds the characters that would end or split a query value, and a line break.
    auto page = open({31.820591, 117.227219}, "翠湖&小区#1?x=\n");
    TouchDriver touch(window);
    touch.tap(centerInWindow(*page->routeButton()));
    settle(0.5);
    EXPECT_EQ(sheetTitles(), (std::vector<std::string>{"苹果地图", "腾讯地图", "取消"}));
    savePicture("map-handoff-sheet", page->mapView());
    choose("腾讯地图");
    ASSERT_FALSE(UIApplication::sharedApplication().openedURLs().empty());
    const std::string link = UIApplication::sharedApplication().openedURLs().back();
    EXPECT_EQ(link.rfind("qqmap://map/routeplan?", 0), 0u) << link;
    // The page holds a BD-09 point, but the link carries the GCJ-02 one: 31.820591,117.227219
    // becomes 31.814400,117.220756. Passing the point on unconverted would put the pin several
    // hundred metres away.
    EXPECT_NE(link.find("tocoord=31.814400,117.220756"), std::string::npos) << link;
    EXPECT_NE(link.find("&to=%E7%BF%A0%E6%B9%96%26%E5%B0%8F%E5%8C%BA%231%3Fx%3D%0A&coord_type=2"), std::string::npos)
        << "the name travels as one escaped value: " << link;

    touch.tap(centerInWindow(*page->routeButton()));
    settle(0.5);
    choose("苹果地图");
    // The fixture clears the recorded launches before each test, so the single entry belongs to
    // this choice.
    ASSERT_EQ(MKMapItem::recordedLaunches().size(), 1u);
    const auto& launch = MKMapItem::recordedLaunches()[0];
    // The order is the route: from the current location to the place. The name goes over as an
    // object here, so it stays unescaped, unlike in the link.
    ASSERT_EQ(launch.items.size(), 2u);
    EXPECT_TRUE(launch.items[0]->isCurrentLocation());
    // Half a unit of the sixth decimal, since the expected values are rounded to six places.
    EXPECT_NEAR(launch.items[1]->placemark()->coordinate().latitude, 31.814400, 5e-7);
    EXPECT_NEAR(launch.items[1]->placemark()->coordinate().longitude, 117.220756, 5e-7);
    EXPECT_EQ(launch.items[1]->name, "翠湖&小区#1?x=\n");
    EXPECT_EQ(launch.options[MKLaunchOptionsDirectionsModeKey], MKLaunchOptionsDirectionsModeDriving);
    EXPECT_EQ(launch.options[MKLaunchOptionsShowsTrafficKey], true);
}

TEST(ATAnnotationView, TheCalloutStaysAndFollowsTheWiderText) {
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    auto view = std::make_shared<ATAnnotationView>(nullptr, "start");
    EXPECT_EQ(view->frame().size, CGSizeMake(32, 32));
    EXPECT_FALSE(view->paopaoView());
    view->configCalloutViewWithTitle("起点", NSAttributedString(std::string(2000, 'x')));
    ASSERT_TRUE(view->paopaoView());
    EXPECT_TRUE(view->isSelected());
    // The text is far wider than the screen, so the cap decides: 375 * 0.75 + 21 = 302.25 points.
    EXPECT_LE(view->paopaoView()->frame().size.width, 375 * 0.75 + 21);
    EXPECT_DOUBLE_EQ(view->paopaoView()->frame().size.height, 49);
    view->setSelected(false);
    EXPECT_TRUE(view->isSelected()) << "a configured callout stays";
    EXPECT_TRUE(view->paopaoView()->superview());
}

TEST_F(PlaceMap, ALocationRowsStaticMapIsDrawnByTheKitAndBadPointsDrawNothing) {
    ATLocationWiring::install();
    IDConversationContext context;
    ATLocationWiring::useInConversation(context);
    ASSERT_TRUE(context.makeLocationPicker);
    auto& draw = context.rows.staticMapImage;
    ASSERT_TRUE(draw);
    auto view = UIImageView::create();
    auto stale = UIImageView::create();
    draw(view, 31.0, 117.0);
    draw(view, kHefei.latitude, kHefei.longitude); // the row was reused: only this picture lands
    for (auto [lat, lon] : {std::pair{0.0, 0.0}, {double(NAN), 117.2}, {91.0, 200.0}})
        draw(stale, lat, lon);
    ASSERT_TRUE(until([&] { return view->image() != nullptr; }));
    EXPECT_EQ(view->image()->size(), CGSizeMake(224, 80));
    // The bad points get extra time after the good picture has landed, so a late drawing would
    // still be caught.
    settle(0.2);
    EXPECT_FALSE(stale->image());
    // The pages object is shared by the whole process, so the hook is emptied before other tests
    // run.
    IDMessageCellPages::shared().openMapPage = nullptr;
}
