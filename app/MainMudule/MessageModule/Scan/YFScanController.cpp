/*
 * Runs a camera scanner behind a preview and ties both to the page's life. The preview exists from
 * construction, the scanner from viewDidLoad; settings made before that are stored and handed over
 * later. Scanning starts when the page appears or when the scanner reports that it is ready, and
 * stops when the page disappears. The scanner calls back through the delegate methods, some of
 * them off the main thread, while the page's own state belongs to the main thread.
 */
#include "MainMudule/MessageModule/Scan/YFScanController.h"

#include "foundation/NSBundle.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/text/UIFont.h"

YFScanController::YFScanController() {
    // Made here and not at load, so that a subclass can configure it in its own constructor.
    preivewView_ = YFScanPreviewView::defaultPreview();
}

void YFScanController::viewDidLoad() {
    view()->setBackgroundColor(UIColor::blackColor());
    scanner_ = YFScanner::create();
    scanner_->setDelegate(std::static_pointer_cast<YFScannerDelegate>(strongSelf(this)));
    auto& app = UIApplication::sharedApplication();
    // Both values are read before viewWillAppear changes them and are put back in
    // viewWillDisappear. They are read once, at load, so later appearances restore the same
    // values.
    preIdleTimerDisabled_ = app.isIdleTimerDisabled();
    preStatusBarStyle_ = app.statusBarStyle();
    view()->addSubview(preivewView_);
    // The camera layer goes in at index 0, beneath what the preview draws, so the frame and tip
    // stay visible. Without a layer the page still loads.
    if (auto layer = scanner_->previewLayer()) {
        layer->setFrame(preivewView_->bounds());
        layer->setVideoGravity(AVLayerVideoGravityResizeAspectFillName);
        preivewView_->layer().insertSublayerAtIndex(layer, 0);
    }
    if (enableInterestRect)
        scanner_->setRectOfInterest(preivewView_->getRectOfInterest());
    // Covers a handler that was set before the page loaded; setScannedHandle could only store it
    // then.
    if (scannedHandle_)
        scanner_->setScanSuccessResult(scannedHandle_);
}

void YFScanController::viewWillAppear(bool) {
    auto& app = UIApplication::sharedApplication();
    app.setIdleTimerDisabled(true);
    if (navigationController())
        navigationController()->setNavigationBarHidden(true, false);
    app.setStatusBarStyle(UIStatusBarStyle::lightContent);
    // Refusal and failed set-up are told to the user at each appearance. For a status not listed
    // nothing is done here: a scanner still being set up is started later by
    // scannerDidSessionStatusChanged.
    switch (scanner_->status()) {
        case YFScannerStatusRefused:
            showCameraRefusedAlert();
            break;
        case YFScannerStatusSetupFailed:
            showCaptureFailedAlert();
            break;
        case YFScannerStatusReady:
        case YFScannerStatusStopped:
            startScanning();
            break;
        default:
            break;
    }
}

void YFScanController::viewWillDisappear(bool) {
    // The camera and the animation stop before the app-wide settings go back to what they were at
    // load.
    stopScanning();
    auto& app = UIApplication::sharedApplication();
    app.setIdleTimerDisabled(preIdleTimerDisabled_);
    app.setStatusBarStyle(preStatusBarStyle_);
}

void YFScanController::showCameraRefusedAlert() {
    // A fixed name stands in when the bundle has no display name of string type.
    std::string name = "Quillory";
    auto display = NSBundle::mainBundle().objectForInfoDictionaryKey("CFBundleDisplayName");
    if (display.is_string())
        name = display.get<std::string>();
    auto alert = UIAlertController::alertControllerWithTitle(
        "相机被禁用", "请在iPhone的\"设置-隐私-相机\"中允许" + name + "访问你的相机", UIAlertControllerStyle::alert);
    alert->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::defaultStyle, [](UIAlertAction&) {
        auto& app = UIApplication::sharedApplication();
        const std::string settings = "app-settings:";
        // Asked first, so on a system that cannot open the settings address the button merely
        // closes the alert.
        if (app.canOpenURL(settings))
            app.openURL(settings);
    }));
    presentViewController(alert, true);
}

