// The zoom view, the image, GIF and video pages and the container, driven by touches in a window.
#include "BrowserFixture.h"

#include "MainMudule/MessageModule/Browser/IDBrowserContainerController.h"
#include "MainMudule/MessageModule/Browser/IDImagePreviewController.h"
#include "MainMudule/MessageModule/Browser/IDInteractionController.h"
#include "MainMudule/MessageModule/Browser/IDVideoPreviewController.h"
#include "MainMudule/MessageModule/ChatList/ATForwardMessageController.h"
#include "MainMudule/MessageModule/Paint/IDPaintMainController.h"
#include "fake-service/http/FakeChatMedia.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSUserDefaults.h"
#include "media/audio/AVAudioSession.h"
#include "media/photos/PHPhotoLibrary.h"
#include "packages/hud/ProgressHUD.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UIDevice.h"
#include "video-fixtures/VideoFixtures.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// Drives the media browser with touches and a manual clock, then checks what its pages show and
// what they leave behind. Tests on the plain fixture handle the zoom view alone; the others push a
// container with a list of assets onto the navigation stack and work on the page in front. Loads
// and their notices arrive through the main loop, so a test turns it until a condition holds and
// then settles the layout before reading views. Several tests touch state shared by the whole app,
// such as the audio category, orientation, idle timer and user defaults, and check or restore it
// before they end.
UIImagePtr decoded(const std::string& bytes) {
    return UIImage::imageWithData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::string hudText(UIView& view) {
    // Title and details are joined, so callers compare the whole text wherever it was put. A
    // missing or hidden HUD gives an empty string.
    if (auto hud = ProgressHUD::HUDForView(view); hud && !hud->isHidden())
        return hud->label()->text() + hud->detailsLabel()->text();
    return {};
}

// A loaded asset of a picture of `w` x `h` points (the given resolution, or the picture's own).
IDAssetPtr loadedPicture(int w, int h, CGSize resolution = {0, 0}) {
    auto asset = IDAsset::assetWithImage(decoded(pictureBytes(w, h)));
    // The asset's own picture is entered as its loaded content, so a page can show it without any
    // request.
    asset->setUnderlyingAsset({asset->originImage(), {}, nullptr});
    // The resolution may differ from the bitmap: a test can pair a small, quickly made picture
    // with the pixel size of a big one.
    asset->setOriginResolution(resolution.width > 0 ? resolution : CGSize{double(w), double(h)});
    return asset;
}

TEST_F(BrowserFixture, ZoomLimitsFollowThePictureKind) {
    struct Case {
        int w, h;
        double minZoom, maxZoom;
    } cases[] = {
        {200, 100, 1, 4},     // smaller than the view: never enlarged
        {750, 6000, 0.5, 8},  // long: fills the width
        {300, 3000, 0.8, 4},  // long and narrow
        {1500, 750, 0.25, 4}, // wide and ordinary: fitted by width
    };
    for (const auto& c : cases) {
        // A new view for every row, so that no zoom scale is carried over from the picture before.
        auto zoom = IDZoomingScrollView::create(CGRectMake(0, 0, 375, 750));
        auto asset = loadedPicture(c.w, c.h);
        zoom->setAsset(asset);
        // The limits must be right as soon as the asset is set, with no layout pass in between.
        // For the 750-wide picture 375 / 750 gives 0.5, for the 1500-wide one 375 / 1500 gives
        // 0.25, while the 200-wide one would need 1.875 to fill the view and stays at 1.
        EXPECT_NEAR(zoom->minimumZoomScale, c.minZoom, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(zoom->maximumZoomScale, c.maxZoom, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(zoom->zoomScale(), c.minZoom, 1e-9);
    }
}

TEST_F(BrowserFixture, DoubleTapFillsTheWidthThenGoesBack) {
    auto zoom = IDZoomingScrollView::create(CGRectMake(0, 0, 375, 750));
    window->addSubview(zoom);
    zoom->setAsset(loadedPicture(200, 100));
    zoom->layoutIfNeeded();
    // Half of the 175 points left over is 87.5, rounded down to 87 so that the picture starts on a
    // whole point.
    EXPECT_EQ(zoom->assetImageView()->frame().origin.x, std::floor((375 - 200) / 2.0)) << "centred";
    zoom->handleDoubleTap({100, 50});
    EXPECT_NEAR(zoom->zoomScale(), 375.0 / 200, 1e-9);
    // A layout pass centres the picture again. It must not size it again as well, or the zoom
    // would be lost the next time the view is laid out.
    for (int pass = 0; pass < 3; ++pass) {
        zoom->setNeedsLayout();
        zoom->layoutIfNeeded();
    }
    EXPECT_NEAR(zoom->assetImageView()->frame().size.width, 375, 1e-6) << "layout passes keep the zoomed size";
    zoom->handleDoubleTap({100, 50});
    EXPECT_NEAR(zoom->zoomScale(), 1, 1e-9);
    zoom->removeFromSuperview();
}

TEST_F(BrowserFixture, ProgressIsClampedAndOnlyForItsAsset) {
    auto zoom = IDZoomingScrollView::create(CGRectMake(0, 0, 375, 750));
    auto asset = IDAsset::assetWithURL(url("/slow.png"));
    zoom->setAsset(asset);
    auto post = [](const IDAssetPtr& a, double p) {
        auto progress = std::make_shared<IDAssetLoadingProgress>();
        progress->asset = a;
        progress->progress = p;
        NSNotificationCenter::defaultCenter().postNotificationName(IDAssetLoadingPregressNotification, progress);
        // The condition is never true, so the loop turns for the full 0.05 s and the view has time
        // to handle the notice.
        RunLoop::main().runUntil([] { return false; }, 0.05);
    };
    for (auto [value, shown] : std::initializer_list<std::pair<double, double>>{{0.4, 0.4}, {1.7, 1}, {-0.2, 0}}) {
        post(asset, value);
        EXPECT_DOUBLE_EQ(zoom->loadingIndicator()->progress(), shown) << value;
    }
    post(asset, 0.5);
    // A report for another asset comes last and with a higher value, so a view that did not
    // compare assets would now show 0.9.
    post(IDAsset::assetWithURL(url("/other.png")), 0.9);
    EXPECT_DOUBLE_EQ(zoom->loadingIndicator()->progress(), 0.5);
}

struct BrowserPages : BrowserFixture {
    std::shared_ptr<IDBrowserContainerController> browser;

    void open(const std::vector<IDAssetPtr>& assets, std::size_t index) {
        // Starts the load of the opened asset before the container exists. The index must lie
        // within the list.
        assets[index]->loadUnderlyingAssetAndNotify();
        browser = IDBrowserContainerController::initWithAssets(assets, index);
        // The delegate has to be in place before the push, because that is when a navigation
        // controller asks it for the transition.
        browser->installNavigationDelegate(nav);
        IDNavigationControllerDelegate::pushViewController(*nav, browser, true);
        settle(1);
    }
    template <class Page>
    std::shared_ptr<Page> page() const {
        // Null when the page in front is of another kind, so this also serves as a check of which
        // page was opened.
        return std::dynamic_pointer_cast<Page>(browser->currentPreviewCtl());
    }
    void swipeLeft() {
        TouchDriver(window).swipe({330, 400}, {40, 400});
        settle(1);
    }
    // Moves the manual clock on no faster than real time, in small steps, until `done`: a player's decoding
    // thread keeps up however slowly the machine runs it. False after a minute of real time.
    bool playsUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            settle(0.01);
            // Ten real milliseconds for every 0.01 s moved on the manual clock, so the manual time
            // never runs ahead of the decoder.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    std::string videoClip(const std::string& name, double seconds) {
        const std::string path = sandbox.path(name);
        VideoClipSpec spec;
        spec.width = 320;
        spec.height = 180;
        spec.seconds = seconds;
        EXPECT_TRUE(VideoFixtures::writeClip(path, spec).ok());
        return path;
    }
};

TEST_F(BrowserPages, ImagePageOffersTheOriginalAndSaves) {
    http.servePicture("/big.png", pictureBytes(600, 800), pictureBytes(300, 400));
    // The claimed 1000 x 1001 is just past the ordinary size, so the page shows the 300 x 400
    // variant and has an original to offer.
    auto asset = IDAsset::assetWithMessage(*imageMessage(url("/big.png"), 1000, 1001));
    open({asset}, 0);
    auto image = page<IDImagePreviewController>();
    ASSERT_TRUE(image);
    ASSERT_TRUE(until([&] { return asset->underlyingAsset().image != nullptr; }));
    settle(0.2);
    auto menu = image->menuControl();
    ASSERT_FALSE(menu->downloadBtn()->isHidden());
    // The message helper sets 2516582 bytes; divided by 1048576 that is 2.40.
    EXPECT_EQ(menu->downloadLabel()->text(), "查看原图(2.40M)");
    EXPECT_FALSE(menu->saveBtn()->isHidden());
    saveBrowserShot(*window, "browser-image");

    tap(*menu->downloadBtn());
    // Checked straight after the tap, before the original can be waited for: the button goes at
    // once, and the ring takes over as the sign that something is loading.
    EXPECT_TRUE(menu->downloadBtn()->isHidden());
    EXPECT_FALSE(image->zoomScrollView()->loadingIndicator()->isHidden()) << "the ring shows the original's load";
    ASSERT_TRUE(until([&] { return asset->originImage() != nullptr; }));
    settle(0.2);
    EXPECT_EQ(image->zoomScrollView()->assetImageView()->image(), asset->originImage());
    EXPECT_TRUE(image->zoomScrollView()->loadingIndicator()->isHidden());

    // Double tap zooms in, a second one goes back.
    const CGPoint middle = centre(*image->zoomScrollView());
    TouchDriver(window).tap(middle, 2);
    settle(0.5);
    EXPECT_GT(image->zoomScrollView()->zoomScale(), image->zoomScrollView()->minimumZoomScale);
    saveBrowserShot(*window, "browser-image-zoomed");
    TouchDriver(window).tap(middle, 2);
    settle(0.5);
    EXPECT_DOUBLE_EQ(image->zoomScrollView()->zoomScale(), image->zoomScrollView()->minimumZoomScale);

    // Long press: the share sheet, once; its save item stores the picture.
    TouchDriver(window).longPress(middle, 1.0);
    settle(0.5);
    auto sheet = image->shareSheetView();
    ASSERT_TRUE(sheet);
    // A long press reports more than once while the finger stays down. A second report must find
    // the open sheet and not put another one over it.
    image->zoomScrollViewDidLongPressed(*image->zoomScrollView()); // the press's repeated callbacks
    EXPECT_EQ(image->shareSheetView(), sheet);
    saveBrowserShot(*window, "browser-share-sheet");
    auto save = sheet->buttonAtIndex(0);
    ASSERT_TRUE(save);
    tap(*save);
    ASSERT_TRUE(until([&] { return hudText(*image->view()) == "保存成功"; }));
    EXPECT_EQ(PHPhotoLibrary::sharedPhotoLibrary().fetchImageAssetsNewestFirst().size(), 1u);

    // The menu hides 5 s after the page appeared; a single tap closes the browser.
    settle(6);
    EXPECT_TRUE(menu->isHidden());
    // The closing needs the second that follows: a single tap counts only once no second tap has
    // come, and then the pop has to finish.
    TouchDriver(window).tap(middle);
    settle(1);
    EXPECT_EQ(nav->topViewController(), chat);
    EXPECT_TRUE(nav->view()->isUserInteractionEnabled()) << "touches are back after the zoom pop";
}

TEST_F(BrowserPages, AFailedLoadShowsTheRingsErrorNotASpin) {
    auto asset = IDAsset::assetWithMessage(*imageMessage(url("/gone.png"), 100, 100));
    open({asset}, 0);
    // A failed load must clear the progress flag too, otherwise this wait would run out.
    ASSERT_TRUE(until([&] { return !asset->loadingInProgress(); }));
    settle(0.3);
    auto ring = page<IDImagePreviewController>()->zoomScrollView()->loadingIndicator();
    EXPECT_TRUE(ring->isShowingError());
    EXPECT_FALSE(ring->isAnimating());
    tap(*page<IDImagePreviewController>()->menuControl()->moreBtn());
    settle(0.5);
    EXPECT_TRUE(page<IDImagePreviewController>()->shareSheetView()) << "more opens the sheet while nothing loaded";
}

// A JPEG whose header claims `w` x `h` pixels over the body of a small one.
std::string jpegClaiming(int w, int h) {
    std::string bytes = pictureBytes(16, 16, true);
    // Starts behind the two-byte start marker and looks for the baseline frame header, FF C0. Its
    // height is at offsets 5 and 6 and its width at 7 and 8, high byte first, so 20000 is written
    // as 4E 20. The bound keeps offset 8 inside the data. Without such a header the bytes stay as
    // they are, and the caller's check that the codec refuses them would fail.
    for (std::size_t at = 2; at + 9 < bytes.size(); ++at)
        if (std::uint8_t(bytes[at]) == 0xFF && std::uint8_t(bytes[at + 1]) == 0xC0) {
            bytes[at + 5] = char(h >> 8), bytes[at + 6] = char(h & 0xFF);
            bytes[at + 7] = char(w >> 8), bytes[at + 8] = char(w & 0xFF);
            break;
        }
    return bytes;
}

TEST_F(BrowserPages, HugePicturesAndLongGifsStayWithinTheBudget) {
    // 20000 x 20000 is past what the codec accepts: it refuses the header before allocating, the page keeps the
    // placeholder and shows the ring's error.
    const std::string huge = jpegClaiming(20000, 20000);
    ASSERT_EQ(ImageCodec::decodeJPEG(std::vector<std::uint8_t>(huge.begin(), huge.end())), nullptr);
    http.serveFile("/huge.jpg", huge);
    // The same refused bytes also answer for the variant, so whichever address the page chooses
    // leads to the same failure.
    http.serveFile("/huge.jpg_960x960.jpg", huge);
    auto asset = IDAsset::assetWithMessage(*imageMessage(url("/huge.jpg"), 20000, 20000));
    open({asset}, 0);
    ASSERT_TRUE(until([&] { return !asset->loadingInProgress(); }));
    settle(0.3);
    EXPECT_FALSE(asset->underlyingAsset());
    auto zoom = page<IDImagePreviewController>()->zoomScrollView();
    EXPECT_EQ(zoom->assetImageView()->image(), asset->placeholderImage());
    EXPECT_TRUE(zoom->loadingIndicator()->isShowingError());

    // 1,000 frames of 80 x 80: the codec composes them within its pixel budget, and the page's player keeps the
    // compact file and one canvas rather than every frame.
    http.serveFile("/long.gif", fakeservice::fakeAnimatedGIF(80, 80, 1000));
    auto gif = IDAsset::assetWithURL(url("/long.gif"));
    // The first browser is taken off the stack before the next is opened, so that the second one
    // again starts from the chat.
    nav->popViewControllerAnimated(false);
    settle(0.5);
    open({gif}, 0);
    ASSERT_TRUE(until([&] { return bool(gif->underlyingAsset()); }));
    settle(0.5);
    const auto& frames = gif->underlyingAsset().image;
    // A picture that holds no frame list still has its one bitmap, hence at least 1. All 1,000
    // frames would come to 6.4 million pixels, at 6,400 each.
    const std::size_t kept = std::max<std::size_t>(1, frames->images().size());
    EXPECT_LE(kept * 80 * 80, ImageCodec::kMaxBitmapPixels);
    auto player = std::dynamic_pointer_cast<IDGestureDetectingGifView>(
        page<IDGifPreviewController>()->zoomScrollView()->assetImageView());
    ASSERT_TRUE(player && player->animatedImage());
    // The player must still know all 1,000 frames, even if the decoded image kept fewer, and it
    // must not hold them all as bitmaps.
    EXPECT_EQ(player->animatedImage()->frameCount(), 1000u);
    EXPECT_FALSE(player->animatedImage()->cachesAllFrames());
}

TEST_F(BrowserPages, SwipeToTheVideoWhichPlaysAndSeeks) {
    http.servePicture("/p1.png", pictureBytes(300, 200));
    http.servePicture("/p2.png", pictureBytes(200, 300));
    ATMessageItem video;
    video.msgType = ATMessageItem::kTypeVideo;
    video.setFilepath(videoClip("walk.mp4", 12));
    std::vector<IDAssetPtr> assets{IDAsset::assetWithMessage(*imageMessage(url("/p1.png"), 300, 200)),
                                   IDAsset::assetWithMessage(*imageMessage(url("/p2.png"), 200, 300)),
                                   IDAsset::assetWithMessage(video)};
    // Read before the browser opens, as the video page changes the category for the whole app. It
    // is compared with what the container remembered and with what is in force after closing.
    const std::string before = AVAudioSession::sharedInstance().category();
    open(assets, 0);
    // Only the first asset was loaded by the test itself; the other two have to be fetched by the
    // container without a swipe.
    ASSERT_TRUE(until([&] { return assets[1]->underlyingAsset() && assets[2]->underlyingAsset(); }))
        << "the neighbours preload once the first has loaded";
    swipeLeft();
    EXPECT_EQ(browser->currentIndex(), 1);
    swipeLeft();
    EXPECT_EQ(browser->currentIndex(), 2);
    auto player = page<IDVideoPreviewController>();
    ASSERT_TRUE(player);
    EXPECT_EQ(AVAudioSession::sharedInstance().category(), AVAudioSessionCategoryPlayback);
    EXPECT_EQ(browser->preAudioCategory(), before);
    ASSERT_TRUE(until([&] { return player->isPlaying(); }));
    // It plays on: past its first second, however slowly the machine runs it.
    ASSERT_TRUE(playsUntil([&] { return CMTimeGetSeconds(player->player()->currentTime()) > 1; }))
        << "still at " << CMTimeGetSeconds(player->player()->currentTime()) << " s";
    saveBrowserShot(*window, "browser-video");
    const double playedTo = CMTimeGetSeconds(player->player()->currentTime());
    // The three calls follow the order of a finger on the slider: grab, move, let go.
    player->playMenuSliderValueDidBegin();
    player->playMenuDidPlayToTime(6.9);
    player->playMenuSliderValueDidEnd();
    // The slider's seek jumps to 6.9 s: no time on the way there is seen (as playing there would show), and the
    // first time seen at 6 s or later is the seek's.
    double seen = playedTo;
    bool onTheWay = false;
    ASSERT_TRUE(playsUntil([&] {
        seen = CMTimeGetSeconds(player->player()->currentTime());
        // A margin of 1 s allows for playback running on a little before the seek takes hold. From
        // 1.2 s, for example, a time of 1.9 s is accepted, but 3 s would show that the video
        // played its way forward.
        onTheWay = onTheWay || (seen > playedTo + 1 && seen < 6);
        return seen >= 6;
    })) << "still at "
        << seen << " s";
    EXPECT_FALSE(onTheWay) << "it played towards 6.9 s instead of seeking";
    EXPECT_LT(seen, 7.5);
    tap(*player->playControl()->closeBtn());
    settle(1);
    EXPECT_EQ(nav->topViewController(), chat);
    // Lets go of the test's own hold on the container, which would otherwise keep it alive after
    // the pop, while the audio category is being checked.
    browser.reset();
    settle(0.5);
    EXPECT_EQ(AVAudioSession::sharedInstance().category(), before) << "the category in force before comes back";
    EXPECT_NE(nav->delegate.lock(), IDNavigationControllerDelegate::defaultDelegate()) << "the delegate left";
}

TEST_F(BrowserPages, SavingAVideoBeforeItsDownloadAsksToWait) {
    const std::string clip = videoClip("long.mp4", 2);
    auto bytes = NSFileManager::defaultManager().contentsAtPath(clip);
    http.serveFile("/v/slow.mp4", std::string(bytes.value().begin(), bytes.value().end()));
    http.hold("/v/slow.mp4");
    ATMessageItem video;
    video.msgType = ATMessageItem::kTypeVideo;
    video.fileurl = url("/v/slow.mp4");
    auto asset = IDAsset::assetWithMessage(video);
    // The page must open while the server still holds the movie: a watchdog lets it go only if the page blocked.
    std::mutex lock;
    std::condition_variable done;
    bool opened = false, letGo = false;
    // This has to be a thread of its own: if opening the page blocked the main thread, nothing
    // there could release the movie and the test would hang.
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> held(lock);
        // The wait is false only if 8 s pass and the page is still not open. The condition is also
        // checked before waiting, so a page that opened earlier is not missed.
        if (!done.wait_for(held, std::chrono::seconds(8), [&] { return opened; })) {
            letGo = true;
            http.release("/v/slow.mp4");
        }
    });
    open({asset}, 0);
    {
        std::lock_guard<std::mutex> held(lock);
        opened = true;
        // EXPECT and not ASSERT: leaving the test here would destroy a thread that has not been
        // joined, which ends the whole program.
        EXPECT_FALSE(letGo) << "opening the page waited for the movie's server";
    }
    done.notify_all();
    // Joined before the next ASSERT for the same reason, and before the mutex and flags that the
    // thread uses go out of scope.
    watchdog.join();
    auto player = page<IDVideoPreviewController>();
    ASSERT_TRUE(player);
    player->saveToAlbumHandle();
    EXPECT_EQ(hudText(*player->view()), "请等待加载完成");
    // The held answer is let go before the fixture's destructor stops the server.
    http.release("/v/slow.mp4");
}

