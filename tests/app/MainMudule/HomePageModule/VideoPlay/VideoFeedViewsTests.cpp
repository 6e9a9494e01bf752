// The feed's record, its small views, the like button, one page and the pager's window of three, without a server
// (the pager's players get addresses nobody answers).
#include "MainMudule/HomePageModule/VideoPlay/Model/ATPlayVideoItem.h"
#include "MainMudule/HomePageModule/VideoPlay/View/ATFavoriteAnimationView.h"
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayContainerView.h"
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayControlView.h"
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayListLoadView.h"
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayLongPressView.h"
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayRefreshNavView.h"
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayVolumeView.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "foundation/RunLoop.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/drawing/CAShapeLayer.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Exercises the video record, the small views, the like button, one page and the pager directly,
// with no server behind them. Signed installs an account source for as long as it lives: a uid
// above 0 gives an account, 0 gives a null one, meaning signed out, and the destructor installs an
// empty source. Recorder takes the callbacks of three delegate interfaces into one ordered list,
// which the tests compare and clear between steps. FeedViews supplies the window, the clock and
// the touches, and views must go through host() before they can be tapped.
struct Signed {
    std::shared_ptr<ATAccount> account;
    explicit Signed(std::int64_t uid) {
        if (uid > 0) {
            account = std::make_shared<ATAccount>();
            account->uid = uid;
        }
        // The source captures its own copy of the pointer rather than the Signed object, so it
        // does not depend on where that object lives.
        auto held = account;
        ATCurrentAccountSource::install([held] { return held; });
    }
    ~Signed() { ATCurrentAccountSource::install({}); }
};

// The words differ by sender, so a test can tell the button's report ("like", "unlike") from the
// page's ("+1", "-1"). The same holds for a tap while signed out: "signIn" comes from the button,
// "shouldLogin" from the page.
struct Recorder : ATFavoriteAnimationViewDelegate, ATVideoPlayControlViewDelegate, ATVideoPlayContainerViewDelegate {
    std::vector<std::string> calls;
    void didUserFavoriteVideo(bool like) override { calls.push_back(like ? "like" : "unlike"); }
    void didUserFavoriteClickWithUnlogin() override { calls.push_back("signIn"); }
    void controlViewDidClickSelf(ATVideoPlayControlView&) override { calls.push_back("self"); }
    void controlViewDidLike(ATVideoPlayControlView&, bool like) override { calls.push_back(like ? "+1" : "-1"); }
    void controlViewDidClickLikeWithUserShouldLogin() override { calls.push_back("shouldLogin"); }
    void playerContainerDidMatchPreLoadStatus() override { calls.push_back("more"); }
};

ATPlayVideoItemRef item(int n, std::int32_t likes = 0, bool liked = false) {
    auto v = std::make_shared<ATPlayVideoItem>();
    v->videoId = "v" + std::to_string(n);
    v->title = "培训视频 " + std::to_string(n);
    v->videoUrl = "http://127.0.0.1:9/v" + std::to_string(n) + ".mp4"; // nothing listens there
    v->likeNums = likes;
    v->isLike = liked;
    return v;
}

// Numbering starts at 0, so an item's id matches its index: items(10) runs from v0 to v9. New
// items appended to it continue with item(10).
std::vector<ATPlayVideoItemRef> items(int n) {
    std::vector<ATPlayVideoItemRef> list;
    for (int i = 0; i < n; ++i)
        list.push_back(item(i));
    return list;
}

// The order of the members matters, since they are built from top to bottom: sandbox, clock and
// screen stand before the window is created, and the touch driver needs that window. They are
// taken down in reverse.
struct FeedViews : ::testing::Test {
    TestSandbox sandbox;
    TestClock clock;
    ScopedScreen screen{ScreenProfile{}};
    std::shared_ptr<UIWindow> window = UIWindow::create();
    TouchDriver touch{window};
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    void host(const std::shared_ptr<UIView>& view) {
        window->makeKeyAndVisible();
        window->addSubview(view);
        window->layoutIfNeeded();
    }
    // Touches use window coordinates, so the view's own bounds are converted first. A view hosted
    // at (100, 100) with a size of 34 by 34 gives (117, 117).
    static CGPoint centre(const UIView& view) {
        const CGRect r = view.convertRectToView(view.bounds(), nullptr);
        return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
};

} // namespace

