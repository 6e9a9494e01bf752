// ATRecruitWorkerCellView: a row of the post form (0 day, 1 community, 2 trade): icon, the chosen value in black or
// the row's hint in light grey, chevron and, but for the trade row, a separator. ATRecruitWorkerRecordCellView: a
// recent task under the form: trade, community and the state text in the state's colour.
// Main thread only.
#pragma once

#include "WorkTasks/Records/ATOrderDetailItem.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <memory>
#include <optional>
#include <string>

class ATRecruitWorkerCellView : public UIView {
public:
    ATRecruitWorkerCellView();
    const char* className() const override { return "ATRecruitWorkerCellView"; }
    void configType(int type, const std::optional<std::string>& content);
    void layoutSubviews() override;
    std::shared_ptr<UIImageView> iconView, indicatorView;
    std::shared_ptr<UILabel> nameLabel;
    std::shared_ptr<UIView> lineView;
};

class ATRecruitWorkerRecordCellView : public UIView {
public:
    ATRecruitWorkerRecordCellView();
    const char* className() const override { return "ATRecruitWorkerRecordCellView"; }
    void configView(const std::shared_ptr<ATOrderDetailItem>& item, bool hideLine);
    void layoutSubviews() override;
    std::shared_ptr<ATOrderDetailItem> item;
    std::shared_ptr<UILabel> nameLabel, subNameLabel, statusLabel;
    std::shared_ptr<UIImageView> indicatorView;
    std::shared_ptr<UIView> lineView;
};