TEST_F(BrowserPages, DoodleThenForwardAsANewImageMessage) {
    auto asset = loadedPicture(400, 300);
    open({asset}, 0);
    auto image = page<IDImagePreviewController>();
    image->paintForImage(asset->originImage());
    settle(1);
    auto editor = std::dynamic_pointer_cast<IDPaintMainController>(nav->topViewController());
    ASSERT_TRUE(editor);
    auto canvas = editor->paintControllerView()->paintingScrollView()->paintingView();
    const CGPoint c = centre(*canvas);
    // Draws one stroke from the middle of the canvas, so the picture sent on really carries a
    // doodle.
    TouchDriver(window).pan(c, CGPointMake(c.x + 80, c.y + 40), 0.3, 10);
    tap(*editor->paintControllerView()->sendBtn());
    settle(1);
    auto forward = std::dynamic_pointer_cast<ATForwardMessageController>(nav->topViewController());
    ASSERT_TRUE(forward);
    ASSERT_EQ(forward->messageList.size(), 1u);
    const auto& m = *forward->messageList.front();
    EXPECT_EQ(m.msgType, ATMessageItem::kTypeImage);
    // The message is only created at this point; sending waits for the choice in the forward page.
    // Its picture must already be a file, though, as the next checks demand.
    EXPECT_EQ(m.status, ATMessageItem::kStatusCreated);
    EXPECT_NE(m.filename.find(".PNG"), std::string::npos);
    EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(m.filepath()));
    EXPECT_EQ(m.width, 375) << "the picture's point size on the canvas";
}