TEST(ATPlayVideoItemRecord, ReadsNumbersAndTextsAliketAndKeepsItsArchive) {
    struct Case {
        nlohmann::json likes, liked;
        std::int32_t expectedLikes;
        bool expectedLiked;
    };
    // Numbers and number texts read alike. Text that is no number, null and 2147483648, one above
    // the int32 maximum, give 0, and 12.7 loses its fraction. For the like flag, 2 counts as true
    // just as 1, "1" and "true" do.
    const Case cases[] = {
        {12, 1, 12, true}, {"12", "1", 12, true},        {"abc", "0", 0, false}, {2147483648LL, "true", 0, true},
        {-5, 2, -5, true}, {nullptr, "false", 0, false}, {12.7, 0, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.likes.dump() + " " + c.liked.dump());
        auto v = ATPlayVideoItem::keyTable().fromJson({{"video_id", 7},
                                                       {"title", "T"},
                                                       {"cover_pic", "http://x/c.png"},
                                                       {"video_url", "http://x/v.mp4"},
                                                       {"remark", "R"},
                                                       {"like_nums", c.likes},
                                                       {"is_like", c.liked},
                                                       {"video_sort", "0"}});
        ASSERT_TRUE(v);
        EXPECT_EQ(v->videoId, "7");
        EXPECT_EQ(v->likeNums, c.expectedLikes);
        EXPECT_EQ(v->isLike, c.expectedLiked);
        auto back = KeyedArchive::unarchive<ATPlayVideoItem>(KeyedArchive::archivedData(*v));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->videoId, v->videoId);
        EXPECT_EQ(back->title, "T");
        EXPECT_EQ(back->videoImgUrl, "http://x/c.png");
        EXPECT_EQ(back->videoUrl, "http://x/v.mp4");
        EXPECT_EQ(back->remark, "R");
        EXPECT_EQ(back->videoSort, "0");
        EXPECT_EQ(back->likeNums, v->likeNums);
        EXPECT_EQ(back->isLike, v->isLike);
    }
    // The list: only an array, only its objects.
    EXPECT_TRUE(ATPlayVideoItem::itemsFromList(nullptr).empty());
    // These braces build a single JSON object, not an array, so the result is empty even though
    // the object looks like a valid record.
    EXPECT_TRUE(ATPlayVideoItem::itemsFromList({{"video_id", "1"}}).empty());
    // Of the five entries the number, the text and the null are dropped, which leaves the records
    // a and b.
    EXPECT_EQ(ATPlayVideoItem::itemsFromList({1, "x", {{"video_id", "a"}}, nullptr, {{"video_id", "b"}}}).size(), 2u);
}

TEST(ATVideoPlayControlViewCount, TextsOfLikeCounts) {
    // Below 10000 the number is shown as it is, negative ones included. From there on it is
    // divided by 10000 and rounded to one decimal: 12345 gives 1.2, and 99950 gives 9.995, shown
    // as 10.0.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "0"},          {9999, "9999"},     {10000, "1.0万"}, {12345, "1.2万"},
        {99950, "10.0万"}, {123456, "12.3万"}, {-5, "-5"},       {INT32_MAX, "214748.4万"}};
    for (const auto& [n, text] : cases)
        EXPECT_EQ(ATVideoPlayControlView::likeCountText(n), text) << n;
}

