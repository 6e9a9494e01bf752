// ATGrabOrderDetailController: "抢单详情", the worker's read-and-rate view of a grabbed task: the poster's card
// (ATGrabOrderDetailInfoView) and, once the work is finished, the rating form for the poster (three levels, their
// tags, "提交评价") or the rating the worker gave. Loads the task ("qly.work.getWorkTaskInfo", role 2, with the
// evaluation configuration) from the record's id; a failed load shows the empty-state view with a retry. A rating
// posts the worker-change broadcast and shows the given rating from the local record.
//
// Main thread only; completions hold the screen weakly.
#pragma once

#include "WorkTasks/Employer/ATEvaluateFormView.h"
#include "WorkTasks/Employer/ATTaskPersonCardView.h"
#include "WorkTasks/Employer/ATTaskRatingSection.h"
#include "WorkTasks/Records/ATGrabOrderItem.h"
#include "WorkTasks/Records/ATOrderDetailItem.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/views/UIScrollView.h"

#include <memory>

class ATGradientButton;

class ATGrabOrderDetailInfoView : public ATTaskPersonCardView {
public:
    ATGrabOrderDetailInfoView() : ATTaskPersonCardView({"发单经理", 16, true}) {}
    const char* className() const override { return "ATGrabOrderDetailInfoView"; }
    void configDetailView(const ATOrderDetailItem& item);
};

class ATGrabOrderDetailController : public UIViewController {
public:
    enum class Mode { none, infoOnly, rating, rated };
    const char* className() const override { return "ATGrabOrderDetailController"; }
    std::shared_ptr<ATGrabOrderItem> orderItem;
    std::shared_ptr<ATOrderDetailItem> detailItem;
    void setOrderItem(std::shared_ptr<ATGrabOrderItem> item) { orderItem = std::move(item); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void reqForOrderInfo();
    void createUI();
    void tapEvaluateView(long tag);
    void configCommitBtnStatus();
    void commitBtnClick();

    static Mode modeFor(const ATOrderDetailItem& item);
    Mode mode() const { return mode_; }
    std::shared_ptr<ATGrabOrderDetailInfoView> infoView() const { return info_.lock(); }
    std::shared_ptr<ATEvaluateFormView> evaluateContainerView() const { return rating_.form(); }
    std::shared_ptr<ATGradientButton> commitBtn() const { return rating_.commit(); }

private:
    Mode mode_ = Mode::none;
    bool hasInset_ = false;
    std::weak_ptr<UIScrollView> scroll_;
    std::weak_ptr<UIView> content_;
    std::weak_ptr<ATGrabOrderDetailInfoView> info_;
    ATTaskRatingSection rating_;
};
