// The scanner page pushed on a navigation stack as the message tab pushes it, over the file camera: the overlay's
// geometry, a QR code read at 1 s (recognition stops, the page stays), the torch and the background, swipe-down and
// back, popping and pushing again, the refused camera and the failed set-up alerts. PNGs for people to look at.
#include "app/MainMudule/MessageModule/ShortVideo/CameraFixture.h"

#include "MainMudule/MessageModule/Scan/ATCodeScanController.h"
#include "Shared/ATNavigationController.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UIApplication.h"
#include "video-fixtures/CodeFixtures.h"

namespace {

// Drives a real scanner page through touches and a manual clock and reads the outcome from its
// scanner, preview, device and navigation stack. The constructor swaps the base fixture's back
// camera for a movie with a QR code and puts the plain page under a navigation controller. A page
// test then pushes a new scanner page, waits for the running status, acts, and moves the clock
// before it looks again. The two preview tests need none of this: they check crop, corner and
// scan-line geometry on bare views.
struct ScannerPage : CameraFixture {
    std::shared_ptr<ATNavigationController> nav;
    std::shared_ptr<ATCodeScanController> scan;
    std::optional<TouchDriver> touch;

    ScannerPage() {
        useCameras(kVideoFixtures + "/code_qr_1s.mp4", kVideoFixtures + "/camera_front.mp4");
        nav = ATNavigationController::create(page);
        window->setRootViewController(nav);
        touch.emplace(window);
    }
    // Makes a new controller each time, so a second push starts with an empty last code. The
    // fixture keeps its own reference in scan, which a test must drop before it can expect the
    // page to be destroyed.
    void push() {
        scan = std::make_shared<ATCodeScanController>();
        nav->pushViewController(scan, false);
        advance(0.1);
    }
    // The condition moves the clock itself, two display refreshes a turn. Waiting alone would
    // leave the manual clock standing, and the file camera would have no time to deliver in.
    bool waitStatus(long status) {
        return settle(
            [&] {
                advance(1.0 / 30);
                return scan->scanner()->status() == status;
            },
            20);
    }
    // Changes a copy of the current settings, so the camera movies chosen earlier stay in place.
    void setPermission(AVAuthorizationStatus status) {
        auto settings = AVCaptureDevice::settings();
        settings.cameraAuthorization = status;
        AVCaptureDevice::configure(settings);
    }
    // Null both when nothing is presented and when the presented controller is not an alert.
    std::shared_ptr<UIAlertController> alert() {
        return std::dynamic_pointer_cast<UIAlertController>(nav->presentedViewController());
    }
    // A null view converts to window coordinates, which are what the touch driver needs for
    // controls nested in other views.
    CGPoint centre(UIView& v) {
        CGRect r = v.convertRectToView(v.bounds(), nullptr);
        return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
};

} // namespace

TEST(ScanPreviewView, CropRectangleRectOfInterestAndCornerMarks) {
    YFScanPreviewViewConfiguration defaults;
    // The margin is 60 on each side: 375 - 120 = 255 wide, and (667 - 255) / 2 = 206 from the top.
    const CGRect crop = YFScanPreviewView::scanCropRect(CGSizeMake(375, 667), defaults);
    EXPECT_TRUE(crop == CGRectMake(60, 206, 255, 255)) << "a 255-point square in the middle";
    YFScanPreviewViewConfiguration flat;
    // With a ratio of 0 the height no longer follows the width: it is 667 - 120 = 547. The offset
    // then moves the top from 60 to 70.
    flat.scanCropAspectRatio = 0;
    flat.scanCropCenterYOffset = 10;
    EXPECT_TRUE(YFScanPreviewView::scanCropRect(CGSizeMake(375, 667), flat) == CGRectMake(60, 70, 255, 547));
    // 414 x 736 is exactly 16:9: the picture fills the height.
    const CGRect tall = YFScanPreviewView::rectOfInterest(CGSizeMake(414, 736), CGRectMake(60, 221, 294, 294));
    // The region of interest is in fractions of the landscape picture, so the axes swap: its x
    // comes from the view's y. P is the width of the picture at full height, here 736 * 1080 /
    // 1920 = 414, so nothing is cut off and y is 60 / 414.
    const double P = 736 * 1080.0 / 1920;
    EXPECT_NEAR(tall.origin.x, 221.0 / 736, 1e-12);
    EXPECT_NEAR(tall.origin.y, ((P - 414) / 2 + 60) / P, 1e-12);
    EXPECT_NEAR(tall.size.height, 294 / P, 1e-12);
    const CGRect wide = YFScanPreviewView::rectOfInterest(CGSizeMake(400, 600), CGRectMake(50, 100, 300, 300));
    // This view is wider than 9:16, so the picture fills the width and is Q = 711.1 high. Half of
    // the 111.1 that hangs over is hidden above the view, which gives x = (55.6 + 100) / 711.1,
    // about 0.219.
    const double Q = 400 * 1920.0 / 1080;
    EXPECT_NEAR(wide.origin.x, ((Q - 600) / 2 + 100) / Q, 1e-12);
    EXPECT_NEAR(wide.origin.y, 50.0 / 400, 1e-12);
    EXPECT_NEAR(wide.size.width, 300 / Q, 1e-12);

    auto view = YFScanPreviewView::initWithFrame(CGRectMake(0, 0, 375, 667));
    auto config = view->configuration();
    config->angleLineWidth = 4;
    config->scanCropBorderWidth = 1;
    view->setConfiguration(config);
    // The view is in no window, so layout is run by hand before the corner layers are read.
    view->layoutSubviews();
    EXPECT_EQ(view->angleLayer(0)->position(), CGPointMake(59.5, 205.5)) << "attachment 1: -border/2";
    // The far corner moves outwards by half the border too: 60 + 255 + 0.5 and 206 + 255 + 0.5.
    EXPECT_EQ(view->angleLayer(3)->position(), CGPointMake(315.5, 461.5));
    // The path is in the layer's own coordinates with the corner at zero. Its bounding box leaves
    // out the stroke, so the line width of 4 does not change the 20-point arms.
    const CGRect bottomRight = view->angleLayer(3)->path()->boundingBox();
    EXPECT_NEAR(bottomRight.origin.x, -20, 1e-9) << "arms left and up";
    EXPECT_NEAR(bottomRight.origin.y, -20, 1e-9);
    EXPECT_FALSE(view->tipTextLabel()->isHidden());
    view->hideTipView();
    EXPECT_TRUE(view->tipTextLabel()->isHidden());
}

TEST(ScanPreviewView, ScanLineKeyFramesAndWidth) {
    YFScanningLineAnimation line;
    const CGRect limit = CGRectMake(40, 100, 200, 200);
    auto down = line.animationForLineRect(CGRectMake(40, 101, 196, 1), limit);
    ASSERT_EQ(down->values.size(), 5u);
    // The values are centres: x is 40 + 196 / 2 = 138 throughout these checks, and the last y is
    // the bottom of the limit, 100 + 200.
    EXPECT_EQ(std::get<CGPoint>(down->values[1]), CGPointMake(138, 151));
    EXPECT_EQ(std::get<CGPoint>(down->values[4]), CGPointMake(138, 300));
    EXPECT_TRUE(std::isinf(down->repeatCount));
    // Type 1 ends where the line began, at 101, instead of at the bottom. Without a timing
    // function the animation falls back to linear.
    line.lineAnimationType = 1;
    line.timingFunction.reset();
    auto back = line.animationForLineRect(CGRectMake(40, 101, 196, 1), limit);
    EXPECT_EQ(std::get<CGPoint>(back->values[4]), CGPointMake(138, 101));
    EXPECT_EQ(back->timingFunction, kCAMediaTimingFunctionLinear);

    auto host = UIView::create(CGRectMake(0, 0, 375, 667));
    line.lineView = UIView::create(CGRectMake(0, 0, 500, 2));
    line.startAnimationInView(*host, limit);
    line.startAnimationInView(*host, limit);
    EXPECT_EQ(host->subviews().size(), 1u) << "started twice: one line";
    EXPECT_TRUE(line.lineView->frame() == CGRectMake(40, 101, 200, 2)) << "narrowed to the limit";
    line.stopAnimation();
    EXPECT_TRUE(host->subviews().empty());
}

TEST_F(ScannerPage, ReadsTheQRCodeAtOneSecondAndStaysOpen) {
    push();
    ASSERT_TRUE(waitStatus(YFScannerStatusRunning));
    EXPECT_EQ(scan->navigationView()->titleLabel()->text(), "扫一扫");
    EXPECT_EQ(scan->navigationView()->frame().size.height, 88);
    EXPECT_TRUE(UIApplication::sharedApplication().isIdleTimerDisabled());
    // The overlay here has margins of 40 and a 295-point square centred on y 406, so its top is at
    // 258.5.
    EXPECT_TRUE(scan->preivewView()->getScanCropRect() == CGRectMake(40, 406 - 147.5, 295, 295));
    EXPECT_EQ(scan->preivewView()->tipTextLabel()->attributedText().string(), "请扫二维码");
    // Must stay well short of the code's appearance at 1 s, or the check for an empty result below
    // would fail.
    advance(0.3);
    saveCameraScreenshot(*window, "scan");
    EXPECT_TRUE(scan->lastScannedCode().empty());
    ASSERT_TRUE(settle([&] {
        advance(1.0 / 15);
        return !scan->lastScannedCode().empty();
    }));
    EXPECT_EQ(scan->lastScannedCode(), CodeFixtures::kQRText);
    EXPECT_EQ(scan->scanner()->status(), YFScannerStatusStopped);
    EXPECT_EQ(nav->topViewController(), scan) << "a code only stops recognition";
    EXPECT_FALSE(nav->presentedViewController()) << "no alert, no other page";
}

TEST_F(ScannerPage, TorchFollowsTheButtonAndGoesOffInTheBackground) {
    push();
    ASSERT_TRUE(waitStatus(YFScannerStatusRunning));
    auto device = scan->scanner()->captureDeviceInput()->device();
    touch->tap(centre(*scan->lightBtn()));
    advance(0.1);
    EXPECT_TRUE(scan->lightBtn()->isSelected());
    EXPECT_EQ(device->torchMode(), AVCaptureTorchMode::on);
    saveCameraScreenshot(*window, "scan-torch");
    // Observers run before the post returns, so the button and torch are checked without moving
    // the clock.
    NSNotificationCenter::defaultCenter().postNotificationName(UIApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(scan->lightBtn()->isSelected());
    EXPECT_EQ(device->torchMode(), AVCaptureTorchMode::off);
}

TEST_F(ScannerPage, SwipeDownLeavesAndAPushedAgainPageScansAgain) {
    push();
    ASSERT_TRUE(waitStatus(YFScannerStatusRunning));
    // A weak pointer, because a strong one would itself keep the scanner alive and the expiry
    // check could not pass.
    std::weak_ptr<YFScanner> first = scan->scanner();
    touch->swipe(CGPointMake(180, 300), CGPointMake(180, 500));
    advance(0.6);
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_FALSE(UIApplication::sharedApplication().isIdleTimerDisabled()) << "restored";
    // The stack has let go of the page by now, so this is the test's own last hold on it.
    scan.reset();
    advance(0.1);
    EXPECT_TRUE(first.expired()) << "popped: the page and its engine are gone";
    push();
    ASSERT_TRUE(waitStatus(YFScannerStatusRunning));
    ASSERT_TRUE(settle([&] {
        advance(1.0 / 15);
        return !scan->lastScannedCode().empty();
    }));
    touch->tap(centre(*scan->navigationView()->backBtn()));
    advance(0.6);
    EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(ScannerPage, ARefusedCameraOrAFailedSetUpIsAnAlertAsThePageShows) {
    setPermission(AVAuthorizationStatus::denied);
    push();
    auto refused = alert();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->alertTitle, "相机被禁用");
    EXPECT_NE(refused->message->find("\"设置-隐私-相机\""), std::string::npos);
    EXPECT_EQ(refused->actions().size(), 1u);
    saveCameraScreenshot(*window, "scan-denied");
    // The alert goes before the page, so the later call to alert() cannot find this one again.
    refused->dismissViewControllerAnimated(false);
    nav->popViewControllerAnimated(false);
    advance(0.5);

    setPermission(AVAuthorizationStatus::authorized);
    // No movie exists at this sandbox path, so the set-up fails although access is granted.
    useCameras(sandbox.path("no-camera.mp4"), "");
    scan = std::make_shared<ATCodeScanController>();
    // Loading the view starts the set-up without showing the page. The failure therefore comes
    // before the push, and the alert has to wait until the page appears.
    scan->loadViewIfNeeded();
    ASSERT_TRUE(settle([&] { return scan->scanner()->status() == YFScannerStatusSetupFailed; }));
    nav->pushViewController(scan, false);
    advance(0.5);
    auto failed = alert();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->alertTitle, "无法捕获图像");
    EXPECT_EQ(failed->message, "");
    saveCameraScreenshot(*window, "scan-no-camera");
}