TEST_F(BrowserPages, GifAndLongPicturePages) {
    auto gif = IDAsset::assetWithURL(url("/tools.gif"));
    // The bitmap is 375 points wide, as wide as the view, while the stated 750 x 6000 pixels make
    // it a long picture. Filling the width therefore takes a zoom of exactly 1.
    auto longPlan = loadedPicture(375, 3000, {750, 6000});
    open({gif, longPlan}, 1);
    // The new variable has the same name as the method and already hides it in its own
    // initializer, so the call needs `this->`.
    auto page = this->page<IDImagePreviewController>();
    ASSERT_TRUE(page);
    EXPECT_NEAR(page->zoomScrollView()->zoomScale(), 1, 1e-9) << "a long picture fills the width";
    saveBrowserShot(*window, "browser-long-picture");
    TouchDriver(window).swipe({40, 400}, {330, 400});
    settle(1);
    auto gifPage = std::dynamic_pointer_cast<IDGifPreviewController>(browser->currentPreviewCtl());
    // No answer is registered for /tools.gif, so the kind of page has to follow from the address
    // and not from loaded content.
    ASSERT_TRUE(gifPage);
    EXPECT_TRUE(gifPage->menuControl()->downloadBtn()->isHidden());
    saveBrowserShot(*window, "browser-gif");
}

} // namespace

