// ATRecommendListController: one tab of "我的推荐", the member's reports of one list type ("qly.report.myReportList"
// with "type", 20 a page through ATPagedList), with pull-down, load-more and preloading. Every successful first page
// passes its "statistics" totals (missing, negative or non-numeric ones read 0) to updateRecommandStatiscBlock. Rows
// open the detail, the report form for the same owner ("推荐至其他"), the objection form, the confirmation (alert,
// "qly.report.confirmReportNoObjection", then code 4 and a reload of the row) and the customer-service conversation.
// The three report broadcasts reload page 1 through the paged list, which also removes an empty state once rows
// come; an empty list shows "暂无数据" with "刷新列表", a failed first page the no-network view.
//
// Main thread only; completions, observers and row actions hold it weakly.
#pragma once

#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"
#include "Shared/ATPagedListLoader.h"
#include "packages/pager/PagingListContainer.h"
#include "packages/refresh/RefreshControls.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITableView.h"

#include <functional>
#include <memory>

class ATRecommendListController : public UIViewController,
                                  public PagingListViewDelegate,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate {
public:
    const char* className() const override { return "ATRecommendListController"; }
    ~ATRecommendListController() override;
    std::uint64_t listType = 1;
    std::function<void(int total1, int total2, int total3)> updateRecommandStatiscBlock;
    void setListType(std::uint64_t type) { listType = type; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void refreshData();
    void confirmRecommandItem(const std::shared_ptr<ATRecommendListItem>& report);

    // The three totals of a first page's data.
    static std::array<int, 3> statisticsOf(const nlohmann::json& data);

    const std::vector<std::shared_ptr<ATRecommendListItem>>& dataList() const;
    const std::shared_ptr<ATPagedList<ATRecommendListItem>>& pager() const { return list_; }
    const std::shared_ptr<UITableView>& listTableView() const { return table_; }

    std::shared_ptr<UIView> listView() override { return view(); }
    std::shared_ptr<UIScrollView> listScrollView() override;
    void listViewDidScrollCallback(std::function<void(UIScrollView&)> callback) override;

    long numberOfRowsInSection(UITableView&, long) override { return long(dataList().size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> estimatedHeightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 60; }
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    void scrollViewDidScroll(UIScrollView& scroll) override;
    void scrollViewDidEndDragging(UIScrollView& scroll, bool decelerate) override;

private:
    void push(const std::shared_ptr<UIViewController>& screen);
    std::shared_ptr<ATPagedList<ATRecommendListItem>> list_;
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<RefreshHeader> header_;
    std::function<void(UIScrollView&)> scrollCallback_;
};
