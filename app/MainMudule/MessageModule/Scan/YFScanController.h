// YFScanController: a general code-scanner page. It owns the capture engine (YFScanner) and the overlay
// (YFScanPreviewView), reports a refused camera or a failed set-up with an alert as it is shown, starts and stops
// scanning as it is shown and hidden, keeps the screen awake meanwhile, shows a built-in torch button in the dark
// and hands the first code to `scannedHandle` on the main thread.
// ATCodeScanController (ATCodeScanController.h) is the app's page on top of it.
// Main thread only (the engine's two off-main notices only read or hand over values).
#pragma once

#include "MainMudule/MessageModule/Scan/YFScanPreviewView.h"
#include "MainMudule/MessageModule/Scan/YFScanner.h"

#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class YFScanController : public UIViewController, public YFScannerDelegate {
public:
    YFScanController();
    const char* className() const override { return "YFScanController"; }
    static std::shared_ptr<YFScanController> defaultScanCtroller() { return std::make_shared<YFScanController>(); }

    void startScanning();
    void stopScanning();
    void configLightStatus(bool on);
    void setScannedHandle(YFScanner::ScanSuccessResult handle);
    void setScanCodeType(long type);
    long scanCodeType() const { return scanCodeType_; }
    void setMetadataObjectTypes(const std::vector<AVMetadataObjectType>& types);
    std::vector<AVMetadataObjectType> metadataObjectTypes();
    std::vector<AVMetadataObjectType> defaultMetaDataObjectTypes() const;
    void showFlashLight(bool show);
    void flashClicked(UIButton& button);
    void backButtonClicked();

    bool enableInterestRect = true;
    bool enableBrightnessSensitive = true;
    std::string topBarTitle;

    const std::shared_ptr<YFScanner>& scanner() const { return scanner_; }
    const std::shared_ptr<YFScanPreviewView>& preivewView() const { return preivewView_; }
    const std::shared_ptr<UIButton>& flashButton();
    const std::shared_ptr<UILabel>& flashTipLabel();

    // Engine notices.
    void scannerDidAddMetadataOutputSucceed(YFScanner& scanner) override;
    void scannerDidSessionStatusChanged(YFScanner& scanner) override;
    void scannerDidCaptureBrightnessSensitive(YFScanner& scanner, double brightness) override;

    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::defaultStyle; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void showCameraRefusedAlert();
    void showCaptureFailedAlert();

    std::shared_ptr<YFScanPreviewView> preivewView_;

private:
    std::shared_ptr<YFScanner> scanner_;
    YFScanner::ScanSuccessResult scannedHandle_;
    long scanCodeType_ = 2;
    std::vector<AVMetadataObjectType> metadataObjectTypes_;
    bool preIdleTimerDisabled_ = false;
    UIStatusBarStyle preStatusBarStyle_ = UIStatusBarStyle::defaultStyle;
    std::shared_ptr<UIButton> flashButton_;
    std::shared_ptr<UILabel> flashTipLabel_;
};
