// The worker's task row.
#include "WorkTasks/Worker/ATGrabOrderRecordCell.h"

#include "Shared/ATDateHelper.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"

// Turns a grab-order record into the content the base task row draws, and passes call taps on with
// the record. contentFor is static and touches no cell, so a row's height can be worked out from
// the same content before any cell is filled.
ATTaskRecordCell::Content ATGrabOrderRecordCell::contentFor(ATGrabOrderItem& item, int listType) {
    Content c;
    c.trade = item.professionName;
    c.community = item.smallAddress;
    c.date = ATDateHelper::commonDisplayTime(item.workTime, false);
    const auto look = ATWorkTaskHelper::workerRecordState(item.status, item.isWorkerEvaluate);
    c.stateText = look.text;
    c.stateColour = look.colour;
    c.showsState = listType != 0;
    c.address = item.distanceAndAddress();
    c.showsPerson = true;
    // A record may have no poster; a default-built one stands in, so the reads below need no null
    // check.
    const ATWorkUserInfoItem poster = item.workUserInfo ? *item.workUserInfo : ATWorkUserInfoItem{};
    c.avatarUrl = poster.avatarUrl;
    c.name = poster.nickName;
    c.figures = "满意度:" + poster.releaseSatisfactionRate;
    c.showsCall = item.status == 1;
    return c;
}

void ATGrabOrderRecordCell::configList(const std::shared_ptr<ATGrabOrderItem>& record, int listType) {
    // A null record is still stored, which silences the call button, but the row keeps the content
    // it was last filled with.
    item = record;
    if (record)
        fill(contentFor(*record, listType));
}

void ATGrabOrderRecordCell::callBtnClicked() {
    if (callBtnClickBlock && item)
        callBtnClickBlock(item);
}
