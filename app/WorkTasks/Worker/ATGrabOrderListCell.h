// ATGrabOrderListCell: an open task: the step line joining the trade and the community, the work day, the distance
// and address (wrapping), and "抢单". ATGrabOrderListHeader: the card with the switch "抢活通知开关", which shows
// the account's stored flag (reloadHeader) and reports a flip through didSwitchAutoChangedBlock.
// Main thread only.
#pragma once

#include "Shared/ATGradientButton.h"
#include "WorkTasks/Records/ATGrabOrderItem.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UISwitch.h"
#include "uikit/controls/UITableViewCell.h"

#include <functional>
#include <memory>

class ATGrabOrderListCell : public UITableViewCell {
public:
    ATGrabOrderListCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATGrabOrderListCell"; }
    void configList(const std::shared_ptr<ATGrabOrderItem>& item);
    static double rowHeight(ATGrabOrderItem& item, double width);
    void grabBtnClicked();
    void layoutSubviews() override;

    std::shared_ptr<ATGrabOrderItem> item;
    std::function<void(const std::shared_ptr<ATGrabOrderItem>&)> grabOrderClickBlock;
    std::shared_ptr<UIView> cardView;
    std::shared_ptr<UIImageView> stepLineView;
    std::shared_ptr<UILabel> workTypeLabel, dateLabel, communityLabel, addressLabel;
    std::shared_ptr<ATGradientButton> grabBtn;
};

class ATGrabOrderListHeader : public UIView {
public:
    explicit ATGrabOrderListHeader(CGRect frame = CGRectZero);
    const char* className() const override { return "ATGrabOrderListHeader"; }
    void reloadHeader();
    void layoutSubviews() override;
    std::shared_ptr<UISwitch> switchView;
    std::function<void()> didSwitchAutoChangedBlock;

private:
    std::shared_ptr<UIView> card_;
    std::shared_ptr<UILabel> title_;
};
