// ATGrabOrderRecordController: one records page of the worker side (`listType` 0 "待出工" state 1, 1 "待评价"
// state 2, else "全部" 9): "qly.work.getMyReceptionWorkTaskList" pages, reloaded on the worker-change broadcast;
// a first page reports its counts through updateCategoryCountBlock; a taken row opens the grab-order map, any
// other the worker's detail; "电话联系" calls the poster through the masked number.
// Main thread only.
#pragma once

#include "WorkTasks/Employer/ATTaskRecordListController.h"
#include "WorkTasks/Records/ATGrabOrderItem.h"

class ATGrabOrderRecordController : public ATTaskRecordListController<ATGrabOrderItem> {
public:
    const char* className() const override { return "ATGrabOrderRecordController"; }
    int listType = 0;
    std::function<void(int listType, int evaluateCount, int finishedCount)> updateCategoryCountBlock;
    static std::string stateForListType(int listType);

protected:
    std::string method() const override { return "qly.work.getMyReceptionWorkTaskList"; }
    std::string stateFilter() const override { return stateForListType(listType); }
    const char* refreshNotification() const override { return ATPageRefreshOfGrabOrderStatusChangeNoti; }
    void registerCells(UITableView& table) override;
    std::shared_ptr<UITableViewCell> cellFor(UITableView& table, NSIndexPath path,
                                             const std::shared_ptr<ATGrabOrderItem>& record) override;
    double rowHeight(ATGrabOrderItem& record, double width) override;
    void didSelectRecord(const std::shared_ptr<ATGrabOrderItem>& record) override;
    void firstPageLoaded(const nlohmann::json& data) override;
};
