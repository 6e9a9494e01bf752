// ATVersionUpdateController: the prompt that a newer version exists, over a half-dark screen: the picture, the
// title ("是否升级到<version>版本？", or "有新版本" without a version), the release notes (read-only, scrolling
// inside 100 points) and "升级". Optional: a close button under the card, and "升级" closes the prompt too. Forced:
// no close, and the prompt stays after "升级". "升级" opens the address outside the app only when it is an http or
// https address (anything else, such as "javascript:", "file:" or an app link, is never opened).
//
// Main thread only; the presenter sets the four fields before presenting it.
#pragma once

#include "Shared/ATGradientButton.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITextView.h"

#include <memory>
#include <string>

class ATVersionUpdateController : public UIViewController {
public:
    ATVersionUpdateController() { modalPresentationStyle = UIModalPresentationStyle::custom; }
    const char* className() const override { return "ATVersionUpdateController"; }
    void viewDidLoad() override;

    bool forceUpdate = false;
    std::string targetVersion;
    std::string targetUrl;
    std::string updateContent;

    void updateClicked();
    void colseClicked();
    // True for an address "升级" may open: http or https, with a host.
    static bool isOpenableAddress(const std::string& url);

    std::shared_ptr<UIView> cardView() const { return card_.lock(); }
    std::shared_ptr<UILabel> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<UITextView> contentView() const { return contentView_.lock(); }
    std::shared_ptr<ATGradientButton> updateBtn() const { return updateBtn_.lock(); }
    std::shared_ptr<UIButton> closeBtn() const { return closeBtn_.lock(); }

    void viewDidLayoutSubviews() override;

private:
    void setupViews();
    std::weak_ptr<UIView> card_;
    std::weak_ptr<UIImageView> picture_;
    std::weak_ptr<UILabel> titleLabel_;
    std::weak_ptr<UITextView> contentView_;
    std::weak_ptr<ATGradientButton> updateBtn_;
    std::weak_ptr<UIButton> closeBtn_;
};