namespace {

TEST_F(BrowserPages, AutomaticOriginalsOfNeighboursAreRetriedABoundedNumberOfTimes) {
    // Must be set before the browser opens, so that the container finds it when it starts loading
    // the originals of the neighbours.
    NSUserDefaults::standardUserDefaults().setBool(true, IDuserDefaultsKeyOfReviewPicAutoLoadOriginState);
    http.servePicture("/n1.png", pictureBytes(100, 100));
    // The neighbour's variant is there, its original is not.
    http.serveFile("/n2.png_960x960.png", pictureBytes(60, 80));
    auto first = IDAsset::assetWithMessage(*imageMessage(url("/n1.png"), 100, 100));
    auto neighbour = IDAsset::assetWithMessage(*imageMessage(url("/n2.png"), 3000, 4000));
    open({first, neighbour}, 0);
    EXPECT_TRUE(browser->autoLoadOriginPic());
    ASSERT_TRUE(until([&] { return neighbour->underlyingAsset().image != nullptr; }));
    // The result is not used: the wait gives up to 3 s for attempts to pile up, and the next line
    // checks their number. Without a bound on the retries the count would go past the limit.
    until([&] { return http.requestCount("/n2.png") >= 3; }, 3);
    EXPECT_EQ(http.requestCount("/n2.png"), std::size_t(IDBrowserContainerController::kMaxOriginAttempts));
    EXPECT_EQ(neighbour->originImage(), nullptr);
    // The standard defaults belong to the whole app, so the setting is taken out again to keep
    // later tests from loading originals on their own.
    NSUserDefaults::standardUserDefaults().removeObjectForKey(IDuserDefaultsKeyOfReviewPicAutoLoadOriginState);
}

} // namespace

