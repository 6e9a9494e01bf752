// ATAuthCardInfoController: step 2 of real-name verification. The member checks (and may correct) the name, the
// ID number and the validity dates from step 1, ticks one or more trades of the service's role list (sub-trades as
// chips, pre-selected from the account's roles) and the years in the trade; "确定" hands everything, with the two
// card pictures and the face-liveness settings, to step 3.
//
// "确定" is enabled when a role is ticked, the name has at least 2 characters, the number exactly 18 and both dates
// read as real dates from 1980 on with step 3's reading ("2015.3.12"), so no date is sent as 3099-01-01 unseen.
// The years start at the value the stepper shows (at least 1). The role list scrolls when it holds more than fits.
//
// Main thread only; answers that arrive after the page has gone are dropped.
#pragma once

#include "Classes/Manager/Account/ATRoleChooseItem.h"
#include "Classes/Screens/ATRolePicker.h"
#include "Shared/ATGradientButton.h"
#include "Shared/FGNumberStepper.h"
#include "Shared/TextFlowLayoutView.h"
#include "kits/attextfield/ATTextField.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"
#include "uikit/views/UIScrollView.h"

#include <memory>
#include <string>
#include <vector>

class ATAuthCardInfoController : public UIViewController, public ATTextFieldDelegate {
public:
    const char* className() const override { return "ATAuthCardInfoController"; }

    UIImagePtr cardFrontImage, cardBackImage;
    std::string scanName, scanCode, scanBeginDate, scanEndDate;

    void reqListInfo();
    void configStatusView();
    void didClickNextBtn();
    void selectRoleAtIndex(std::size_t index);
    void selectSubRoleAtIndex(std::size_t index);

    const std::vector<ATRoleChooseItem>& dataList() const { return picker_->roles(); }
    const std::string& workYear() const { return workYear_; }
    const std::shared_ptr<ATTextField>& nameTextField() const { return nameTextField_; }
    const std::shared_ptr<ATTextField>& codeTextField() const { return codeTextField_; }
    const std::shared_ptr<ATTextField>& dateBeginTextField() const { return dateBeginTextField_; }
    const std::shared_ptr<ATTextField>& dateEndTextField() const { return dateEndTextField_; }
    const std::shared_ptr<UITableView>& listTableView() const { return listTableView_; }
    const std::shared_ptr<TextFlowLayoutView>& tagView() const { return tagView_; }
    const std::shared_ptr<FGNumberStepper>& stepper() const { return stepper_; }
    const std::shared_ptr<ATGradientButton>& nextBtn() const { return nextBtn_; }

    void at_textFieldTextChange(ATTextField&) override { configStatusView(); }

protected:
    void viewDidLoad() override;
    // The button at the bottom and the scroll view above it follow the view's size (the navigation container
    // lays the page out below its bar).
    void viewWillLayoutSubviews() override;

private:
    void createUI();
    void layoutContent();
    // Ticks the account's own roles (and sub-roles) in `roles` and hands them to the picker.
    void preselectFromAccount(std::vector<ATRoleChooseItem> roles);

    std::shared_ptr<ATRolePicker> picker_ = ATRolePicker::create();
    std::string workYear_;
    double rolesTop_ = 0; // the last separator's top: the role part starts below it
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIView> content_;
    std::shared_ptr<ATTextField> nameTextField_, codeTextField_, dateBeginTextField_, dateEndTextField_;
    std::shared_ptr<UILabel> roleHeading_, yearsLabel_, yearsUnit_;
    std::shared_ptr<UITableView> listTableView_;
    std::shared_ptr<TextFlowLayoutView> tagView_;
    std::shared_ptr<FGNumberStepper> stepper_;
    std::shared_ptr<ATGradientButton> nextBtn_;
};
