// ATCodeScanController: the app's "扫一扫" page over YFScanController: green corner marks and scan line in a
// white-bordered square, the tip "请扫二维码", its own top bar with a back button, the torch button "手电筒",
// swipe-down to leave, and the torch switched off when the app goes to the background. A recognised code only
// stops recognition (the page stays open); it is never opened as an address.
// Main thread only.
#pragma once

#include "MainMudule/MessageModule/Scan/YFScanController.h"

#include "Shared/ATCustomNavigationView.h"
#include "foundation/NSNotificationCenter.h"

class ATCodeScanController : public YFScanController {
public:
    ATCodeScanController();
    ~ATCodeScanController() override;
    const char* className() const override { return "ATCodeScanController"; }

    void navRightBtnClick();
    void didClickLightBtn(UIButton& button);
    void didEnterBackground();
    void didFinishScan(const std::string& code);
    void setHideTipView(bool hide);
    void didSwipeGestureCallback() { navRightBtnClick(); }

    const std::shared_ptr<ATCustomNavigationView>& navigationView() const { return navigationView_; }
    const std::shared_ptr<UIButton>& lightBtn() const { return lightBtn_; }
    // The last code handed to the page (the page does nothing with it; tests and the window read it).
    const std::string& lastScannedCode() const { return lastScannedCode_; }

    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::lightContent; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void createUI();
    void addGesture();
    void addNotification();

    std::shared_ptr<ATCustomNavigationView> navigationView_;
    std::shared_ptr<UIButton> lightBtn_;
    std::string lastScannedCode_;
};