TEST_F(FeedViews, TheLikeButtonReportsFirstIgnoresTapsWhileItAnimatesAndLeavesNoRaysBehind) {
    auto heart = ATFavoriteAnimationView::create(CGRectMake(100, 100, 34, 34));
    heart->delegate = recorder;
    host(heart);
    {
        Signed out(0);
        touch.tap(centre(*heart));
        EXPECT_EQ(recorder->calls, (std::vector<std::string>{"signIn"}));
        EXPECT_EQ(heart->viewStatus(), 0u);
        EXPECT_TRUE(heart->likeStatusView()->isHidden());
    }
    // The signed-out object must be gone before this one is made, hence the inner block. If it
    // were destroyed later, its destructor would replace the account source installed here.
    Signed in(10001);
    recorder->calls.clear();
    // Taken before the first like as the base for each round. Three rounds are run so that layers
    // left behind by one animation would show up as a growing count.
    const auto layersBefore = heart->layer().sublayers().size();
    for (int round = 0; round < 3; ++round) {
        touch.tap(centre(*heart));
        EXPECT_EQ(heart->viewStatus(), 1u);
        EXPECT_TRUE(heart->ringLayer()) << "the ring pulses";
        touch.tap(centre(*heart)); // during the sequence: ignored
        touch.wait(0.7);
        EXPECT_FALSE(heart->ringLayer());
        EXPECT_EQ(heart->layer().sublayers().size(), layersBefore) << "rays and ring are gone";
        touch.tap(centre(*heart));
        EXPECT_EQ(heart->viewStatus(), 0u);
        touch.wait(0.4);
        EXPECT_TRUE(heart->likeStatusView()->isHidden());
    }
    // Each round has three taps but adds two calls, because the tap during the animation is
    // ignored. An extra call would break the strict change between like and unlike.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"like", "unlike", "like", "unlike", "like", "unlike"}));
    recorder->calls.clear();
    // Resetting sets the state without reporting it. setLikeStatus() then reports only when the
    // state was not liked, so repeated double taps on a liked video cannot add likes through the
    // button.
    heart->resetViewStatusWithIsLike(true);
    heart->setLikeStatus();
    EXPECT_TRUE(recorder->calls.empty()) << "already liked";
    heart->resetViewStatusWithIsLike(false);
    heart->setLikeStatus();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"like"}));
}

TEST_F(FeedViews, APageTellsSingleFromDoubleTapsAndCountsLikes) {
    Signed in(10001);
    auto page = ATVideoPlayControlView::initVideoPlayControlView(true);
    page->setFrame(UIScreen::mainScreen().bounds());
    page->delegate = recorder;
    // 9999 is chosen so that one more like crosses 10000 and the label has to change its form to
    // "1.0万".
    auto v = item(1, 9999);
    page->setVideoItem(v);
    host(page);
    EXPECT_EQ(page->favoriteLabel()->text(), "9999");

    // Two taps 0.3 s apart: two single taps, each 0.25 s late.
    touch.tap(CGPointMake(100, 300));
    touch.wait(0.2);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"self"}));
    touch.wait(0.3);
    touch.tap(CGPointMake(100, 300));
    touch.wait(0.3);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"self", "self"}));

    // A double tap: no toggle, a like, a heart where the second tap was.
    recorder->calls.clear();
    touch.tap(CGPointMake(120, 340), 2);
    std::shared_ptr<UIImageView> praise;
    for (const auto& child : page->subviews())
        if (auto image = std::dynamic_pointer_cast<UIImageView>(child);
            image && image != page->coverImgView() && image != page->pauseView() &&
            image->image() == UIImage::imageNamed("icon_course_fabulous_selected"))
            praise = image;
    ASSERT_TRUE(praise);
    EXPECT_NEAR(praise->center().x, 120, 0.5);
    EXPECT_NEAR(praise->center().y, 340, 0.5);
    // Longer than the delay of a single tap, so a "self" wrongly sent after the double tap would
    // be in the list by now.
    touch.wait(0.5);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"+1"}));
    EXPECT_EQ(page->favoriteLabel()->text(), "1.0万");
    touch.wait(1.2);
    EXPECT_FALSE(praise->superview()) << "the heart flew off";

    // A like reported while the item is already liked: the count stays, the delegate still hears it.
    v->isLike = true;
    // The flag on the item guards the count: it goes up only when the item was not liked yet.
    page->didUserFavoriteVideo(true);
    EXPECT_EQ(page->favoriteLabel()->text(), "1.0万");
    // Taking a like back at 0 stays at 0.
    v->likeNums = 0;
    page->didUserFavoriteVideo(false);
    EXPECT_EQ(page->favoriteLabel()->text(), "0");

    // Loading: the line shows only after 0.5 s.
    page->startLoading();
    touch.wait(0.3);
    EXPECT_FALSE(page->loadingView());
    EXPECT_TRUE(page->progressView()->isHidden());
    page->stopLoading();
    // By now 0.8 s have passed since startLoading(), well beyond the 0.5 s delay. The line still
    // does not appear, so stopLoading() must also cancel a showing that is pending.
    touch.wait(0.5);
    EXPECT_FALSE(page->loadingView()) << "a short stall never shows the line";
    page->startLoading();
    touch.wait(0.6);
    ASSERT_TRUE(page->loadingView());
    EXPECT_FALSE(page->loadingView()->isHidden());
    page->stopLoading();
    EXPECT_FALSE(page->loadingView());
    EXPECT_FALSE(page->progressView()->isHidden());
}

