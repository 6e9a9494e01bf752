// ATRoleChooseController: the member picks one or more trades (and sub-trades), the years in the trade and an
// optional invite code, and submits them with "qly.member.setUserRole". An answer whose "sub_code" is 0 approves the
// roles (professionStatus 2, the page closes); any other or a missing "sub_code" puts them under review
// (professionStatus 1, the review page is pushed). The account change is stored with the profile update.
//
// Main thread only; answers that arrive after the page has gone are dropped.
#pragma once

#include "Shared/ATGradientButton.h"
#include "Shared/FGNumberStepper.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UITextField.h"
#include "uikit/UIViewController.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

struct ATRoleChooseSubItem {
    std::string roleId, roleFid, name, state;
    bool isSelected = false;
};

struct ATRoleChooseItem {
    std::string roleId, roleFid, name, state;
    std::vector<ATRoleChooseSubItem> subList;
    bool isSelected = false;

    // The roles of a "qly.member.getUserRoleCfg" answer; an empty list when `data` is not an array. Elements that
    // are not objects are skipped.
    static std::vector<ATRoleChooseItem> listWithJson(const nlohmann::json& data);
};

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

    const std::vector<ATRoleChooseItem>& dataList() const { return dataList_; }
    const std::string& workYear() const { return workYear_; }
    void setWorkYear(const std::string& years) { workYear_ = years; }
    const std::shared_ptr<ATGradientButton>& nextButton() const { return nextBtn_; }
    const std::vector<std::shared_ptr<UIButton>>& roleRows() const { return roleRows_; }
    const std::shared_ptr<UITextField>& inviteField() const { return inviteField_; }

private:
    void buildViews();
    void refreshRows();
    void refreshTags();
    void updateNextButton();

    std::vector<ATRoleChooseItem> dataList_;
    long subRoleIndex_ = -1;
    std::string workYear_ = "1";
    std::shared_ptr<UIView> content_;
    std::vector<std::shared_ptr<UIButton>> roleRows_;
    std::vector<std::shared_ptr<UIButton>> tagButtons_;
    std::shared_ptr<UIView> tagView_;
    std::shared_ptr<FGNumberStepper> stepper_;
    std::shared_ptr<UITextField> inviteField_;
    std::shared_ptr<ATGradientButton> nextBtn_;
    std::shared_ptr<UIView> errorView_;
};
