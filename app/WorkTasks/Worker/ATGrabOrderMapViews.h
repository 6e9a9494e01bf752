// The views the grab-order map lays over its map:
// - ATGrabOrderMapGrabView, the grab card (every state but taken): the task summary with the distance, "导航" and
//   "抢单";
// - ATGrabOrderMapDetailView, the detail card (taken): the poster with satisfaction and received tags, "电话联系",
//   the task summary with "导航", and the row "投诉", "客服", "取消", "完工";
// - ATGrabOrderMapNavView, the clear bar with the round back and message buttons;
// - ATGrabOrderMapAnnotation, the pin of the task's place (isEndPoint) or of the worker.
// The views only show data and report taps through their callbacks (unset callbacks do nothing).
// Main thread only.
#pragma once

#include "Shared/ATGradientButton.h"
#include "Shared/TextFlowLayoutView.h"
#include "WorkTasks/Records/ATGrabOrderItem.h"
#include "kits/maps/BMKAnnotation.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The trade, day, community and address along the step line, with "导航" beside the address.
class ATGrabOrderTaskSummary {
public:
    void build(UIView& card, std::function<void()> navigate);
    void fill(const std::string& trade, const std::string& workTime, const std::string& community,
              const std::string& addressLine);
    // Lays it out from `top` (the trade line's top) with the step line `stepLeft` from the card's left; returns the
    // address label's bottom.
    double layout(double width, double top, double stepLeft);

    std::shared_ptr<UIImageView> stepLineView;
    std::shared_ptr<UILabel> workTypeLabel, dateLabel, communityLabel, addressLabel;
    std::shared_ptr<UIButton> navigateBtn;
};

class ATGrabOrderMapGrabView : public UIView {
public:
    ATGrabOrderMapGrabView();
    const char* className() const override { return "ATGrabOrderMapGrabView"; }
    void configList(const std::shared_ptr<ATGrabOrderItem>& item);
    double layoutForWidth(double width);
    void grabBtnClicked();
    void navigateBtnClick();

    std::shared_ptr<ATGrabOrderItem> item;
    std::function<void()> grabOrderClickBlock, navigateBtnClickBlock;
    ATGrabOrderTaskSummary summary;
    std::shared_ptr<ATGradientButton> grabBtn;
};

class ATGrabOrderMapDetailView : public UIView, public TextFlowLayoutViewDataSource, public TextFlowLayoutViewDelegate {
public:
    ATGrabOrderMapDetailView();
    const char* className() const override { return "ATGrabOrderMapDetailView"; }
    void configDetailView(const std::shared_ptr<ATGrabOrderItem>& item);
    double layoutForWidth(double width);

    std::function<void()> callBtnClickBlock, navigateBtnClickBlock, complaintBtnClickBlock, customerBtnClickBlock,
        cancelBtnClickBlock, doneBtnClickBlock;
    std::shared_ptr<UIImageView> avatarView;
    std::shared_ptr<UILabel> nameLabel, percentLabel, tagLabel;
    std::shared_ptr<ATGradientButton> callBtn;
    std::shared_ptr<TextFlowLayoutView> tagView;
    ATGrabOrderTaskSummary summary;
    std::vector<std::string> tagList;
    // The action row's buttons, left to right.
    std::shared_ptr<UIButton> actionButton(int index) const { return actions_[index]; }

    long flowLayoutViewNumberOfRows(TextFlowLayoutView&) override { return long(tagList.size()); }
    nlohmann::json buttonConfigForRowAtIndex(TextFlowLayoutView&, long index) override;
    double itemHeightFoxIndex(TextFlowLayoutView&, long) override { return 24; }
    std::optional<double> minimumLineSpacingFoxIndex(TextFlowLayoutView&, long) override { return 6; }
    std::optional<double> minimumInteritemSpacingFoxIndex(TextFlowLayoutView&, long) override { return 6; }

private:
    void run(const std::function<void()>& block) {
        if (block)
            block();
    }
    std::shared_ptr<UIButton> actions_[4];
    std::shared_ptr<UIView> lines_[5];
};

class ATGrabOrderMapNavView : public UIView {
public:
    ATGrabOrderMapNavView();
    const char* className() const override { return "ATGrabOrderMapNavView"; }
    void layoutSubviews() override;
    std::function<void()> navBackClickBlock, navMsgClickBlock;
    std::shared_ptr<UIButton> backBtn, msgBtn;
};

class ATGrabOrderMapAnnotation : public BMKPointAnnotation {
public:
    using BMKPointAnnotation::BMKPointAnnotation;
    bool isEndPoint = false;
    std::string text;
    std::string subText;
};
