// WorkTasksFixture: the work-task screens against the fake service as the app assembles it (FakeServices::assemble
// over the repository's fixtures, the work market included), one per test process, reached through the environment
// the request channel reads; the walk-through member 10001 signed in, a second member played by FakeMember, the
// scripted location at the track's fix, the generated city, a fresh sandbox, the manual clock and a window.
#pragma once

#include "Classes/Manager/ATLocationManager.h"
#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Network/ATIMClientManager.h"
#include "Classes/Network/ATUdpConfig.h"
#include "Classes/Network/Messaging/ATWebImageFetcher.h"
#include "LoginModule/ATAccountManager.h"
#include "Shared/ATNavigationController.h"
#include "Shared/ATPlaceholderView.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "Shared/YFPlaceholderContainer.h"
#include "fake-service/core/FakeMember.h"
#include "fake-service/core/FakeService.h"
#include "fake-service/core/FakeServices.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/RunLoop.h"
#include "kits/location/BMKLocationManager.h"
#include "kits/location/LocationSource.h"
#include "kits/maps/BMKSearch.h"
#include "kits/maps/MapTileCache.h"
#include "packages/alert/AlertSheetController.h"
#include "packages/hud/ProgressHUD.h"
#include "packages/webimage/SDWebImageDownloader.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/MainLoopWait.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/TextEngine.h"
#include "uikit/TouchDriver.h"
#include "uikit/UIApplication.h"
#include "uikit/UILabel.h"
#include "uikit/UITabBarController.h"
#include "uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

struct WorkTasksService {
    FakeHttpServer http;
    std::unique_ptr<fakeservice::FakeService> frames;
    std::unique_ptr<fakeservice::FakeServices> services;
};

inline WorkTasksService& workTasksService() {
    static WorkTasksService* service = [] {
        auto s = new WorkTasksService;
        const bool httpUp = s->http.start();
        s->frames = fakeservice::FakeService::start();
        const char* source = std::getenv("QUILLORY_SOURCE_DIR");
        if (httpUp && s->frames)
            s->services = fakeservice::FakeServices::assemble(
                *s->frames, s->http, std::string(source ? source : ".") + "/resources/fake-service");
        setenv("QUILLORY_SERVICE_HOST", "127.0.0.1", 1);
        setenv("QUILLORY_SERVICE_PORT", std::to_string(s->frames ? s->frames->port() : 0).c_str(), 1);
        return s;
    }();
    return *service;
}

// The track's first fix in BD-09 (the fixtures' open tasks lie 0.3 to 8 km from it).
inline const CLLocationCoordinate2D kTrackFix{31.817009, 117.237227};

class WorkTasksFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(workTasksService().services);
        LocationSources::setOverride("scripted");
        ScriptedLocation::shared().setPosition(kTrackFix);
        MapSearchWork::installAsLocationReGeocoder();
        ATLocationManager::resetForTesting();
        ATUdpConfig::configApp(3, 0);
        ATWebImageFetcher::install();
        frames().clearRecords();
        signIn(10001);
    }
    void TearDown() override {
        SDWebImageDownloader::sharedDownloader().cancelAllDownloads();
        window->setRootViewController(nullptr);
        nav.reset();
        shell.reset();
        ATUdpConfig::setupUid(0);
        if (ATAccountManager::currentAccount())
            ATAccountManager::exitAccount();
        clock.advance(1);
        RunLoop::main().runUntil([] { return false; }, 0.0);
        ScriptedLocation::shared().reset();
        LocationSources::setOverride(std::nullopt);
        BMKLocationManager::setReGeocoder(nullptr);
        ATLocationManager::resetForTesting();
    }

    static fakeservice::FakeService& frames() { return *workTasksService().frames; }
    static fakeservice::FakeWorkMarket& market() { return *workTasksService().services->workMarket; }

    void signIn(std::int64_t uid, std::uint64_t authStatus = 1) {
        if (ATAccountManager::currentAccount())
            ATAccountManager::exitAccount();
        ASSERT_TRUE(ATAccountManager::setupAccountInfo(
            {{"uid", uid},
             {"session_token", "token-" + std::to_string(uid)},
             {"tel", "13800000000"},
             {"user_info", {{"profession_state", 2}, {"is_attestation", authStatus}, {"work_task_state", 0}}}}));
        ATUdpConfig::setupUid(std::uint64_t(uid));
    }
    // The member that plays the other side.
    fakeservice::FakeMember& other() {
        if (!other_)
            other_ = fakeservice::FakeMember::signIn(frames().port(), 10002);
        return *other_;
    }
    // `root` in a navigation container, the one tab of a tab bar shell (the router works from the shell).
    void show(const std::shared_ptr<UIViewController>& root) {
        nav = ATNavigationController::create(root);
        shell = std::make_shared<UITabBarController>();
        shell->setViewControllers({nav});
        window->setRootViewController(shell);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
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
    static CGPoint centre(const UIView& view) {
        const CGRect r = view.convertRectToView(view.bounds(), nullptr);
        return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
    void tap(const UIView& view) {
        window->layoutIfNeeded();
        touch.tap(centre(view));
        settle(0.1);
    }
    static long placeholderType(const UIView& view) {
        auto container = yf_placeholderContainer(view);
        auto p = container ? std::dynamic_pointer_cast<ATPlaceholderView>(container->placeHolderView()) : nullptr;
        return p ? p->type() : 0;
    }
    // The parameters of every request of `method` so far.
    static std::vector<nlohmann::json> sent(const std::string& method) {
        std::vector<nlohmann::json> out;
        for (const auto& r : frames().requests(method))
            out.push_back(r.params());
        return out;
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
        EXPECT_FALSE(saveScreenshot(window->layer(), name).empty()) << name;
    }

    TestSandbox sandbox;
    TestClock clock;
    ScopedTextEngine engine{TextEngine::pango()};
    ScopedScreen screen{ScreenProfile{}};
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<ATNavigationController> nav;
    std::shared_ptr<UITabBarController> shell;
    TouchDriver touch{window};
    std::unique_ptr<fakeservice::FakeMember> other_;
};
