// A window with a navigation stack for the place map and the location picker, the scripted location source, the
// generated city, and helpers to wait for the kit's answers and tiles and to save pictures.
#pragma once

#include "Shared/ATNavigationController.h"
#include "kits/location/BMKLocationManager.h"
#include "kits/mapkit/MKMapItem.h"
#include "kits/maps/BMKMapView.h"
#include "kits/maps/BMKSearch.h"
#include "kits/maps/MapTileCache.h"
#include "support/MainLoopWait.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

inline const CLLocationCoordinate2D kHefei{31.820591, 117.227219};

struct LocationScreens : ::testing::Test {
    TestSandbox sandbox;
    TestClock clock;
    ScopedTextEngine engine{TextEngine::pango()};
    ScopedScreen screen{ScreenProfile{}};
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<UIViewController> home = std::make_shared<UIViewController>();
    std::shared_ptr<UINavigationController> nav;

    LocationScreens() {
        LocationSources::setOverride("scripted");
        ScriptedLocation::shared().setPosition(kHefei);
        MapSearchWork::installAsLocationReGeocoder(); // as the app's start-up does
        MKMapItem::clearRecordedLaunches();
        nav = ATNavigationController::create(home);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    ~LocationScreens() override {
        ScriptedLocation::shared().reset();
        LocationSources::setOverride(std::nullopt);
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::authorizedWhenInUse);
        UIApplication::sharedApplication().setInstalledSchemes({});
        MKMapItem::clearRecordedLaunches();
        BMKLocationManager::setReGeocoder(nullptr);
    }
    void push(const std::shared_ptr<UIViewController>& page) {
        nav->pushViewController(page, false);
        settle(0.1);
    }
    // Moves the clock and turns the loop; background answers land in between.
    void settle(double seconds = 0.05) {
        clock.advance(seconds);
        RunLoop::main().runUntil([] { return false; }, 0.01);
    }
    bool until(const std::function<bool()>& done) {
        return testsupport::turnMainLoopUntil([&] {
            clock.advance(0.01);
            return done();
        });
    }
    // Draws the window until no map on it waits for tiles.
    void drawUntilTilesArrive(const std::shared_ptr<BMKMapView>& map) {
        for (int i = 0; i < 60; ++i) {
            window->layoutIfNeeded();
            auto ctx = CGContext::createBitmap(window->bounds().size, 1);
            LayerRenderer::render(window->layer(), *ctx);
            if (!map || !map->hasPendingTiles())
                return;
            (void)testsupport::turnMainLoopUntil([] { return MapTileCache::shared().pendingCount() == 0; });
        }
    }
    // Saves the window for a person to look at, in $QUILLORY_SCREENSHOT_DIR or /tmp/quillory-screens.
    void savePicture(const std::string& name, const std::shared_ptr<BMKMapView>& map = nullptr) {
        drawUntilTilesArrive(map);
        const char* env = std::getenv("QUILLORY_SCREENSHOT_DIR");
        std::filesystem::path dir = env && *env ? env : "/tmp/quillory-screens";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        EXPECT_TRUE(LayerRenderer::writePNG(window->layer(), (dir / (name + ".png")).string()));
    }
    static CGPoint centerInWindow(UIView& v) {
        return v.convertPointToView({v.bounds().size.width / 2, v.bounds().size.height / 2}, nullptr);
    }
};
