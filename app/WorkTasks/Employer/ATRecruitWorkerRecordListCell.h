// ATRecruitWorkerRecordListCell: an employer's task row: trade and community, the work day, the state on "全部",
// and the worker with experience and satisfaction once a worker has taken the task ("电话联系" while taken).
// Main thread only.
#pragma once

#include "WorkTasks/Employer/ATTaskRecordCell.h"
#include "WorkTasks/Records/ATOrderDetailItem.h"

class ATRecruitWorkerRecordListCell : public ATTaskRecordCell {
public:
    using ATTaskRecordCell::ATTaskRecordCell;
    const char* className() const override { return "ATRecruitWorkerRecordListCell"; }
    static Content contentFor(const ATOrderDetailItem& item, long listType);
    void configList(const std::shared_ptr<ATOrderDetailItem>& item, long listType);

    std::shared_ptr<ATOrderDetailItem> item;
    std::function<void(const std::shared_ptr<ATOrderDetailItem>&)> callBtnClickBlock;

protected:
    void callBtnClicked() override;
};