void YFScanController::showCaptureFailedAlert() {
    auto alert = UIAlertController::alertControllerWithTitle("无法捕获图像", "", UIAlertControllerStyle::alert);
    alert->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::cancel));
    presentViewController(alert, true);
}

// Scanner and line animation are switched as a pair here and in stopScanning, so the moving line
// matches the scanning. The scanner must exist, which holds from viewDidLoad on.
void YFScanController::startScanning() {
    scanner_->startScanning();
    preivewView_->startScanningAnimation();
}

void YFScanController::stopScanning() {
    scanner_->stopScanning();
    preivewView_->stopScanningAnimation();
}

void YFScanController::configLightStatus(bool on) {
    // Before the page has loaded there is no scanner, and the request is dropped without being
    // remembered.
    if (scanner_)
        scanner_->setTorchMode(on ? AVCaptureTorchMode::on : AVCaptureTorchMode::off);
}

void YFScanController::setScannedHandle(YFScanner::ScanSuccessResult handle) {
    scannedHandle_ = std::move(handle);
    if (scanner_)
        scanner_->setScanSuccessResult(scannedHandle_);
}

void YFScanController::setScanCodeType(long type) {
    if (type == scanCodeType_)
        return;
    scanCodeType_ = type;
    // Changing the code type replaces a list that was set by hand with the default one for the new
    // type. Setting the same type again leaves such a list in place.
    setMetadataObjectTypes(defaultMetaDataObjectTypes());
}

void YFScanController::setMetadataObjectTypes(const std::vector<AVMetadataObjectType>& types) {
    // The test for an empty stored list matters at the first call: an empty argument would equal
    // it and return before the defaults are filled in. An empty argument stands for the defaults
    // and is not stored as such.
    if (!metadataObjectTypes_.empty() && types == metadataObjectTypes_)
        return;
    metadataObjectTypes_ = types.empty() ? defaultMetaDataObjectTypes() : types;
    if (scanner_)
        scanner_->setMetadataObjectTypes(metadataObjectTypes_);
}

std::vector<AVMetadataObjectType> YFScanController::metadataObjectTypes() {
    // Filled at the first request, so the answer is not empty even if no list was set, and later
    // calls return the same list.
    if (metadataObjectTypes_.empty())
        metadataObjectTypes_ = defaultMetaDataObjectTypes();
    return metadataObjectTypes_;
}

std::vector<AVMetadataObjectType> YFScanController::defaultMetaDataObjectTypes() const {
    const std::vector<AVMetadataObjectType> bars = {AVMetadataObjectTypeEAN13Code, AVMetadataObjectTypeEAN8Code,
                                                    AVMetadataObjectTypeCode128Code, AVMetadataObjectTypeCode39Code,
                                                    AVMetadataObjectTypeCode93Code};
    // Type 0 gives the QR code alone and type 1 the five bar codes. Any other value gives all six,
    // with the QR code first.
    if (scanCodeType_ == 0)
        return {AVMetadataObjectTypeQRCode};
    if (scanCodeType_ == 1)
        return bars;
    std::vector<AVMetadataObjectType> both = {AVMetadataObjectTypeQRCode};
    both.insert(both.end(), bars.begin(), bars.end());
    return both;
}

void YFScanController::scannerDidAddMetadataOutputSucceed(YFScanner&) {
    // This notice comes on the session queue; the list is the main thread's, so it is handed over from there (the
    // output is in the session by now, so the engine queues the change behind the set-up).
    auto weak = weakSelf(this);
    dispatch_async(dispatch_get_main_queue(), [weak] {
        if (auto self = weak.lock())
            self->scanner_->setMetadataObjectTypes(self->metadataObjectTypes());
    });
}