TEST_F(FeedViews, ThePagerKeepsThreePagesAndAsksForMoreFiveBeforeTheEnd) {
    auto pager = ATVideoPlayContainerView::initVideoPlayContainerView(true);
    pager->setFrame(UIScreen::mainScreen().bounds());
    pager->containerDelegate = recorder;
    host(pager);
    const double h = UIScreen::mainScreen().bounds().size.height;
    auto scroll = pager->currentScrollContainerView();

    pager->setModels(items(1), 0);
    EXPECT_EQ(scroll->contentSize().height, h);
    EXPECT_FALSE(pager->ctrView()->superview());
    pager->setModels(items(2), 1);
    EXPECT_EQ(scroll->contentSize().height, 2 * h);
    EXPECT_EQ(scroll->contentOffset().y, h);
    EXPECT_EQ(pager->currentPlayView(), pager->ctrView());
    EXPECT_TRUE(recorder->calls.empty()) << "fewer than five never ask for more";
    // The pager asks once the index reaches the count less five. Here that is 5 - 5 = 0, so the
    // first video already asks.
    pager->setModels(items(5), 0);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"more"}));
    recorder->calls.clear();
    pager->setModels(items(10), 42); // clamped to the last
    EXPECT_EQ(pager->index(), 9);
    EXPECT_EQ(pager->btmView()->videoItem(), pager->videos()[9]);
    EXPECT_EQ(scroll->contentOffset().y, 2 * h);

    // A new list at index 0 keeps the scroll position: the page shows it from the top here.
    pager->setModels(items(10), 0);
    // The earlier list left the pager at its bottom page, and setting a list at index 0 does not
    // scroll back. Without this line the swipes would start from 2 * h. The calls are cleared
    // afterwards, so requests made up to here do not count.
    scroll->setContentOffset(CGPointMake(0, 0));
    recorder->calls.clear();
    auto swipeUp = [&] {
        touch.pan(CGPointMake(187, 600), CGPointMake(187, 200), 0.2, 8);
        touch.wait(0.6);
    };
    swipeUp();
    // On the first swipe the view scrolls from the top page to the centre one while index() stays
    // behind at 0. From the second swipe on the two agree, so currentVideo() is the one to ask for
    // what is in view.
    EXPECT_EQ(pager->index(), 0) << "v0 to v1 moves no items";
    EXPECT_EQ(pager->ctrView()->videoItem(), pager->videos()[1]);
    EXPECT_EQ(pager->currentVideo(), pager->videos()[1]);
    for (int expected = 2; expected <= 9; ++expected) {
        swipeUp();
        EXPECT_EQ(pager->index(), expected);
        EXPECT_EQ(pager->currentVideo(), pager->videos()[expected]);
        EXPECT_EQ(scroll->subviews().size() >= 3, true);
        ASSERT_TRUE(pager->player());
    }
    // The pager does not remember having asked: with ten videos and no new ones arriving, each of
    // the indexes 5, 6, 7, 8 and 9 calls again. Its delegate has to cope with repeated calls.
    EXPECT_EQ(recorder->calls.size(), 5u) << "indexes 5 to 9 each ask";
    EXPECT_EQ(pager->btmView()->videoItem(), pager->videos()[9]) << "the last video on the bottom page";
    EXPECT_EQ(scroll->contentOffset().y, 2 * h);

    // Appending while the last is in view moves it to the centre page and starts it again.
    auto last = pager->videos()[9];
    // The last video sits on the bottom page, with no page below it to swipe to. With two more
    // videos in the list it moves to the centre page, so the one after it has a place underneath.
    pager->insertModels({item(10), item(11)});
    EXPECT_EQ(pager->ctrView()->videoItem(), last);
    EXPECT_EQ(scroll->contentOffset().y, h);
    EXPECT_EQ(pager->currentVideo(), last);

    // Teardown stops the player and the preloader.
    pager->destoryPlayerContainerView();
    EXPECT_FALSE(pager->player());
    EXPECT_FALSE(pager->nextPreloader());
}

