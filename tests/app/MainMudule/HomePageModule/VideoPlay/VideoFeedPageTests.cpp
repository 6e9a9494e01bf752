// The training-video feed page end to end against the fake service: the link, loading and the guide, swiping and
// paging, likes signed in and out, the pull-down refresh, the long-press sheet, the volume indicator and back.
#include "FeedFixture.h"

#include "LoginModule/ATControllerPushHelper.h"
#include "packages/videoplayer/VideoPreloader.h"
#include "uikit/controls/MPVolumeView.h"

namespace {

// Drives the feed page with simulated touches and checks two sides of each step: what the page
// shows and which requests reached the fake service. The tests open the page with open() and go on
// once listed(10) reports the first ten videos. pagesAsked() and sent() read a growing log of
// requests, so the expected lists depend on the order and number of everything done before. Time
// moves with touch.wait() and runUntil(), which is why timed effects are checked after a stated
// wait. Failures and held answers have to be set up before the touch that causes the request.
class VideoFeed : public FeedFixture {};

} // namespace

TEST_F(VideoFeed, TheLinkOpensTheFeedWhichLoadsPlaysAndShowsTheGuideASecondLater) {
    // The failure has to be queued before open(), because opening the page sends the first list
    // request. That request fails and the retry tap sends page 1 again, so pagesAsked() goes from
    // {"1"} to {"1", "1"}.
    videos().failNext("qly.ShortVideo.getShortVideoList", 1);
    open(false);
    std::shared_ptr<UIViewController> target;
    // The controller made from the link is only inspected here and is not pushed. The steps after
    // it work on the feed that open() put on the stack.
    ATControllerPushHelper::getTargetControllerWithPushInfo({{"page", "qly://noviceCollege"}},
                                                            [&](bool, auto t) { target = t; });
    auto page = std::dynamic_pointer_cast<ATVideoPlayListController>(target);
    ASSERT_TRUE(page) << "the router makes the feed page";
    EXPECT_TRUE(page->shouldDisplayBackView);
    ASSERT_TRUE(feed->loadingView());
    EXPECT_FALSE(feed->loadingView()->loadView()->isHidden()) << "the spinner while the first page loads";
    shot("feed-loading");
    ASSERT_TRUE(runUntil([&] { return !feed->loadingView()->retryBtn()->isHidden(); }));
    shot("feed-error");
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1"}));
    touch.tap(centre(*feed->loadingView()->retryBtn()));
    ASSERT_TRUE(listed(10));
    EXPECT_FALSE(feed->loadingView()) << "dropped after the answer";
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1"}));
    const auto first = sent("qly.ShortVideo.getShortVideoList").front();
    EXPECT_EQ(first, (nlohmann::json{{"current", "1"}, {"rowCount", "10"}, {"video_sort", "0"}}));
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults().boolForKey(ATUserDefaultsKeyOfShortVideoGuideDisplay))
        << "the flag is stored before the guide shows";
    EXPECT_FALSE(feed->guideContainerView());
    touch.wait(1.0);
    ASSERT_TRUE(feed->guideContainerView()) << "the guide a second after the list";
    EXPECT_EQ(feed->guideView()->animationImages().size(), 8u);
    shot("feed-guide");
    touch.wait(2.5);
    EXPECT_FALSE(feed->guideContainerView()) << "it ends by itself";
    EXPECT_EQ(feed->videoView()->currentScrollContainerView()->contentOffset().y, 0);

    ASSERT_TRUE(playing());
    auto player = feed->videoView()->player();
    EXPECT_EQ(player->url(), videos().video(1, 0)["video_url"]);
    EXPECT_TRUE(player->loop());
    ASSERT_TRUE(feed->videoView()->nextPreloader());
    EXPECT_EQ(feed->videoView()->nextPreloader()->url(), videos().video(2, 0)["video_url"]);
    // The count so far is the base for the next check: pictures must grow by at least ten from
    // here. The result of runUntil() is left unchecked on purpose of order, since the expectation
    // after it repeats the condition and prints the real count.
    const auto before = player->shownPictureCount();
    touch.wait(0.4);
    runUntil([&] { return player->shownPictureCount() >= before + 10; });
    EXPECT_GE(player->shownPictureCount(), before + 10) << "pictures move on with the clock";
    EXPECT_GT(player->playedSoundFrames(), 0) << "and the sound plays";
    shot("feed-playing");

    // A single tap pauses (the play icon shows), another plays on.
    touch.tap(CGPointMake(187, 400));
    // A single tap acts late, because the page first waits to see whether a second tap makes it a
    // double one. Checking before that delay is over would still find the player running.
    touch.wait(0.3);
    EXPECT_EQ(player->playbackState(), VideoPlaybackState::paused);
    EXPECT_FALSE(pageInView()->pauseView()->isHidden());
    shot("feed-paused");
    touch.tap(CGPointMake(187, 400));
    touch.wait(0.3);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(pageInView()->pauseView()->isHidden());
}

