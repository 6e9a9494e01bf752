// ATGrabOrderListController: "抢单", the open tasks a worker can grab ("qly.work.getWorkTaskRobList", "city_code"
// "340100", 20 a page) under the grab-notification switch. A row opens the grab-order map; "抢单" takes the task
// (one request per task at a time), shows "抢单成功！" and then opens the map with the row's record, now taken. The
// first page's counts go to updateCategoryCountBlock. The switch asks the server for its new position and, on
// success, stores it in the account. Reloads on the employer-change broadcast.
// Main thread only.
#pragma once

#include "WorkTasks/Employer/ATTaskRecordListController.h"
#include "WorkTasks/Records/ATGrabOrderItem.h"
#include "WorkTasks/Worker/ATGrabOrderListCell.h"

#include <set>

class ATGrabOrderListController : public ATTaskRecordListController<ATGrabOrderItem> {
public:
    const char* className() const override { return "ATGrabOrderListController"; }
    std::function<void(int evaluateCount, int finishedCount)> updateCategoryCountBlock;

    void reqForGrabOrder(const std::shared_ptr<ATGrabOrderItem>& item);
    void reqForSetWorkStatus();
    std::shared_ptr<ATGrabOrderListHeader> listHeader() const { return header_; }

protected:
    std::string method() const override { return "qly.work.getWorkTaskRobList"; }
    std::string stateFilter() const override { return {}; }
    const char* refreshNotification() const override { return ATPageRefreshOfRecruitWorkerStatusChangeNoti; }
    void configureParameters(ATPagedListLoader& list) override { list.setParameter("city_code", "340100"); }
    double headerHeight() const override { return 80; }
    void buildHeader(UIView& root) override;
    void layoutHeader(CGRect frame) override;
    void registerCells(UITableView& table) override;
    std::shared_ptr<UITableViewCell> cellFor(UITableView& table, NSIndexPath path,
                                             const std::shared_ptr<ATGrabOrderItem>& record) override;
    double rowHeight(ATGrabOrderItem& record, double width) override;
    void didSelectRecord(const std::shared_ptr<ATGrabOrderItem>& record) override;
    void firstPageLoaded(const nlohmann::json& data) override;

private:
    void openMap(const std::shared_ptr<ATGrabOrderItem>& item);
    std::shared_ptr<ATGrabOrderListHeader> header_;
    std::set<std::string> grabbing_;
};