namespace {

TEST_F(BrowserPages, TheScreenStaysAwakeForFiveMinutesAndLocksAgainOnLeaving) {
    auto& app = UIApplication::sharedApplication();
    open({loadedPicture(200, 200)}, 0);
    EXPECT_TRUE(app.isIdleTimerDisabled());
    // Opening already moved the clock by 1 s, so it stands 300 s after the push here and the
    // screen must still be awake. The 2 s that follow take it past the limit.
    settle(299);
    EXPECT_TRUE(app.isIdleTimerDisabled());
    settle(2);
    EXPECT_FALSE(app.isIdleTimerDisabled()) << "300 s without touches";
    // Appearing again starts a new wait, even though the last one has run out.
    browser->currentPreviewCtl()->viewDidAppear(false);
    EXPECT_TRUE(app.isIdleTimerDisabled());
    // The pop comes while that new wait is still running, so it is the leaving and not the timer
    // that lets the screen lock.
    nav->popViewControllerAnimated(false);
    settle(0.5);
    EXPECT_FALSE(app.isIdleTimerDisabled()) << "leaving the page lets the screen lock at once";
}

} // namespace

namespace {

// An interaction that is in progress from the start, steered by the test through its transition object.
class HeldInteraction : public IDInteractionController {
public:
    // Replaceable from outside, because a transition that was cancelled is used up and the next
    // pop needs a new one.
    Transition transition = std::make_shared<UIPercentDrivenInteractiveTransition>();
    std::shared_ptr<UIViewController> viewController() const override { return nullptr; }
    Transition interactiveTransition() const override { return transition; }
    // Always true, so a pop is treated as steered by a finger and stays where it is until the test
    // finishes or cancels it.
    bool interactionInProgress() const override { return true; }
    bool enable() const override { return true; }
    // This and the setters below drop what they are given: the browser may install its callbacks,
    // but only the test moves the transition.
    void setEnable(bool) override {}
    void setAllowSwipe(AllowSwipe) override {}
    void setProgress(Progress) override {}
    void setBegin(Begin) override {}
    void setEnd(End) override {}
    void setUpdate(Update) override {}
    Transition requireInteractiveTransition() override { return transition; }
};

// Puts the interface back upright whatever a test turned it to.
struct UprightAfterwards {
    // Done in a destructor so that it also happens when an ASSERT leaves the test early; the
    // orientation belongs to the app and would carry over into the next test.
    ~UprightAfterwards() {
        UIApplication::sharedApplication().setStatusBarOrientation(UIInterfaceOrientation::portrait);
    }
};

TEST_F(BrowserPages, ACancelledInteractiveZoomPopShowsTheBrowserAgain) {
    auto asset = loadedPicture(400, 300);
    open({asset}, 0);
    auto image = page<IDImagePreviewController>();
    auto interaction = std::make_shared<HeldInteraction>();
    // Set before closing, because the pop asks for the interaction as it starts.
    browser->setInteractionController(interaction);
    image->closeBrowser();
    EXPECT_TRUE(nav->isTransitioning());
    interaction->transition->updateInteractiveTransition(0.2);
    // Cancelled at a fifth of the way, when the views have been rearranged for the pop. Everything
    // checked below has to be put back: the stack, the view's place, its visibility and its alpha.
    interaction->transition->cancelInteractiveTransition();
    settle(1);
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(nav->topViewController(), browser);
    auto browserView = browser->view();
    EXPECT_EQ(browserView->superview(), nav->view());
    EXPECT_FALSE(browserView->isHidden());
    EXPECT_DOUBLE_EQ(browserView->alpha(), 1);
    EXPECT_EQ(chat->view()->superview(), nullptr) << "the chat went back under the browser";
    EXPECT_DOUBLE_EQ(image->assetPreviewView()->alpha(), 1);
    EXPECT_TRUE(IDAnimatedTransition::snapshot(*chat)) << "the chat keeps its picture for the next pop";
    EXPECT_TRUE(nav->view()->isUserInteractionEnabled());
    EXPECT_TRUE(browser->currentPreviewCtl()->isVisible());

    // The next pop, finished, closes the browser and drops the picture.
    interaction->transition = std::make_shared<UIPercentDrivenInteractiveTransition>();
    image->closeBrowser();
    interaction->transition->finishInteractiveTransition();
    settle(1);
    EXPECT_EQ(nav->topViewController(), chat);
    // The picture of the chat outlived the cancelled pop because another could follow. Once a pop
    // is completed nothing needs it any more.
    EXPECT_FALSE(IDAnimatedTransition::snapshot(*chat));
    browser->setInteractionController(nullptr);
}

TEST_F(BrowserPages, OrientationNoticesKeepTheTapFromClosingUntilThreeTenthsOfASecondAfterTheLast) {
    UprightAfterwards upright;
    open({loadedPicture(400, 300)}, 0);
    auto image = page<IDImagePreviewController>();
    const CGPoint middle = centre(*image->zoomScrollView());
    TouchDriver touch(window);
    // A tap whose single-tap answer comes while the interface turns.
    auto finger = touch.touchDown(middle);
    touch.wait(0.05);
    touch.touchUp(finger);
    touch.wait(0.05);
    UIDevice::changeInterfaceOrientationTo(UIInterfaceOrientation::landscapeRight);
    EXPECT_TRUE(image->disablePopGesture());
    touch.wait(0.2);
    // The second notice must start the 0.3 s again. If the first one's time simply ran out, the
    // block would already be gone at 0.45 s, where the next check still expects it.
    UIDevice::changeInterfaceOrientationTo(UIInterfaceOrientation::portrait);
    touch.wait(0.25);
    EXPECT_TRUE(image->disablePopGesture()) << "0.45 s after the first notice, 0.25 s after the second";
    touch.wait(0.1);
    EXPECT_FALSE(image->disablePopGesture()) << "0.35 s after the second";
    settle(1);
    EXPECT_EQ(nav->topViewController(), browser) << "the tap during the turn did not close";
    // The same tap on a page at rest closes the browser, which shows that the earlier one was held
    // back by the turn and that the block does not stay.
    touch.tap(middle);
    settle(1);
    EXPECT_EQ(nav->topViewController(), chat);
}

TEST_F(BrowserPages, ComingBackFromTheDoodleEditorRestoresTheBrowsersOrientation) {
    UprightAfterwards upright;
    auto& app = UIApplication::sharedApplication();
    auto asset = loadedPicture(400, 300);
    open({asset}, 0);
    auto image = page<IDImagePreviewController>();
    EXPECT_EQ(image->lastOrientation(), UIInterfaceOrientation::portrait);
    // The turn happens while the browser is in front, so this is the orientation it has to
    // remember when the editor covers it, in place of the portrait it opened with.
    UIDevice::changeInterfaceOrientationTo(UIInterfaceOrientation::landscapeLeft);
    image->paintForImage(asset->originImage());
    settle(1);
    ASSERT_TRUE(std::dynamic_pointer_cast<IDPaintMainController>(nav->topViewController()));
    EXPECT_EQ(app.statusBarOrientation(), UIInterfaceOrientation::portrait) << "the editor's own orientation";
    EXPECT_EQ(image->lastOrientation(), UIInterfaceOrientation::landscapeLeft);
    // Leaving the editor by a pop brings the page back, which must then turn the interface from
    // the editor's portrait to the remembered landscape.
    nav->popViewControllerAnimated(true);
    settle(1);
    EXPECT_EQ(nav->topViewController(), browser);
    EXPECT_EQ(app.statusBarOrientation(), UIInterfaceOrientation::landscapeLeft);
}

} // namespace
