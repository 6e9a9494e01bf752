// ATRecruitWorkerDetailController: the employer's screen for one posted task, in the layout its state asks for:
// waiting (the task card, the waiting animation with the number of notified workers, "取消订单"), cancelled or
// timed out (the task card and the outcome), taken (the worker card with the masked call, the bar "投诉", "客服",
// "取消"), rating (the worker card, the three levels with their tags and "提交评价") and rated (the given level and
// tags). Every build replaces the whole layout.
//
// Opened with `detailItem`: with `isFirstBuild` (just posted) it shows the record at once and reloads when the grab
// notice names this task; otherwise it loads the task ("qly.work.getWorkTaskInfo", role 1, with the evaluation
// configuration) and shows the empty-state view with a retry on failure. A cancel posts the employer-change
// broadcast and reports through statusChangedBlock; a rating posts the broadcast and shows the rated layout from
// the local record.
//
// Main thread only; completions hold the screen weakly, except the cancel's, which holds it until it has run.
#pragma once

#include "WorkTasks/Employer/ATEvaluateFormView.h"
#include "WorkTasks/Employer/ATRecruitWorkerDetailWorkInfoView.h"
#include "WorkTasks/Employer/ATTaskPersonCardView.h"
#include "WorkTasks/Employer/ATTaskRatingSection.h"
#include "WorkTasks/Records/ATOrderDetailItem.h"
#include "foundation/NSNotification.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/views/UIScrollView.h"

#include <functional>
#include <memory>

class ATGradientButton;

class ATRecruitWorkerDetailController : public UIViewController {
public:
    enum class Layout { none, waiting, cancelled, timedOut, taken, rating, rated };

    const char* className() const override { return "ATRecruitWorkerDetailController"; }
    std::shared_ptr<ATOrderDetailItem> detailItem;
    bool isFirstBuild = false;
    std::function<void(const std::shared_ptr<ATOrderDetailItem>&)> statusChangedBlock;
    void setDetailItem(std::shared_ptr<ATOrderDetailItem> item) { detailItem = std::move(item); }
    void setStatusChangedBlock(std::function<void(const std::shared_ptr<ATOrderDetailItem>&)> block) {
        statusChangedBlock = std::move(block);
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void reqForOrderInfo();
    void receivedGrabOrderNoti(const NSNotification& note);
    void createUI();
    void cancelBtnClick();
    void complaintBtnClick();
    void callBtnClick();
    void tapEvaluateView(long tag);
    void configCommitBtnStatus();
    void commitBtnClick();

    // The layout of a record's state.
    static Layout layoutFor(const ATOrderDetailItem& item);
    Layout layout() const { return layout_; }
    std::shared_ptr<ATRecruitWorkerDetailInfoView> detailInfoView() const { return infoView_.lock(); }
    std::shared_ptr<ATGradientButton> commitBtn() const { return rating_.commit(); }
    std::shared_ptr<ATEvaluateFormView> evaluateContainerView() const { return rating_.form(); }
    std::shared_ptr<UIImageView> waitingView() const { return waiting_.lock(); }
    std::shared_ptr<UIButton> cancelOrderButton() const { return cancelOrder_.lock(); }
    std::shared_ptr<UIButton> barButton(int index) const { return bar_[index].lock(); }
    std::shared_ptr<UILabel> stateLabel() const { return stateLabel_.lock(); }

private:
    void buildWaiting(UIView& content);
    void buildClosed(UIView& content, const char* text);
    void buildWorkerCard(UIView& content);
    void buildBar(UIView& root);
    void buildForm(UIView& root, UIView& content, bool rated);

    Layout layout_ = Layout::none;
    bool hasInset_ = false;
    std::weak_ptr<UIScrollView> scroll_;
    std::weak_ptr<UIView> content_, barView_;
    std::weak_ptr<ATRecruitWorkerDetailWorkInfoView> workInfo_;
    std::weak_ptr<ATRecruitWorkerDetailInfoView> infoView_;
    ATTaskRatingSection rating_;
    std::weak_ptr<UIImageView> waiting_;
    std::weak_ptr<UIButton> cancelOrder_;
    std::weak_ptr<UIButton> bar_[3];
    std::weak_ptr<UILabel> stateLabel_, headline_, pushLabels_[3];
};
