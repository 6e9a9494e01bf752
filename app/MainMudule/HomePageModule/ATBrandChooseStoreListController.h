// ATBrandChooseStoreListController: the picker's second step, the reportable stores of the selected brand
// ("qly.brand.getReportBrandStore", "city_code" "340100", "brand_id", 20 a page through ATPagedList, no pull-down).
// A row tap hands its store to selectedStoreBlock; "查看门店" pushes the seller's store list without its bottom bar.
// refreshList clears the rows at once and asks page 1 for the brand selected now: every earlier request is
// superseded, so an answer for the previous brand never lands under the next one. An empty list shows "暂无数据"
// with "刷新列表", a failed first page the no-network view with "重新加载".
//
// Main thread only; a page of the picker's paging container; completions hold it weakly.
#pragma once

#include "MainMudule/HomePageModule/Model/ATBrandChooseStoreListItem.h"
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "Shared/ATPagedListLoader.h"
#include "packages/pager/PagingListContainer.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITableView.h"

#include <functional>
#include <memory>

class ATBrandChooseStoreListController : public UIViewController,
                                         public PagingListViewDelegate,
                                         public UITableViewDataSource,
                                         public UITableViewDelegate {
public:
    const char* className() const override { return "ATBrandChooseStoreListController"; }
    std::shared_ptr<ATHomePageBrandItem> selectedBrandItem;
    std::function<void(const std::shared_ptr<ATBrandChooseStoreListItem>&)> selectedStoreBlock;
    std::function<void(UIScrollView&)> scrollCallback;
    void setSelectedBrandItem(std::shared_ptr<ATHomePageBrandItem> brand) { selectedBrandItem = std::move(brand); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void refreshList();

    const std::vector<std::shared_ptr<ATBrandChooseStoreListItem>>& dataList() const;
    const std::shared_ptr<ATPagedList<ATBrandChooseStoreListItem>>& pager() const { return list_; }
    const std::shared_ptr<UITableView>& listTableView() const { return table_; }

    std::shared_ptr<UIView> listView() override { return view(); }
    std::shared_ptr<UIScrollView> listScrollView() override;
    void listViewDidScrollCallback(std::function<void(UIScrollView&)> callback) override;

    long numberOfRowsInSection(UITableView&, long) override { return long(dataList().size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> estimatedHeightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 60; }
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    void scrollViewDidScroll(UIScrollView& scroll) override;

private:
    void setParameters();
    std::shared_ptr<ATPagedList<ATBrandChooseStoreListItem>> list_;
    std::shared_ptr<UITableView> table_;
};
