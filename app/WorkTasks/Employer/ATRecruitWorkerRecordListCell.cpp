// The employer's task row.
#include "WorkTasks/Employer/ATRecruitWorkerRecordListCell.h"

#include "Shared/ATDateHelper.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"

// Turns a task record into the content of a list row and passes call taps on with the record.
// contentFor is static and depends only on its arguments, so the list can measure a row without
// creating a cell.
ATTaskRecordCell::Content ATRecruitWorkerRecordListCell::contentFor(const ATOrderDetailItem& item, long listType) {
    Content c;
    c.trade = item.professionName;
    c.community = item.smallAddress;
    c.date = ATDateHelper::commonDisplayTime(item.workTime, false);
    const auto look = ATWorkTaskHelper::employerRecordState(item.status);
    c.stateText = look.text;
    c.stateColour = look.colour;
    c.showsState = listType == 0;
    // Statuses 1, 2 and 3 show the worker; 0, -1 and -2 leave the person fields unset.
    c.showsPerson = item.status >= 1;
    if (c.showsPerson) {
        const ATWorkUserInfoItem worker = item.workerInfo ? *item.workerInfo : ATWorkUserInfoItem{};
        c.avatarUrl = worker.avatarUrl;
        c.name = worker.nickName;
        c.figures = "经验:" + std::to_string(worker.workAgeYears()) + "年 | 满意度:" + worker.acceptSatisfactionRate;
    }
    c.showsCall = item.status == 1;
    return c;
}

void ATRecruitWorkerRecordListCell::configList(const std::shared_ptr<ATOrderDetailItem>& record, long listType) {
    // Stored even when null, which stops a reused cell from calling about its previous task.
    item = record;
    if (record)
        fill(contentFor(*record, listType));
}

void ATRecruitWorkerRecordListCell::callBtnClicked() {
    if (callBtnClickBlock && item)
        callBtnClickBlock(item);
}