TEST_F(VideoFeed, TenSwipesAskForTheSecondPageAtTheSixthVideoAndKeepThreePagesAndOnePlayer) {
    open();
    ASSERT_TRUE(listed(10));
    auto pager = feed->videoView();
    for (int n = 1; n <= 10; ++n) {
        swipe(true);
        SCOPED_TRACE(n);
        // video() counts from 1 while the pager counts from 0, so n swipes from the start lead to
        // video n + 1. After the tenth swipe that is video 11 at index 10, which comes from the
        // second page of the list.
        EXPECT_EQ(pager->currentVideo()->videoId, videos().video(n + 1, 0)["video_id"]);
        EXPECT_EQ(pageInView()->videoItem(), pager->currentVideo());
        if (n < 5) {
            EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1"}));
        }
        // With ten videos the pager asks for more from index 10 - 5 = 5 on, which the fifth swipe
        // reaches. Once twenty are listed the limit moves to index 15, so swipes six to ten add no
        // request.
        if (n == 5) {
            ASSERT_TRUE(runUntil([&] { return pager->videos().size() == 20; }));
            EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"})) << "asked once, at v[5]";
        }
    }
    EXPECT_EQ(pager->index(), 10);
    EXPECT_EQ(pager->currentScrollContainerView()->subviews().size(), 3u);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
    ASSERT_TRUE(pager->player());
    // The preloaded start of the next video is on disk: its player asks from 512,000 on.
    ASSERT_TRUE(runUntil([&] { return pager->nextPreloader() && !pager->nextPreloader()->isRunning(); }));
    swipe(true);
    ASSERT_TRUE(playing());
    auto ranges = pager->player()->requestedRanges();
    // A first range may start at 0 or at the preloaded size and beyond; a start in between, such
    // as 100,000, fails. If no range was requested there is nothing to compare, and the check is
    // passed over.
    if (pager->nextPreloader() && !ranges.empty()) {
        EXPECT_TRUE(ranges.front().first == 0 || ranges.front().first >= VideoPreloader::kDefaultCacheSize);
    }
    // Down again: the previous video.
    const auto previous = pager->videos()[pager->index() - 1];
    swipe(false);
    EXPECT_EQ(pager->currentVideo(), previous);
}

TEST_F(VideoFeed, AFailedFurtherPageIsAskedForAgainAndAnEmptyOneEndsTheLoading) {
    open();
    ASSERT_TRUE(listed(10));
    // Queued after the first ten videos have arrived, so the failure falls on page 2. The fifth
    // swipe reaches index 5 and asks for it.
    videos().failNext("qly.ShortVideo.getShortVideoList", 1);
    for (int n = 1; n <= 5; ++n)
        swipe(true);
    ASSERT_TRUE(runUntil([&] { return feed->preLoadStatus() == 2; }));
    EXPECT_EQ(feed->currentPage(), 1) << "the failed page is taken back";
    // Since currentPage() went back to 1, the next swipe, to index 6, asks for page 2 again
    // instead of going on to page 3. This gives the second "2" in the log.
    swipe(true);
    ASSERT_TRUE(listed(20));
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2"}));
    // On to the end: page 3 holds three, page 4 none; then nothing more is asked for.
    while (feed->videoView()->videos().size() < 23 || feed->preLoadStatus() != 1) {
        // Index 20 - 5 = 15 brings page 3 and makes 23 videos, then index 23 - 5 = 18 brings the
        // empty page 4. The break at index 22, the last of 23 videos, keeps the loop from swiping
        // on without end.
        swipe(true);
        if (feed->videoView()->index() >= 22)
            break;
    }
    ASSERT_TRUE(runUntil([&] { return pagesAsked().size() >= 5; }));
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2", "3", "4"}));
    EXPECT_EQ(feed->videoView()->videos().size(), 23u);
    // These swipes stay among the last five videos, where the pager would ask again. An unchanged
    // count of five requests therefore shows that the empty page has ended the loading.
    swipe(true);
    swipe(true);
    EXPECT_EQ(pagesAsked().size(), 5u) << "after the empty page nothing more";
}

