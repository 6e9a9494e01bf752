/*
 * Dresses the base scanning page with its own colours, top bar, torch button and leave gesture,
 * and keeps the last code read. The constructor sets up the preview before any view exists;
 * viewDidLoad then lets the base class create the scanner and adds the controls on top. The back
 * button and the swipe end in navRightBtnClick, and a scanned code arrives in didFinishScan. The
 * selected state of the torch button is the page's record of the light, so changes to the light go
 * through didClickLightBtn.
 */
#include "MainMudule/MessageModule/Scan/ATCodeScanController.h"

#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "foundation/Log.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/UIFont.h"
#include "uikit/views/UISwipeGestureRecognizer.h"

ATCodeScanController::ATCodeScanController() {
    auto config = preivewView_->configuration();
    auto line = std::make_shared<YFScanningLineAnimation>();
    line->lineAnimationType = 0;
    line->speed = 0.5;
    // The line is as wide as the scan square: the screen width less the margin of 40 on both
    // sides, so 295 on a screen of 375. The 80 here and scanCropXMargin below must change
    // together.
    const double width = UIScreen::mainScreen().bounds().size.width;
    auto lineView = UIImageView::create(UIImage_imageWithColor(UIColor_textGreenColor()));
    lineView->setBackgroundColor(UIColor::clearColor());
    lineView->setFrame(CGRectMake(0, 0, width - 80, 1));
    line->lineView = lineView;
    config->scanningAnimationItem = line;
    config->angleAttachment = 1;
    config->angleLineWidth = 4;
    config->angleLineHeight = 50;
    config->angleLineColor = UIColor_textGreenColor();
    config->scanCropBorderWidth = 1;
    config->scanCropBorderColor = UIColor::whiteColor();
    config->scanCropXMargin = 40;
    config->scanCropAspectRatio = 1;
    NSAttributes tip;
    tip.font = UIFont::systemFontOfSize(12);
    tip.foregroundColor = UIColor::whiteColor();
    NSParagraphStyle centred;
    centred.alignment = NSTextAlignment::center;
    tip.paragraphStyle = centred;
    config->tipText = NSAttributedString("请扫二维码", tip);
    // Handed over once all values are filled in, so the preview takes the whole set in one go.
    preivewView_->setConfiguration(config);
    // Keeps the base class from showing its own flash button in the dark, as this page has a torch
    // button that is always there.
    enableBrightnessSensitive = false;
}

ATCodeScanController::~ATCodeScanController() {
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

void ATCodeScanController::viewDidLoad() {
    // Must come first: it creates the scanner and adds the preview, so the bar and button added
    // afterwards lie above the camera picture.
    YFScanController::viewDidLoad();
    createUI();
    addGesture();
    addNotification();
    // The blocks are kept by objects that this page owns. A strong reference in them would form a
    // cycle and keep the page alive after it is closed.
    auto weak = weakSelf(this);
    navigationView_->setDidClickBackBtnBlock([weak] {
        if (auto self = weak.lock())
            self->navRightBtnClick();
    });
    setScannedHandle([weak](const std::string& code) {
        if (auto self = weak.lock())
            self->didFinishScan(code);
    });
}

void ATCodeScanController::viewWillAppear(bool animated) {
    // The base call already starts a scanner that is ready or stopped. The check after it covers
    // one that is still stopped, and one that is running, for which only the line animation has to
    // be started again.
    YFScanController::viewWillAppear(animated);
    if (scanner()->status() == YFScannerStatusStopped)
        startScanning();
    else if (scanner()->status() == YFScannerStatusRunning)
        preivewView_->startScanningAnimation();
}

void ATCodeScanController::createUI() {
    const double width = view()->bounds().size.width, height = view()->bounds().size.height;
    navigationView_ = ATCustomNavigationView::initWithTitle("扫一扫", 1);
    navigationView_->setFrame(CGRectMake(0, 0, width, ATHasHomeIndicatorInset() ? 88 : 64));
    view()->addSubview(navigationView_);

    lightBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    lightBtn_->setImage(UIImage::imageNamed("icon_sweep_flashlight"), UIControlStateNormal);
    lightBtn_->setImage(UIImage::imageNamed("icon_sweep_flashlight_open"), UIControlStateHighlighted);
    lightBtn_->setImage(UIImage::imageNamed("icon_sweep_flashlight_open"), UIControlStateSelected);
    lightBtn_->setTitle("手电筒", UIControlStateNormal);
    lightBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    lightBtn_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    const double bottom = ATHasHomeIndicatorInset() ? 44 : 10;
    // Centred, with its lower edge 44 or 10 above the bottom of the view. In a view of 375 by 812
    // with a home indicator the origin is 152, 688. The frame is worked out once from the bounds
    // at load.
    lightBtn_->setFrame(CGRectMake((width - 71) / 2, height - bottom - 80, 71, 80));
    setImagePositionWithType(*lightBtn_, 2, 10);
    auto weak = weakSelf(this);
    lightBtn_->addAction(
        [weak](UIControl& control) {
            if (auto self = weak.lock())
                self->didClickLightBtn(static_cast<UIButton&>(control));
        },
        UIControlEventTouchUpInside);
    view()->addSubview(lightBtn_);
}

void ATCodeScanController::addGesture() {
    auto swipe = std::make_shared<UISwipeGestureRecognizer>();
    swipe->direction = UISwipeGestureRecognizerDirectionDown;
    auto weak = weakSelf(this);
    swipe->addTarget(strongSelf(this), [weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->didSwipeGestureCallback();
    });
    view()->addGestureRecognizer(swipe);
}

void ATCodeScanController::addNotification() {
    auto weak = weakSelf(this);
    NSNotificationCenter::defaultCenter().addObserver(weak, UIApplicationDidEnterBackgroundNotification,
                                                      [weak](const NSNotification&) {
                                                          if (auto self = weak.lock())
                                                              self->didEnterBackground();
                                                      });
}

// A page that was presented is dismissed; otherwise it is popped from its navigation stack. With
// neither, nothing happens.
void ATCodeScanController::navRightBtnClick() {
    if (presentingViewController())
        dismissViewControllerAnimated(true);
    else if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void ATCodeScanController::didClickLightBtn(UIButton& button) {
    // The state is flipped first and the light then follows it, so button and torch request agree
    // after each tap.
    button.setSelected(!button.isSelected());
    configLightStatus(button.isSelected());
}

void ATCodeScanController::didEnterBackground() {
    // Going through the click handler clears the button's state along with the light. A torch that
    // is already off must be skipped, because the same call would switch it on. The light is not
    // switched on again on return.
    if (lightBtn_ && lightBtn_->isSelected())
        didClickLightBtn(*lightBtn_);
}

void ATCodeScanController::didFinishScan(const std::string& code) {
    // The page opens nothing for a code: a scanned text never becomes an address to follow.
    lastScannedCode_ = code;
    // The log gets the length of the code and not its text.
    LOG_INFO("scanner: read a code of {} bytes; recognition stops until the page shows again", code.size());
}

void ATCodeScanController::setHideTipView(bool hide) {
    // Works in one direction: true hides the tip, false leaves it as it is.
    if (hide)
        preivewView_->hideTipView();
}
