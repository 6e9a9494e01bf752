// FeedFixture: the training-video feed against the assembled fake service (ScreenFixture; the feed's clips from the
// build), with the file speaker and the feed's videos reset for every test, and the feed page pushed over a plain
// root page.
#pragma once

#include "app/ScreenFixture.h"

#include "MainMudule/HomePageModule/VideoPlay/ATVideoPlayListController.h"
#include "foundation/NSUserDefaults.h"
#include "media/audio/AudioDevices.h"
#include "packages/videoplayer/VideoPlayer.h"
#include "uikit/drawing/UIScreen.h"

class FeedFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        AudioDevices::useFileBackend();
        videos().reset();
    }
    void TearDown() override {
        feed.reset();
        ScreenFixture::TearDown();
    }

    static fakeservice::FakeShortVideos& videos() { return *services().shortVideos; }

    static void signIn(std::int64_t uid) { signInMember(uid, {{"profession_state", 2}}); }

    // The feed page pushed over a plain root page of a tab shell, as the router opens it.
    void open(bool guideSeen = true) {
        NSUserDefaults::standardUserDefaults().setBool(guideSeen, ATUserDefaultsKeyOfShortVideoGuideDisplay);
        show(std::make_shared<UIViewController>());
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
    std::shared_ptr<ATVideoPlayListController> feed;
};
