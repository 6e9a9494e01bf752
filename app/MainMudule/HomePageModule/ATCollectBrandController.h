// ATCollectBrandController and ATCollectStoreController: the two tabs of "我的收藏". Each is a paged list of
// "qly.brand.getUserCollectList" ("type" "1" brands, "2" shops; ATPagedList's rules, records taken once by their
// "data_id") under a 40-high header "共N个品牌" / "共N个商家" (N in "#EC5132"; the answer's "total", or the rows
// shown when the answer has no usable total), with a pull-down refresh and an empty state of type 3 ("暂无数据";
// the shops' with "刷新列表").
//
// Brands: a row opens the brand's detail, whose favourite change reloads this list from page 1; a right-to-left
// swipe offers "删除" (77 wide, static transition): "qly.brand.cancelCollect" with the record's "data_id"; failure
// shows the message for 2 s, success takes the row out and loads page 1 again (the later pages moved up by one).
// Shops: a row opens the seller's store list (bottom bar on), whose favourite change reloads this list from page 1;
// "咨询" opens the customer-service chat; the recommend button the owner list with that seller.
//
// As pages of the favourites' paging container they offer their views. Main thread only; completions hold the list
// weakly.
#pragma once

#include "MainMudule/HomePageModule/Model/ATDetailBrandItem.h"
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "Shared/ATPagedListLoader.h"
#include "packages/pager/PagingListContainer.h"
#include "packages/refresh/RefreshControls.h"
#include "packages/swipecell/SwipeTableCell.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"

#include <memory>
#include <string>

// What the two lists share: the table with its header total, the pull-down and the paging.
template <class Record>
class ATCollectListBase : public UIViewController,
                          public PagingListViewDelegate,
                          public UITableViewDataSource,
                          public UITableViewDelegate {
public:
    const std::shared_ptr<ATPagedList<Record>>& pager() const { return list_; }
    const std::vector<std::shared_ptr<Record>>& dataList() const;
    const std::shared_ptr<UITableView>& listTableView() const { return table_; }
    const std::shared_ptr<UILabel>& headerLabel() const { return headerLabel_; }
    const std::shared_ptr<RefreshHeader>& refreshHeader() const { return header_; }
    // Page 1 again (the pull-down's action).
    void refreshList();

    std::shared_ptr<UIView> listView() override { return view(); }
    std::shared_ptr<UIScrollView> listScrollView() override;
    void listViewDidScrollCallback(std::function<void(UIScrollView&)>) override {}

    void viewDidLayoutSubviews() override;
    long numberOfRowsInSection(UITableView&, long) override;
    void scrollViewDidScroll(UIScrollView& scroll) override;
    void scrollViewDidEndDragging(UIScrollView& scroll, bool decelerate) override;

protected:
    // Builds the table (rows registered by the subclass first) and loads page 1.
    void buildList(const std::string& type, const std::string& noun, double separatorInset, bool emptyReload);
    std::shared_ptr<Record> recordAt(long row) const;

    std::shared_ptr<ATPagedList<Record>> list_;
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<UILabel> headerLabel_;
    std::shared_ptr<RefreshHeader> header_;
};

class ATCollectBrandController : public ATCollectListBase<ATHomePageBrandItem>, public SwipeTableCellDelegate {
public:
    const char* className() const override { return "ATCollectBrandController"; }
    void viewDidLoad() override;
    void cancelCollect(long row);

    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath path) override;
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::vector<SwipeButton> swipeTableCellButtons(SwipeTableCell& cell, SwipeDirection direction) override;
};

class ATCollectStoreController : public ATCollectListBase<ATDetailBrandItem> {
public:
    const char* className() const override { return "ATCollectStoreController"; }
    void viewDidLoad() override;

    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath) override;
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;
};
