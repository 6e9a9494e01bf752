// ATGrabOrderRecordCell: a worker's task row: trade and community, the work day, the state (not on "待出工"), the
// distance and address, and the poster with satisfaction and "电话联系" while the task is taken.
// Main thread only.
#pragma once

#include "WorkTasks/Employer/ATTaskRecordCell.h"
#include "WorkTasks/Records/ATGrabOrderItem.h"

class ATGrabOrderRecordCell : public ATTaskRecordCell {
public:
    using ATTaskRecordCell::ATTaskRecordCell;
    const char* className() const override { return "ATGrabOrderRecordCell"; }
    static Content contentFor(ATGrabOrderItem& item, int listType);
    void configList(const std::shared_ptr<ATGrabOrderItem>& item, int listType);

    std::shared_ptr<ATGrabOrderItem> item;
    std::function<void(const std::shared_ptr<ATGrabOrderItem>&)> callBtnClickBlock;

protected:
    void callBtnClicked() override;
};