TEST_F(FeedViews, SmallViewsShowTheirStates) {
    auto load = ATVideoPlayListLoadView::create(UIScreen::mainScreen().bounds());
    host(load);
    EXPECT_FALSE(load->titleLabel()->isHidden()) << "made: looks like the error view";
    load->didClickRetryBtn(); // no block: loading only
    EXPECT_TRUE(load->titleLabel()->isHidden());
    EXPECT_FALSE(load->loadView()->isHidden());
    load->loadingFailed();
    EXPECT_FALSE(load->retryBtn()->isHidden());
    EXPECT_TRUE(load->loadView()->isHidden());
    EXPECT_EQ(load->retryBtn()->frame().size, CGSizeMake(130, 36));
    EXPECT_EQ(load->titleLabel()->text(), "网络错误");
    EXPECT_EQ(load->subTitleLabel()->text(), "请检查网络连接后重试");

    auto header = ATVideoPlayRefreshNavView::create(CGRectMake(0, 0, 375, 88));
    host(header);
    // Stands for the turn a pull gives the icon; stopAnimation() must clear it, or the next pull
    // would start from a turned icon. startAnimation() is called twice to show that a single stop
    // still ends it.
    header->loadView()->setTransform(CGAffineTransformMakeRotation(2.1));
    header->startAnimation();
    header->startAnimation();
    EXPECT_TRUE(header->titleLabel()->isHidden());
    EXPECT_FALSE(header->indicatorView()->isHidden());
    header->stopAnimation();
    EXPECT_EQ(header->loadView()->transform(), CGAffineTransformIdentity);
    EXPECT_FALSE(header->titleLabel()->isHidden());
    EXPECT_EQ(header->titleLabel()->frame(), CGRectMake(0, 44, 375, 44));

    auto volume = ATVideoPlayVolumeView::create(CGRectMake(10, 113, 15, 190));
    volume->setHidden(true);
    host(volume);
    volume->updateVolumeView(0);
    touch.wait(0.3);
    EXPECT_EQ(volume->knobTop(), 155);
    EXPECT_EQ(volume->iconView()->image(), UIImage::imageNamed("icon_videoPlay_volum_horn_silent"));
    touch.wait(0.8); // within 1.25 s of the first change a second one keeps it up
    // This change comes 1.1 s after the first. The next check is 2.3 s after the first but 1.2 s
    // after this one, so the view stays up only if the first change's hiding was cancelled.
    // Another 0.4 s makes 1.6 s, and it is hidden.
    volume->updateVolumeView(1);
    touch.wait(1.2);
    EXPECT_FALSE(volume->isHidden());
    EXPECT_EQ(volume->knobTop(), 0);
    touch.wait(0.4);
    EXPECT_TRUE(volume->isHidden()) << "faded 1 s after the last change's animation";

    auto sheet = ATVideoPlayLongPressView::create(UIScreen::mainScreen().bounds());
    host(sheet);
    int unlike = 0, dim = 0;
    touch.tap(centre(*sheet->unlikeBtn())); // no blocks set: nothing
    sheet->didClickUnLikeBtnBlock = [&] { ++unlike; };
    sheet->didTapLongPressViewBlock = [&] { ++dim; };
    sheet->showAnimation();
    touch.wait(0.3);
    // On the 812 point high screen the container's top comes to rest at 406 - 100 = 306.
    EXPECT_EQ(sheet->containerView()->frame().origin.y, 812 * 0.5 - 100);
    touch.tap(centre(*sheet->unlikeBtn()));
    // y = 100 lies above the container's top at 306, so this tap lands on the dimmed area. Both
    // counts end at 1: the tap made before the blocks were set left no trace, and the button's tap
    // did not count as one on the dimmed area.
    touch.tap(CGPointMake(187, 100));
    EXPECT_EQ(unlike, 1);
    EXPECT_EQ(dim, 1);
}
