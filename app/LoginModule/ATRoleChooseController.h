// ATRoleChooseController: the member picks one or more trades (and sub-trades), the years in the trade and an
// optional invite code, and submits them with "qly.member.setUserRole". An answer whose "sub_code" is 0 approves the
// roles (professionStatus 2, the page closes); any other or a missing "sub_code" puts them under review
// (professionStatus 1, the review page is pushed). The account change is stored with the profile update.
//
// The views come with the first list that loads: a scroll view between the close bar and "下一步" holds the
// wrapped title, the role table (ATRoleChooseCell rows of 54 pt in a 270-pt table that does not scroll), the
// sub-role tags of the role last tapped (TextFlowLayoutView, as high as it reports), the years stepper and the
// invite field; it scrolls when the screen is too short for them. A list that fails to load shows the no-network
// placeholder with the service's message; its "重新加载" asks again.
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
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"
#include "uikit/controls/UITextField.h"
#include "uikit/views/UIScrollView.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

class ATRoleChooseController : public UIViewController {
public:
    const char* className() const override { return "ATRoleChooseController"; }
    void viewDidLoad() override;

    // The "role" parameter: each selected role's id, then its selected sub-roles' ids, comma separated.
    static std::string roleParameter(const std::vector<ATRoleChooseItem>& roles);
    // The review outcome of a successful answer: 0 approved, otherwise under review. Only an object's "sub_code"
    // of 0 (number or text) approves; an answer without data does not.
    static long subCodeOf(const std::optional<nlohmann::json>& data);

    void requestRoleList();
    void selectRoleAtIndex(std::size_t index);
    void selectSubRoleAtIndex(std::size_t index);
    void commitHandle();

    const std::vector<ATRoleChooseItem>& dataList() const { return picker_->roles(); }
    const std::string& workYear() const { return workYear_; }
    void setWorkYear(const std::string& years) { workYear_ = years; }
    const std::shared_ptr<ATGradientButton>& nextButton() const { return nextBtn_; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<TextFlowLayoutView>& tagView() const { return tagView_; }
    const std::shared_ptr<ATTextField>& inviteField() const { return inviteField_; }

private:
    void buildViews();
    void layoutContent();
    void updateNextButton();

    std::shared_ptr<ATRolePicker> picker_ = ATRolePicker::create();
    std::string workYear_ = "1";
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<TextFlowLayoutView> tagView_;
    std::shared_ptr<UILabel> yearsLabel_, yearsUnitLabel_, inviteLabel_;
    std::shared_ptr<FGNumberStepper> stepper_;
    std::shared_ptr<ATTextField> inviteField_;
    std::shared_ptr<ATGradientButton> nextBtn_;
};
