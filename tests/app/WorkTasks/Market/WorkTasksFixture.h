// WorkTasksFixture: the work-task screens against the assembled fake service (ScreenFixture, the work market
// included): the walk-through member 10001 signed in, a second member played by FakeMember, the scripted location at
// the track's fix, the generated city and the Pango text engine; the market back to its fixtures for every test.
#pragma once

#include "app/ScreenFixture.h"

#include "Classes/Manager/ATLocationManager.h"
#include "Classes/Network/ATIMClientManager.h"
#include "fake-service/core/FakeMember.h"
#include "kits/location/BMKLocationManager.h"
#include "kits/location/LocationSource.h"
#include "kits/maps/BMKSearch.h"
#include "kits/maps/MapTileCache.h"
#include "packages/alert/AlertSheetController.h"
#include "packages/hud/ProgressHUD.h"
#include "support/MainLoopWait.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controls/UILabel.h"
#include "uikit/text/TextEngine.h"

#include <functional>

// The track's first fix in BD-09 (the fixtures' open tasks lie 0.3 to 8 km from it).
inline const CLLocationCoordinate2D kTrackFix{31.817009, 117.237227};

class WorkTasksFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        market().reset();
        LocationSources::setOverride("scripted");
        ScriptedLocation::shared().setPosition(kTrackFix);
        MapSearchWork::installAsLocationReGeocoder();
        ATLocationManager::resetForTesting();
        signIn(10001);
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        ScriptedLocation::shared().reset();
        LocationSources::setOverride(std::nullopt);
        BMKLocationManager::setReGeocoder(nullptr);
        ATLocationManager::resetForTesting();
    }

    static fakeservice::FakeWorkMarket& market() { return *services().workMarket; }

    static void signIn(std::int64_t uid, std::uint64_t authStatus = 1) {
        signInMember(uid, {{"profession_state", 2}, {"is_attestation", authStatus}, {"work_task_state", 0}});
    }
    // The member that plays the other side.
    fakeservice::FakeMember& other() {
        if (!other_)
            other_ = fakeservice::FakeMember::signIn(frames().port(), 10002);
        return *other_;
    }
    // Turns the loop with the manual clock moving, laying the window out, until `done` holds.
    bool runUntil(const std::function<bool()>& done, double timeout = 10) {
        return testsupport::turnMainLoopUntil(
            [&] {
                clock.advance(0.02);
                window->layoutIfNeeded();
                return done();
            },
            timeout);
    }
    void settle(double seconds = 0.5) {
        for (double t = 0; t < seconds; t += 0.05) {
            clock.advance(0.05);
            RunLoop::main().runUntil([] { return false; }, 0.01);
        }
        window->layoutIfNeeded();
    }
    void tap(const UIView& view) {
        window->layoutIfNeeded();
        touch.tap(centre(view));
        settle(0.1);
    }
    // The text the view's HUD shows (its label or details line), "" without one.
    static std::string hudText(const std::shared_ptr<UIView>& view) {
        for (const auto& sub : view->subviews())
            if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(sub); hud && !hud->isHidden())
                return hud->label()->text() + hud->detailsLabel()->text();
        return {};
    }
    std::shared_ptr<UIViewController> top() const { return nav ? nav->topViewController() : nullptr; }
    void shot(const std::string& name) {
        window->layoutIfNeeded();
        (void)testsupport::turnMainLoopUntil([] { return MapTileCache::shared().pendingCount() == 0; }, 5);
        ScreenFixture::shot(name);
    }

    ScopedTextEngine engine{TextEngine::pango()};
    std::unique_ptr<fakeservice::FakeMember> other_;
};