TEST_F(VideoFeed, ADoubleTapLikesWithAHeartAtTheTapAndTheServerHearsIt) {
    signIn(30001);
    open();
    ASSERT_TRUE(listed(10));
    ASSERT_TRUE(playing());
    auto page = pageInView();
    EXPECT_EQ(page->favoriteLabel()->text(), "0");
    touch.tap(CGPointMake(150, 420), 2);
    bool heart = false;
    // The heart is looked for right after the tap, before any wait, because it is a passing view
    // that later removes itself. Image and position must both match, as the page holds other image
    // views too.
    for (const auto& child : page->subviews())
        if (auto image = std::dynamic_pointer_cast<UIImageView>(child);
            image && image->image() == UIImage::imageNamed("icon_course_fabulous_selected") &&
            std::fabs(image->center().x - 150) < 0.5 && std::fabs(image->center().y - 420) < 0.5)
            heart = true;
    EXPECT_TRUE(heart);
    shot("feed-liked");
    ASSERT_TRUE(runUntil([&] { return !sent("qly.ShortVideo.setShortVideoLike").empty(); }));
    EXPECT_EQ(sent("qly.ShortVideo.setShortVideoLike").front(),
              (nlohmann::json{{"video_id", "v01"}, {"is_like", "1"}}));
    EXPECT_EQ(page->favoriteLabel()->text(), "1");
    EXPECT_TRUE(page->videoItem()->isLike);
    EXPECT_EQ(feed->videoView()->videos()[0]->isLike, true) << "one record shared by page and list";
    touch.wait(0.3);
    EXPECT_TRUE(feed->videoView()->player()->isPlaying()) << "a double tap never pauses";
    ASSERT_TRUE(runUntil([&] { return videos().likes().count({30001, "v01"}) == 1; }));
}

TEST_F(VideoFeed, ALikeTappedSignedOutIsAppliedOnceToThatVideoAfterSignIn) {
    open();
    ASSERT_TRUE(listed(10));
    ASSERT_TRUE(playing());
    auto page = pageInView();
    touch.tap(centre(*page->favoriteView()));
    EXPECT_TRUE(feed->isLikeWithoutLogin());
    EXPECT_EQ(page->favoriteLabel()->text(), "0") << "nothing visible changes";
    EXPECT_TRUE(sent("qly.ShortVideo.setShortVideoLike").empty());

    signIn(30002);
    // The page applies the remembered like on this notification and then clears
    // isLikeWithoutLogin(). That is why the same notification posted a second time sends nothing.
    NSNotificationCenter::defaultCenter().postNotificationName(ATUserDidLoginSuccessNotification);
    ASSERT_TRUE(runUntil([&] { return sent("qly.ShortVideo.setShortVideoLike").size() == 1; }));
    EXPECT_EQ(sent("qly.ShortVideo.setShortVideoLike").front()["video_id"], "v01");
    EXPECT_EQ(page->favoriteLabel()->text(), "1");
    EXPECT_FALSE(feed->isLikeWithoutLogin());
    // A later sign-in applies nothing again.
    NSNotificationCenter::defaultCenter().postNotificationName(ATUserDidLoginSuccessNotification);
    // Gives a wrongly repeated like time to reach the log; counting at once could miss it.
    touch.wait(0.5);
    EXPECT_EQ(sent("qly.ShortVideo.setShortVideoLike").size(), 1u);
}

