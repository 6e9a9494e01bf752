// ATWebViewController: the app's web page screen. Opened with an address (`url`); `isShareEnable` decides whether
// its navigation bar offers sharing. The page names its address until its content is shown.
//
// Main thread only.
#pragma once

#include "uikit/UILabel.h"
#include "uikit/UIViewController.h"

#include <memory>
#include <string>

class ATWebViewController : public UIViewController {
public:
    const char* className() const override { return "ATWebViewController"; }
    void viewDidLoad() override;

    std::string url;
    bool isShareEnable() const { return shareEnabled_; }
    void setIsShareEnable(bool enabled) { shareEnabled_ = enabled; }

private:
    bool shareEnabled_ = true;
    std::shared_ptr<UILabel> addressLabel_;
};
