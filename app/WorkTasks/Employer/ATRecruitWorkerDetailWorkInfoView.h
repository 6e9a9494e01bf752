// ATRecruitWorkerDetailWorkInfoView: the task card of the employer's detail: "时间", "地点" and "工种" with the
// task's day (month, day and weekday), community and trade, over a 9-point band. Main thread only.
#pragma once

#include "WorkTasks/Records/ATOrderDetailItem.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <memory>

class ATRecruitWorkerDetailWorkInfoView : public UIView {
public:
    ATRecruitWorkerDetailWorkInfoView();
    const char* className() const override { return "ATRecruitWorkerDetailWorkInfoView"; }
    void configInfoView(const ATOrderDetailItem& item);
    double layoutForWidth(double width);

    std::shared_ptr<UILabel> dateLabel, addressLabel, workTypeLabel;

private:
    std::shared_ptr<UILabel> captions_[3];
    std::shared_ptr<UIView> band_;
};
