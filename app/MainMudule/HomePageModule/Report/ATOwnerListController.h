// ATOwnerListController: "业主列表", the member's home owners ("qly.report.getOwnerList", 20 a page through
// ATPagedList: the next page is the answered page + 1, so the two page-1 loads of the first showing never skip a
// page), with pull-down, load-more and preloading. A row opens the report form for that owner, "新增业主" a form
// for a new one, both with the list's source seller (when it was opened from one). Page 1 is loaded again at every
// appearance, at ATPageRefreshOfRecommandCreateNoti, by pull-down and by the empty states' buttons; an empty list
// shows "暂无邀请人" with "刷新列表", a failed first page the no-network view with the server's message.
//
// Main thread only; completions and observers hold it weakly.
#pragma once

#include "MainMudule/HomePageModule/Model/ATDetailBrandItem.h"
#include "MainMudule/HomePageModule/Model/ATOwnerListItem.h"
#include "Shared/ATGradientButton.h"
#include "Shared/ATPagedListLoader.h"
#include "packages/refresh/RefreshControls.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITableView.h"

#include <memory>

class ATOwnerListController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    const char* className() const override { return "ATOwnerListController"; }
    ~ATOwnerListController() override;
    std::shared_ptr<ATDetailBrandItem> sourceBrandItem;
    void setSourceBrandItem(std::shared_ptr<ATDetailBrandItem> item) { sourceBrandItem = std::move(item); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void refreshData();

    const std::vector<std::shared_ptr<ATOwnerListItem>>& dataList() const { return list_->dataList(); }
    const std::shared_ptr<ATPagedList<ATOwnerListItem>>& pager() const { return list_; }
    const std::shared_ptr<UITableView>& listTableView() const { return table_; }
    const std::shared_ptr<ATGradientButton>& createButton() const { return createBtn_; }
    const std::shared_ptr<RefreshHeader>& refreshHeader() const { return header_; }
    void openForm(const std::shared_ptr<ATOwnerListItem>& owner);

    long numberOfRowsInSection(UITableView&, long) override { return long(dataList().size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> estimatedHeightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 60; }
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    void scrollViewDidScroll(UIScrollView& scroll) override;
    void scrollViewDidEndDragging(UIScrollView& scroll, bool decelerate) override;

private:
    std::shared_ptr<ATPagedList<ATOwnerListItem>> list_;
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<UIView> bottomBar_;
    std::shared_ptr<ATGradientButton> createBtn_;
    std::shared_ptr<RefreshHeader> header_;
};
