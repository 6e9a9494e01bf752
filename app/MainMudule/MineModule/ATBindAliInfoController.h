// ATBindAliInfoController: the bound payout account and its "更改" (see ATBindAliController.h).
#pragma once

#include "Shared/ATCustomNavigationView.h"
#include "Shared/ATGradientButton.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UILabel.h"

#include <memory>

// Shows the holder and number of the bound payout account and opens the form that replaces them.
// The labels are a view of the current account: updateBindInfo copies its values into them and can
// be called again whenever the account changes. The weak pointers are set by createUI, so the
// accessors give null before viewDidLoad has run and after the views are gone.
class ATBindAliInfoController : public UIViewController {
public:
    const char* className() const override { return "ATBindAliInfoController"; }
    void viewDidLoad() override;
    void updateBindInfo();
    void changeHandle();

    std::shared_ptr<UILabel> nameTitleLabel() const { return nameTitleLabel_.lock(); }
    std::shared_ptr<UILabel> accountTitleLabel() const { return accountTitleLabel_.lock(); }
    std::shared_ptr<ATGradientButton> changeBtn() const { return changeBtn_.lock(); }
    std::shared_ptr<ATCustomNavigationView> topBar() const { return topBar_.lock(); }

private:
    void createUI();
    std::weak_ptr<UILabel> nameTitleLabel_, accountTitleLabel_;
    std::weak_ptr<ATGradientButton> changeBtn_;
    std::weak_ptr<ATCustomNavigationView> topBar_;
};
