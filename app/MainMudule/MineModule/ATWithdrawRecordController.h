// ATWithdrawRecordController: "提现记录", the member's withdrawals in the server's order, 20 a page
// ("qly.UserData.getUserWithdrawalList" with "rowCount" and "current"), through the shared paged list: pull-down
// loads page 1, the load-more footer (or scroll preloading, once per answer) the next page; a failed first page
// shows the no-network state with the server's text and "重新加载"; an empty one "暂无数据", which reloads page 1.
//
// ATPrizeRecordController: "奖金记录", the bonuses credited ("qly.UserData.getUserRewardList"), paged the same way,
// under a header of the three totals of the last first page's "info" ("总奖金(元)", "已提现(元)", "未提现(元)"); a
// total the answer lacks shows "0". The list shows once the first page has answered.
//
// Main thread only; request completions hold the loader weakly.
#pragma once

#include "MainMudule/MineModule/ATWithdrawRecordItem.h"
#include "Shared/ATPagedListLoader.h"
#include "packages/refresh/RefreshControls.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"

#include <memory>

// The request channel as the wallet's lists send through it.
ATPagedListLoader::Sender at_walletSender();

class ATWithdrawRecordController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    const char* className() const override { return "ATWithdrawRecordController"; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<ATPagedList<ATWithdrawRecordItem>>& pager() const { return list_; }
    const std::shared_ptr<UITableView>& listTableView() const { return table_; }
    const std::shared_ptr<RefreshHeader>& refreshHeader() const { return header_; }

    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> estimatedHeightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 60; }
    void scrollViewDidScroll(UIScrollView& scroll) override;
    void scrollViewDidEndDragging(UIScrollView& scroll, bool decelerate) override;

private:
    std::shared_ptr<ATPagedList<ATWithdrawRecordItem>> list_;
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<RefreshHeader> header_;
};

// The totals over the prize list: 161 high, each value "0" until configured.
class ATPrizeRecordHeader : public UIView {
public:
    static std::shared_ptr<ATPrizeRecordHeader> create(CGRect frame);
    explicit ATPrizeRecordHeader(CGRect frame) : UIView(frame) {}
    const char* className() const override { return "ATPrizeRecordHeader"; }
    void configHeaderWithBrokerage(const std::string& brokerage, const std::string& brokerageGrant,
                                   const std::string& overage);
    const std::shared_ptr<UILabel>& brokerageContentLabel() const { return total_; }
    const std::shared_ptr<UILabel>& brokerageGrantContentLabel() const { return granted_; }
    const std::shared_ptr<UILabel>& overageContentLabel() const { return overage_; }

private:
    void build();
    std::shared_ptr<UILabel> total_, granted_, overage_;
};

class ATPrizeRecordController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    const char* className() const override { return "ATPrizeRecordController"; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<ATPagedList<ATPrizeRecordItem>>& pager() const { return list_; }
    const std::shared_ptr<UITableView>& listTableView() const { return table_; }
    const std::shared_ptr<ATPrizeRecordHeader>& recordHeader() const { return recordHeader_; }
    const std::shared_ptr<RefreshHeader>& refreshHeader() const { return header_; }
    // The header's three texts from a first page's data["info"], each as given when it is a text (an empty one
    // too) or a number, else "0".
    static std::array<std::string, 3> totalsOf(const nlohmann::json& data);

    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> estimatedHeightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 60; }
    void scrollViewDidScroll(UIScrollView& scroll) override;
    void scrollViewDidEndDragging(UIScrollView& scroll, bool decelerate) override;

private:
    std::shared_ptr<ATPagedList<ATPrizeRecordItem>> list_;
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<ATPrizeRecordHeader> recordHeader_;
    std::shared_ptr<RefreshHeader> header_;
};
