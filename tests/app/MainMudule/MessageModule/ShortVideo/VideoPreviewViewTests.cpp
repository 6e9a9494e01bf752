// The looping preview of a recording: its picture layer in multiples of 16 points, a video of no known size, the
// loop, the trip to the background, and a second video that replaces the first without more app-state observers.
#include "CameraFixture.h"

#include "MainMudule/MessageModule/ShortVideo/IDVideoPreviewView.h"
#include "foundation/NSNotificationCenter.h"
#include "uikit/controllers/UIApplicationNotifications.h"

namespace {

// Plays short generated clips in a preview view placed on a page and checks its layout, looping
// and pausing. Setting a URL gives the view its resolution and a new player item; a test then
// waits for that item to be ready, starts play and moves the manual clock. Positions are read from
// the player, so a loop shows as elapsed time minus the clip's length. The observer count of the
// notification centre is global, so it is compared with a baseline and not with a fixed number.
struct VideoPreview : CameraFixture {
    std::shared_ptr<IDVideoPreviewView> view = IDVideoPreviewView::create(CGRectMake(0, 0, 375, 812));
    VideoPreview() { page->view()->addSubview(view); }
    bool ready() {
        // The item is taken once, so call this after setVideoURL. A missing item makes the wait
        // fail instead of being dereferenced.
        auto item = view->player()->currentItem();
        return settle([&] { return item && item->status() == AVPlayerItemStatus::readyToPlay; }, 30);
    }
    double playedTo() { return CMTimeGetSeconds(view->player()->currentTime()); }
};

} // namespace

TEST_F(VideoPreview, ThePictureLayerIsSizedInMultiplesOfSixteen) {
    struct Case {
        double width;
        CGSize resolution;
        bool upsideDown;
        // The width is rounded up to a multiple of 16, then the height follows from it and is
        // rounded down: 375 becomes 384, 384 * 1280 / 720 = 682.7 becomes 672, and (812 - 672) / 2
        // = 70 centres it. Upside down, the 9 extra points hang over the left edge: 375 - 384 =
        // -9.
        CGRect layer;
    } cases[] = {
        {375, {720, 1280}, false, {0, 70, 384, 672}},
        {384, {720, 1280}, false, {0, 70, 384, 672}},
        {375, {720, 1280}, true, {-9, 70, 384, 672}},
        {375, {0, 0}, false, {0, 0, 375, 812}}, // no known size: the view's own, no division by zero
        {375, {720, 0}, false, {0, 0, 375, 812}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        view->setFrame(CGRectMake(0, 0, c.width, 812));
        view->setCurrentAssetResolution(c.resolution);
        view->setIsUpsideDown(c.upsideDown);
        // Some cases repeat the frame of the one before, so layout is requested explicitly instead
        // of relying on a size change.
        view->setNeedsLayout();
        view->layoutIfNeeded();
        EXPECT_EQ(view->playerLayer()->frame(), c.layer);
    }
}

TEST_F(VideoPreview, LoopsResumesAfterTheBackgroundAndASecondVideoReplacesTheFirst) {
    const auto observers = NSNotificationCenter::defaultCenter().observerCount(); // the view's app-state two among them
    VideoClipSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.seconds = 1;
    // A quarter turn maps x to 240 - y; the offset of 240 brings the turned picture back to
    // positive coordinates. The 320 x 240 clip is therefore reported as 240 x 320.
    spec.transform = CGAffineTransformMake(0, 1, -1, 0, 240, 0);
    const auto first = sandbox.path("Documents/first.mp4");
    ASSERT_TRUE(VideoFixtures::writeClip(first, spec));
    view->setVideoURL(first);
    EXPECT_EQ(view->currentAssetResolution(), CGSizeMake(240, 320));
    ASSERT_TRUE(ready());
    view->startPlay();
    advance(1.5);
    EXPECT_NEAR(playedTo(), 0.5, 0.05) << "looped from the end";

    auto& center = NSNotificationCenter::defaultCenter();
    center.postNotificationName(UIApplicationWillResignActiveNotification);
    EXPECT_TRUE(view->isPlayingBeforResignActive());
    const double at = playedTo();
    advance(2.0);
    EXPECT_NEAR(playedTo(), at, 1e-6) << "paused in the background";
    center.postNotificationName(UIApplicationDidBecomeActiveNotification);
    ASSERT_TRUE(settle([&] { return view->player()->rate() > 0; }));
    EXPECT_NEAR(playedTo(), at, 0.02) << "resumes where it was";
    // Paused by the page: the trip to the background leaves it paused.
    view->stopPlay();
    // The view must remember whether it was playing when it resigned active. Coming back after an
    // explicit stop must not start it.
    center.postNotificationName(UIApplicationWillResignActiveNotification);
    center.postNotificationName(UIApplicationDidBecomeActiveNotification);
    advance(0.5);
    EXPECT_EQ(view->player()->rate(), 0);

    const auto second = sandbox.path("Documents/second.mp4");
    spec.transform = CGAffineTransformIdentity;
    // Twice the first clip's length, so that 1.5 seconds lies past the first clip's end but before
    // this one's. One more second makes 2.5, and minus the length of 2 the position is 0.5.
    spec.seconds = 2;
    ASSERT_TRUE(VideoFixtures::writeClip(second, spec));
    view->setVideoURL(second);
    EXPECT_EQ(view->currentAssetResolution(), CGSizeMake(320, 240));
    ASSERT_TRUE(ready());
    view->startPlay();
    advance(1.5);
    EXPECT_NEAR(playedTo(), 1.5, 0.05) << "the old item's end is not heard";
    advance(1.0);
    EXPECT_NEAR(playedTo(), 0.5, 0.05) << "the new one loops";
    EXPECT_EQ(NSNotificationCenter::defaultCenter().observerCount(), observers + 1)
        << "the app-state observers once and one end-of-item observer, whatever the number of videos";
}
