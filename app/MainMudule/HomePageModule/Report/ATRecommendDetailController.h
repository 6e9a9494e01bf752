// ATRecommendDetailController: "推荐详情", one report loaded fresh ("qly.report.myReportDetail" with the given
// record's `reportId`; nothing else of that record is read): the header, the progress timeline and a bottom bar
// whose buttons follow the loaded `processStatus` (two, four at code 3, three at 2 and 7 up). Every successful load
// rebuilds list, header and bar from an empty view; a failed one puts the no-network view (server's message,
// "重新加载") over what was shown. "确认无误" confirms after the alert ("更新信息中" until the reload ends) and
// posts ATPageRefreshOfRecommandConfirmNoti; "有异议" hands the loaded record to the objection form; an objection
// saved anywhere reloads the screen; "推荐至其他" opens the report form for the same owner; "查看所有门店" the
// seller's store list; "联系客服" the customer-service conversation.
//
// Main thread only; completions and observers hold it weakly.
#pragma once

#include "MainMudule/HomePageModule/Model/ATRecommendDetailItem.h"
#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"
#include "MainMudule/HomePageModule/Report/ATRecommendDetailHeader.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UITableView.h"

#include <memory>
#include <vector>

class ATRecommendDetailController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    const char* className() const override { return "ATRecommendDetailController"; }
    ~ATRecommendDetailController() override;
    std::shared_ptr<ATRecommendListItem> recommendListItem;
    void setRecommendListItem(std::shared_ptr<ATRecommendListItem> item) { recommendListItem = std::move(item); }

    void viewDidLoad() override;
    // The bar shows on these screens whatever the page below chose.
    void viewWillAppear(bool animated) override;
    void reqForDetail();
    void clickRecommandBtn();
    void clickQuestionBtn();
    void clickConfirmBtn();
    void clickChatBtn();

    // The bar's button titles, left to right, for a code.
    static std::vector<std::string> bottomTitles(std::uint64_t process);

    const std::shared_ptr<ATRecommendListItem>& topItem() const { return topItem_; }
    const std::vector<std::shared_ptr<ATRecommendDetailItem>>& dataList() const { return dataList_; }
    std::shared_ptr<UITableView> listTableView() const { return table_.lock(); }
    std::shared_ptr<ATRecommendDetailHeader> headerView() const { return header_.lock(); }
    const std::vector<std::shared_ptr<UIButton>>& bottomButtons() const { return buttons_; }
    int loads() const { return loads_; }

    long numberOfRowsInSection(UITableView&, long) override { return long(dataList_.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView& table, NSIndexPath path) override;

private:
    void createUI();
    void createBottomUI();
    std::shared_ptr<ATRecommendListItem> topItem_;
    std::vector<std::shared_ptr<ATRecommendDetailItem>> dataList_;
    std::weak_ptr<UITableView> table_;
    std::weak_ptr<ATRecommendDetailHeader> header_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    int loads_ = 0;
};
