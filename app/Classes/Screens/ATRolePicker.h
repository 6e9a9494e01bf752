// ATRolePicker: the trade list that the role page and real-name step 2 share. It keeps the roles and which one's
// sub-roles the tags show, makes the role table (ATRoleChooseCell rows of 54 pt, no separators) and the sub-role
// tag view (TextFlowLayoutView, several tags at once) and is their data source and delegate. Selection rules:
// tapping a role toggles it; a role with sub-roles becomes the one the tags show, and deselecting it hides the tags
// and clears its sub-roles; tapping a tag toggles that sub-role.
//
// The page hears of every selection change through onChange and of the tags' new height through onTagHeight.
// Main thread only. The views are the page's (it adds them to its hierarchy); the picker holds them weakly.
#pragma once

#include "Classes/Manager/Account/ATRoleChooseItem.h"
#include "Classes/Screens/ATRoleChooseCell.h"
#include "Shared/TextFlowLayoutView.h"
#include "uikit/controls/UITableView.h"

#include <functional>
#include <memory>
#include <vector>

class ATRolePicker : public std::enable_shared_from_this<ATRolePicker>,
                     public UITableViewDataSource,
                     public UITableViewDelegate,
                     public TextFlowLayoutViewDataSource,
                     public TextFlowLayoutViewDelegate {
public:
    static std::shared_ptr<ATRolePicker> create();

    std::function<void()> onChange;
    std::function<void()> onTagHeight;
    // A tapped row's highlight fades (real-name step 2) or goes at once (the role page).
    bool animatedDeselect = false;

    std::shared_ptr<UITableView> makeTableView(CGRect frame);
    std::shared_ptr<TextFlowLayoutView> makeTagView(CGRect frame, bool hidden);

    // New roles; `subRoleIndex` names the role whose sub-roles the tags show (-1: none). Reloads both views.
    void setRoles(std::vector<ATRoleChooseItem> roles, long subRoleIndex = -1);
    const std::vector<ATRoleChooseItem>& roles() const { return roles_; }
    bool anySelected() const;
    // The tags' height as last reported (0 while they are hidden).
    double tagHeight() const;

    void selectRoleAtIndex(std::size_t index);
    void selectSubRoleAtIndex(std::size_t index);

    long numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 54; }
    void didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    long flowLayoutViewNumberOfRows(TextFlowLayoutView&) override;
    nlohmann::json buttonConfigForRowAtIndex(TextFlowLayoutView&, long index) override;
    double itemHeightFoxIndex(TextFlowLayoutView&, long) override { return 28; }
    std::optional<double> minimumLineSpacingFoxIndex(TextFlowLayoutView&, long) override { return 18; }
    void clickTagViewWithIndex(long index, const std::string& text) override;
    void flowLayoutViewDidUpdateFrameWithHeight(double height) override;

private:
    ATRolePicker() = default;
    void changed();

    std::vector<ATRoleChooseItem> roles_;
    long subRoleIndex_ = -1;
    double tagHeight_ = 0;
    std::weak_ptr<UITableView> table_;
    std::weak_ptr<TextFlowLayoutView> tags_;
};