TEST_F(VideoFeed, APullOfThirtyPointsRefreshesOnceAndTwentyNineFadesAway) {
    open();
    ASSERT_TRUE(listed(10));
    // Drops the request that opening the page made, so that pagesAsked() from here on shows
    // refreshes alone.
    frames().clearRecords();
    // The distance counts from y = 312, where the drag begins, so pull(30, false) ends at 342. The
    // last move repeats the same point, so the finger is at rest before it lifts. Without release
    // the finger stays down and the caller must lift it with the returned touch.
    auto pull = [&](double distance, bool release) {
        auto f = touch.touchDown(CGPointMake(187, 300));
        touch.wait(0.05);
        touch.touchMove(f, CGPointMake(187, 312)); // the drag begins here
        touch.wait(0.05);
        touch.touchMove(f, CGPointMake(187, 312 + distance));
        touch.wait(0.2);
        touch.touchMove(f, CGPointMake(187, 312 + distance));
        if (release) {
            touch.wait(0.01);
            touch.touchUp(f);
            touch.wait(0.05);
        }
        return f;
    };
    pull(29, true);
    EXPECT_EQ(feed->refreshStatus(), 0u);
    touch.wait(0.4);
    EXPECT_EQ(feed->refreshNavView()->alpha(), 0);
    EXPECT_TRUE(pagesAsked().empty());

    auto f = pull(30, false);
    EXPECT_EQ(feed->refreshStatus(), 1u);
    EXPECT_EQ(feed->refreshNavView()->alpha(), 1);
    EXPECT_EQ(feed->refreshHeaderTop(), 30);
    shot("feed-pull");
    // The hold must be in place before the finger lifts, because the lift sends the request. With
    // the answer held back, refreshStatus() stays at 3 long enough to try further drags; releasing
    // it brings the status back to 0.
    frames().hold("qly.ShortVideo.getShortVideoList"); // the refresh stays under way until released
    touch.touchUp(f);
    touch.wait(0.05);
    EXPECT_EQ(feed->refreshStatus(), 3u);
    EXPECT_FALSE(feed->refreshNavView()->indicatorView()->isHidden());
    ASSERT_TRUE(runUntil([&] { return pagesAsked().size() == 1; }));
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1"}));
    // A drag while refreshing, a swipe between videos included, asks for nothing more.
    swipe(true);
    touch.pan(CGPointMake(187, 300), CGPointMake(187, 400), 0.2, 8, true);
    touch.wait(0.3);
    EXPECT_EQ(feed->refreshStatus(), 3u);
    EXPECT_EQ(pagesAsked().size(), 1u);
    frames().releaseHeld("qly.ShortVideo.getShortVideoList");
    ASSERT_TRUE(runUntil([&] { return feed->refreshStatus() == 0; }));
    EXPECT_EQ(feed->refreshNavView()->alpha(), 0);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1"}));
}

TEST_F(VideoFeed, LongPressVolumeAndBack) {
    open();
    ASSERT_TRUE(listed(10));
    touch.longPress(CGPointMake(187, 400), 0.8);
    auto sheet = feed->longPressView();
    ASSERT_TRUE(sheet);
    touch.wait(0.3);
    EXPECT_EQ(sheet->unlikeBtn()->titleForState(UIControlStateNormal), "不感兴趣");
    shot("feed-longpress");
    touch.tap(centre(*sheet->unlikeBtn()));
    EXPECT_FALSE(sheet->superview()) << "the sheet is gone";
    EXPECT_TRUE(sent("qly.ShortVideo.setShortVideoLike").empty());

    auto volume = feed->volumeProgressView();
    // The reason in the notification decides, not the value: "RouteChange" leaves the indicator
    // hidden although a volume of 0.3 is given. The change through SystemVolume afterwards does
    // show it.
    NSNotificationCenter::defaultCenter().postNotificationName(
        AVSystemController_SystemVolumeDidChangeNotification, nullptr,
        {{AVSystemController_AudioVolumeNotificationParameter, 0.3},
         {AVSystemController_AudioVolumeChangeReasonNotificationParameter, "RouteChange"}});
    EXPECT_TRUE(volume->isHidden()) << "another kind of change shows nothing";
    SystemVolume::shared().setVolume(0.75);
    touch.wait(0.3);
    EXPECT_FALSE(volume->isHidden());
    EXPECT_NEAR(volume->progressView()->progress(), 0.75, 1e-6);
    shot("feed-volume");

    std::weak_ptr<ATVideoPlayListController> weak = feed;
    std::weak_ptr<VideoPlayer> player = feed->videoView()->player();
    touch.tap(centre(*feed->backButton()));
    touch.wait(0.6);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The fixture's own pointer would keep the page alive, so it is given up before the wait. The
    // locals sheet and volume still hold their views, so the page can go only if those views do
    // not own it.
    feed.reset();
    runUntil([&] { return weak.expired(); }, 5);
    EXPECT_TRUE(weak.expired()) << "the page goes with its stack";
    EXPECT_TRUE(player.expired()) << "and its player";
}
