// ScreenFixture: the set-up the screen tests share. The fake service as the app assembles it
// (FakeServices::assemble over the repository's fixtures), started once per test process and reached through the
// environment the request channel reads; per test a fresh sandbox, the manual clock, the phone screen, the image
// fetcher and a window with an empty navigation stack inside a tab bar shell (the router works from the shell).
//
// SetUp puts the service's script back as assembled (what a test scripted on the frames does not reach the next);
// TearDown takes the pages down, signs out and lets the leftover work of the test run, so nothing of one test shows
// in the next. Fixtures built on it call it first from their own SetUp and last from their own TearDown. The
// stateful parts of the service (member book, work market, report book, videos) are reset by the fixtures that use
// them. Main thread only.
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
#include "foundation/ProcessEnd.h"
#include "foundation/RunLoop.h"
#include "packages/webimage/SDWebImageDownloader.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UITabBarController.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

struct AssembledService {
    FakeHttpServer http;
    std::unique_ptr<fakeservice::FakeService> frames;
    std::unique_ptr<fakeservice::FakeServices> services;
    std::shared_ptr<const fakeservice::FakeService::Script> script; // as assembled, put back before every test
};

// The process's one service; `services` stays empty when a part of it did not start. Kept for the whole process;
// its threads are stopped when the process exits, before the static objects they use are destroyed (the app's
// channels see a dropped connection then, as they would from any server).
inline AssembledService& assembledService() {
    static AssembledService* service = [] {
        auto s = new AssembledService;
        const bool httpUp = s->http.start();
        s->frames = fakeservice::FakeService::start();
        const char* source = std::getenv("QUILLORY_SOURCE_DIR");
        if (httpUp && s->frames) {
            s->services = fakeservice::FakeServices::assemble(
                *s->frames, s->http, std::string(source ? source : ".") + "/resources/fake-service");
            s->script = s->frames->saveScript();
        }
        setenv("QUILLORY_SERVICE_HOST", "127.0.0.1", 1);
        setenv("QUILLORY_SERVICE_PORT", std::to_string(s->frames ? s->frames->port() : 0).c_str(), 1);
        // Stopped at the end of main(), before exit destroys the static objects its threads use (httplib makes some
        // on its first request, after any atexit handler registered here, and destroys them before it).
        ProcessEnd::addEndStep([] {
            auto& kept = assembledService();
            kept.frames.reset(); // its answers call into the services: stopped first
            kept.http.stop();
            kept.services.reset();
        });
        return s;
    }();
    return *service;
}

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(assembledService().services);
        frames().restoreScript(*assembledService().script);
        ATUdpConfig::configApp(3, 0);
        ATWebImageFetcher::install();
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

    static fakeservice::FakeService& frames() { return *assembledService().frames; }
    static fakeservice::FakeServices& services() { return *assembledService().services; }
    static FakeHttpServer& http() { return assembledService().http; }

    // Signs `uid` in with a sign-in answer whose "user_info" is `userInfo`, then tells the IM layer the member, as
    // the IM sign-in that follows does.
    static void signInMember(std::int64_t uid, const nlohmann::json& userInfo) {
        if (ATAccountManager::currentAccount())
            ATAccountManager::exitAccount();
        ASSERT_TRUE(ATAccountManager::setupAccountInfo({{"uid", uid},
                                                        {"session_token", "token-" + std::to_string(uid)},
                                                        {"tel", "13800000000"},
                                                        {"user_info", userInfo}}));
        ATUdpConfig::setupUid(std::uint64_t(uid));
    }
    // `root` in a navigation container, the one tab of a tab bar shell.
    void show(const std::shared_ptr<UIViewController>& root) {
        nav = ATNavigationController::create(root);
        shell = std::make_shared<UITabBarController>();
        shell->setViewControllers({nav});
        window->setRootViewController(shell);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    static CGPoint centre(const UIView& view) {
        const CGRect r = view.convertRectToView(view.bounds(), nullptr);
        return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
    static std::shared_ptr<ATPlaceholderView> placeholder(const UIView& view) {
        auto container = yf_placeholderContainer(view);
        return container ? std::dynamic_pointer_cast<ATPlaceholderView>(container->placeHolderView()) : nullptr;
    }
    // The type of the placeholder the view shows, 0 without one.
    static long placeholderType(const UIView& view) {
        auto p = placeholder(view);
        return p ? p->type() : 0;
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
