// FeedFixture: the training-video feed against the fake service as the app assembles it (FakeServices::assemble over
// the repository's fixtures, the feed's clips from the build), one per test process, reached through the environment
// the request channel reads; a fresh sandbox, the manual clock, the image fetcher, the file speaker and a window per
// test, with the feed page pushed over a plain root page.
#pragma once

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Network/ATUdpConfig.h"
#include "Classes/Network/Messaging/ATWebImageFetcher.h"
#include "LoginModule/ATAccountManager.h"
#include "MainMudule/HomePageModule/VideoPlay/ATVideoPlayListController.h"
#include "Shared/ATNavigationController.h"
#include "fake-service/core/FakeService.h"
#include "fake-service/core/FakeServices.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/RunLoop.h"
#include "media/audio/AudioDevices.h"
#include "packages/videoplayer/VideoPlayer.h"
#include "packages/webimage/SDWebImageDownloader.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/TouchDriver.h"
#include "uikit/UIScreen.h"
#include "uikit/UITabBarController.h"
#include "uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

struct FeedService {
    FakeHttpServer http;
    std::unique_ptr<fakeservice::FakeService> frames;
    std::unique_ptr<fakeservice::FakeServices> services;
};

inline FeedService& feedService() {
    static FeedService* service = [] {
        auto s = new FeedService;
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

class FeedFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(feedService().services);
        ATUdpConfig::configApp(3, 0);
        ATWebImageFetcher::install();
        AudioDevices::useFileBackend();
        videos().reset();
        frames().clearRecords();
    }
    void TearDown() override {
        SDWebImageDownloader::sharedDownloader().cancelAllDownloads();
        window->setRootViewController(nullptr);
        feed.reset();
        nav.reset();
        shell.reset();
        ATUdpConfig::setupUid(0);
        if (ATAccountManager::currentAccount())
            ATAccountManager::exitAccount();
        clock.advance(1);
        RunLoop::main().runUntil([] { return false; }, 0.0);
    }

    static fakeservice::FakeService& frames() { return *feedService().frames; }
    static fakeservice::FakeShortVideos& videos() { return *feedService().services->shortVideos; }
    static FakeHttpServer& http() { return feedService().http; }

    void signIn(std::int64_t uid) {
        if (ATAccountManager::currentAccount())
            ATAccountManager::exitAccount();
        ASSERT_TRUE(ATAccountManager::setupAccountInfo({{"uid", uid},
                                                        {"session_token", "token-" + std::to_string(uid)},
                                                        {"tel", "13800000000"},
                                                        {"user_info", {{"profession_state", 2}}}}));
        ATUdpConfig::setupUid(std::uint64_t(uid));
    }
    // The feed page pushed over a plain root page of a tab shell, as the router opens it.
    void open(bool guideSeen = true) {
        NSUserDefaults::standardUserDefaults().setBool(guideSeen, ATUserDefaultsKeyOfShortVideoGuideDisplay);
        auto root = std::make_shared<UIViewController>();
        nav = ATNavigationController::create(root);
        shell = std::make_shared<UITabBarController>();
        shell->setViewControllers({nav});
        window->setRootViewController(shell);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        feed = std::make_shared<ATVideoPlayListController>();
        feed->setShouldDisplayBackView(true);
        nav->pushViewController(feed, false);
        window->layoutIfNeeded();
    }
    bool listed(std::size_t count) {
        return runUntil([&] { return feed->videoView()->videos().size() == count; });
    }
    // Waits (turning the loop, the clock moving with the player's timer) until the page in view shows pictures.
    bool playing() {
        return runUntil([&] {
            auto player = feed->videoView()->player();
            return player && player->isPlaying() && player->shownPictureCount() > 2;
        });
    }
    static bool runUntil(const std::function<bool()>& done, double timeout = 20) {
        return RunLoop::main().runUntil(done, timeout);
    }
    // The parameters of every request of `method` so far.
    static std::vector<nlohmann::json> sent(const std::string& method) {
        std::vector<nlohmann::json> out;
        for (const auto& r : frames().requests(method))
            out.push_back(r.params());
        return out;
    }
    static std::vector<std::string> pagesAsked() {
        std::vector<std::string> pages;
        for (const auto& p : sent("qly.ShortVideo.getShortVideoList"))
            pages.push_back(p.value("current", std::string()));
        return pages;
    }
    // One swipe up (next video) or down (previous), then the deceleration's end.
    void swipe(bool up) {
        touch.pan(CGPointMake(187, up ? 600 : 200), CGPointMake(187, up ? 200 : 600), 0.2, 8);
        touch.wait(0.6);
    }
    std::shared_ptr<ATVideoPlayControlView> pageInView() const {
        auto pager = feed->videoView();
        const double y = pager->currentScrollContainerView()->contentOffset().y;
        const double h = UIScreen::mainScreen().bounds().size.height;
        return y < h / 2 ? pager->topView() : y < 1.5 * h ? pager->ctrView() : pager->btmView();
    }
    static CGPoint centreOf(const UIView& view) {
        const CGRect r = view.convertRectToView(view.bounds(), nullptr);
        return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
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
    std::shared_ptr<ATVideoPlayListController> feed;
    TouchDriver touch{window};
};
