// ATRecruitWorkerRecordListController: one tab of the employer's records ("全部" 9, "待完工" 1, "待评价" 2,
// "已完成" 3, "已取消" -1 by `listType`): "qly.work.getMySendWorkTaskList" pages, reloaded on the employer-change
// broadcast; a row opens the employer detail (whose cancel reloads this page), "电话联系" the masked call.
// Main thread only.
#pragma once

#include "WorkTasks/Employer/ATTaskRecordListController.h"
#include "WorkTasks/Records/ATOrderDetailItem.h"

class ATRecruitWorkerRecordListController : public ATTaskRecordListController<ATOrderDetailItem> {
public:
    const char* className() const override { return "ATRecruitWorkerRecordListController"; }
    long listType = 0;
    static std::string stateForListType(long listType);

protected:
    std::string method() const override { return "qly.work.getMySendWorkTaskList"; }
    std::string stateFilter() const override { return stateForListType(listType); }
    const char* refreshNotification() const override { return ATPageRefreshOfRecruitWorkerStatusChangeNoti; }
    long emptyType() const override { return 3; }
    void registerCells(UITableView& table) override;
    std::shared_ptr<UITableViewCell> cellFor(UITableView& table, NSIndexPath path,
                                             const std::shared_ptr<ATOrderDetailItem>& record) override;
    double rowHeight(ATOrderDetailItem& record, double width) override;
    void didSelectRecord(const std::shared_ptr<ATOrderDetailItem>& record) override;
};