void YFScanController::scannerDidSessionStatusChanged(YFScanner& scanner) {
    if (!RunLoop::isMainThread())
        return; // a refusal, read when the page is shown
    // Starts the scan when set-up finishes after the page has appeared, a moment viewWillAppear
    // could not wait for.
    if (scanner.status() == YFScannerStatusReady)
        startScanning();
}

void YFScanController::scannerDidCaptureBrightnessSensitive(YFScanner&, double brightness) {
    // A negative reading counts as dark: -0.5 asks for the flash button, 0 asks to hide it.
    if (enableBrightnessSensitive)
        showFlashLight(brightness < 0);
}

// Built at the first request and added hidden, so a page that never needs it has no such view. Its
// place is worked out then from the scan square and is not updated here afterwards.
const std::shared_ptr<UIButton>& YFScanController::flashButton() {
    if (!flashButton_) {
        flashButton_ = UIButton::buttonWithType(UIButtonType::custom);
        flashButton_->setHidden(true);
        auto weak = weakSelf(this);
        flashButton_->addAction(
            [weak](UIControl& control) {
                if (auto self = weak.lock())
                    self->flashClicked(static_cast<UIButton&>(control));
            },
            UIControlEventTouchUpInside);
        const CGRect crop = preivewView_->getScanCropRect();
        // For a square at 40, 200 with sides of 295 the button lies at 165.5, 411: centred across,
        // its lower edge 40 above the square's. The tip label starts at 460, 5 below the button.
        flashButton_->setFrame(
            CGRectMake(crop.origin.x + crop.size.width / 2 - 22, CGRectGetMaxY(crop) - 40 - 44, 44, 44));
        view()->addSubview(flashButton_);
    }
    return flashButton_;
}

const std::shared_ptr<UILabel>& YFScanController::flashTipLabel() {
    if (!flashTipLabel_) {
        flashTipLabel_ = UILabel::create();
        flashTipLabel_->setTextColor(UIColor::whiteColor());
        flashTipLabel_->setFont(UIFont::systemFontOfSize(12));
        flashTipLabel_->setHidden(true);
        flashTipLabel_->setText("轻触照亮");
        flashTipLabel_->setTextAlignment(NSTextAlignment::center);
        const CGRect crop = preivewView_->getScanCropRect();
        flashTipLabel_->setFrame(CGRectMake(crop.origin.x, CGRectGetMaxY(crop) - 20 - 15, crop.size.width, 15));
        view()->addSubview(flashTipLabel_);
    }
    return flashTipLabel_;
}

void YFScanController::showFlashLight(bool show) {
    // Only a running or stopped scanner has a use for the light, so no button is created in other
    // states.
    const long status = scanner_->status();
    if (status != YFScannerStatusRunning && status != YFScannerStatusStopped)
        return;
    auto& button = flashButton();
    // A button that is switched on stays, since the torch itself brightens the picture and hiding
    // the button would take away the way to turn it off. The second test ends the call when the
    // button is already as wanted: hidden is false and show is true, for example.
    if (button->isSelected() || button->isHidden() != show)
        return;
    button->setHidden(!show);
    flashTipLabel()->setHidden(!show);
    flashTipLabel()->setText("轻触照亮");
}

void YFScanController::flashClicked(UIButton& button) {
    // The selected state leads: torch and tip text are both set from it, so the three agree after
    // a tap.
    button.setSelected(!button.isSelected());
    configLightStatus(button.isSelected());
    flashTipLabel()->setText(button.isSelected() ? "轻触关闭" : "轻触照亮");
}

// Popped only when this page is on top of its navigation stack, as the pop removes whatever is
// there. In every other case the page is dismissed as a presented one.
void YFScanController::backButtonClicked() {
    auto nav = navigationController();
    if (nav && nav->topViewController().get() == this)
        nav->popViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}
