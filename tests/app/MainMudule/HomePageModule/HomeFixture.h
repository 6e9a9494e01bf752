// HomeFixture: the home tab's screens against the fake service as the app assembles it (FakeServices::assemble over
// the repository's fixtures, catalogue included), one per test process, reached through the environment the
// request channel reads; a fresh sandbox, the manual clock, the image fetcher and a window per test.
#pragma once

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Network/ATUdpConfig.h"
#include "Classes/Network/Messaging/ATWebImageFetcher.h"
#include "LoginModule/ATAccountManager.h"
#include "Shared/ATNavigationController.h"
#include "Shared/ATPlaceholderView.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "Shared/YFPlaceholderContainer.h"
#include "fake-service/core/FakeService.h"
#include "fake-service/core/FakeServices.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/RunLoop.h"
#include "packages/webimage/SDWebImageDownloader.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/TouchDriver.h"
#include "uikit/UITabBarController.h"
#include "uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

struct HomeService {
    FakeHttpServer http;
    std::unique_ptr<fakeservice::FakeService> frames;
    std::unique_ptr<fakeservice::FakeServices> services;
};

inline HomeService& homeService() {
    static HomeService* service = [] {
        auto s = new HomeService;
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

class HomeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(homeService().services);
        ATUdpConfig::configApp(3, 0);
        ATWebImageFetcher::install();
        catalogue().setHomeSet(10001, "main");
        frames().clearRecords();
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
    }

    static fakeservice::FakeService& frames() { return *homeService().frames; }
    static fakeservice::FakeCatalogue& catalogue() { return *homeService().services->catalogue; }
    static fakeservice::FakeBrandDetail& brandDetail() { return *homeService().services->brandDetail; }

    void signIn(std::int64_t uid, int professionStatus, const std::string& brokerage = "128.50") {
        if (ATAccountManager::currentAccount())
            ATAccountManager::exitAccount();
        ASSERT_TRUE(ATAccountManager::setupAccountInfo(
            {{"uid", uid},
             {"session_token", "token-" + std::to_string(uid)},
             {"tel", "13800000000"},
             {"user_info", {{"profession_state", professionStatus}, {"brokerage", brokerage}}}}));
        ATUdpConfig::setupUid(std::uint64_t(uid)); // as the IM sign-in that follows does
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
    static bool runUntil(const std::function<bool()>& done, double timeout = 10) {
        return RunLoop::main().runUntil(done, timeout);
    }
    static void settle(double seconds = 0.5) {
        (void)RunLoop::main().runUntil([] { return false; }, seconds);
    }
    static CGPoint centre(const UIView& view) {
        const CGRect r = view.convertRectToView(view.bounds(), nullptr);
        return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
    static long placeholderType(const UIView& view) {
        auto container = yf_placeholderContainer(view);
        auto p = container ? std::dynamic_pointer_cast<ATPlaceholderView>(container->placeHolderView()) : nullptr;
        return p ? p->type() : 0;
    }
    static std::shared_ptr<ATPlaceholderView> placeholder(const UIView& view) {
        auto container = yf_placeholderContainer(view);
        return container ? std::dynamic_pointer_cast<ATPlaceholderView>(container->placeHolderView()) : nullptr;
    }
    // The parameters of every request of `method` so far.
    static std::vector<nlohmann::json> sent(const std::string& method) {
        std::vector<nlohmann::json> out;
        for (const auto& r : frames().requests(method))
            out.push_back(r.params());
        return out;
    }
    void shot(const std::string& name) {
        window->layoutIfNeeded();
        EXPECT_FALSE(saveScreenshot(window->layer(), name).empty()) << name;
    }

    TestSandbox sandbox;
    TestClock clock;
    ScopedScreen screen{ScreenProfile{}};
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<ATNavigationController> nav;
    std::shared_ptr<UITabBarController> shell;
    TouchDriver touch{window};
};
