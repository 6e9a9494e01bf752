// ATBrowseRecordController: "浏览记录", the brands the member has looked at, newest first, in day sections
// (ATBrowseRecordSections; a day's title pins while its rows scroll). "qly.brand.getBrowsingList" in pages of 20
// (ATPagedList's rules: pull-down and the empty-state buttons load page 1, a page of 20 keeps the load-more
// footer, a failed first page shows the no-network view with the server's message, an empty history "暂无数据" with
// "刷新列表"). A row opens the brand's detail.
//
// A right-to-left swipe offers "删除" (77 wide, the red of the unread dots, static transition): "qly.brand.
// delBrowsing" under the activity indicator; failure shows the message for 2 s and keeps the row; success takes
// the record out of its day (an emptied day goes) and loads page 1 again, so no record of a later page is skipped
// or repeated; a history emptied so shows the "暂无推荐" view without a button.
//
// Main thread only; completions hold the screen weakly.
#pragma once

#include "MainMudule/HomePageModule/ATBrowseRecordSections.h"
#include "Shared/ATPagedListLoader.h"
#include "packages/refresh/RefreshControls.h"
#include "packages/swipecell/SwipeTableCell.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITableView.h"

#include <memory>

// The history's pages, grouped as they arrive.
class ATBrowseRecordList : public ATPagedListLoader {
public:
    using ATPagedListLoader::ATPagedListLoader;
    ATBrowseRecordSections& sections() { return sections_; }
    const ATBrowseRecordSections& sections() const { return sections_; }

protected:
    std::size_t takeRows(const nlohmann::json& list, bool append) override;

private:
    ATBrowseRecordSections sections_;
};

class ATBrowseRecordController : public UIViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public SwipeTableCellDelegate {
public:
    const char* className() const override { return "ATBrowseRecordController"; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<ATBrowseRecordList>& pager() const { return list_; }
    const std::vector<ATBrowseRecordSections::Section>& dataList() const { return list_->sections().sections(); }
    const std::shared_ptr<UITableView>& listTableView() const { return table_; }
    const std::shared_ptr<RefreshHeader>& refreshHeader() const { return header_; }
    void deleteRecord(NSIndexPath path);

    long numberOfSectionsInTableView(UITableView&) override;
    long numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath path) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long section) override;
    std::optional<double> heightForHeaderInSection(UITableView&, long) override { return 32; }
    std::shared_ptr<UIView> viewForFooterInSection(UITableView&, long section) override;
    std::optional<double> heightForFooterInSection(UITableView&, long) override { return 9; }
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    void scrollViewDidScroll(UIScrollView& scroll) override;
    void scrollViewDidEndDragging(UIScrollView& scroll, bool decelerate) override;
    std::vector<SwipeButton> swipeTableCellButtons(SwipeTableCell& cell, SwipeDirection direction) override;

private:
    std::shared_ptr<ATHomePageBrandItem> recordAt(NSIndexPath path) const;

    std::shared_ptr<ATBrowseRecordList> list_;
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<RefreshHeader> header_;
};
