// The worker's task detail: the poster's card and the rating of the poster.
#include "WorkTasks/Worker/ATGrabOrderDetailController.h"

#include "Classes/Network/ATUdpNetwork.h"
#include "Shared/ATDateHelper.h"
#include "Shared/ATGradientButton.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"

// Shows one task to the worker: the poster's card and, depending on the task's state, a rating
// form or the rating already given. Loading fetches the record, createUI rebuilds the whole page
// from it, and the layout pass stacks the parts. Submitting a rating ends in createUI again, so
// modeFor alone decides what is shown. The views are held weakly and live as long as the page's
// view tree keeps them.
void ATGrabOrderDetailInfoView::configDetailView(const ATOrderDetailItem& item) {
    Content c;
    if (item.bossInfo) {
        c.avatarUrl = item.bossInfo->avatarUrl;
        c.name = item.bossInfo->nickName;
        c.figures = "满意度:" + item.bossInfo->releaseSatisfactionRate;
        c.tags = item.bossInfo->releaseEvaluationTag;
    }
    c.trade = item.professionName;
    c.date = ATDateHelper::commonDisplayTime(item.workTime, false);
    c.community = item.smallAddress;
    c.address = item.address;
    // Status 3 shows the badge in any case, status 2 only once the poster has rated.
    c.showsBadge = item.status == 3 || (item.status == 2 && item.isBossEvaluate);
    fill(c);
}

// The order matters: status 2 without the worker's rating is caught first, so the second test sees
// status 2 only when that rating exists. Status 3 gives rated even if isWorkerEvaluate is false;
// other values show the card alone.
ATGrabOrderDetailController::Mode ATGrabOrderDetailController::modeFor(const ATOrderDetailItem& item) {
    if (item.status == 2 && !item.isWorkerEvaluate)
        return Mode::rating;
    if (item.status == 3 || item.status == 2)
        return Mode::rated;
    return Mode::infoOnly;
}

void ATGrabOrderDetailController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    setTitle("抢单详情");
    hasInset_ = ATHasHomeIndicatorInset();
    // The request below reads orderItem->taskId, so a screen opened without a record gets an empty
    // one instead of a null pointer.
    if (!orderItem)
        orderItem = std::make_shared<ATGrabOrderItem>();
    reqForOrderInfo();
}

void ATGrabOrderDetailController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    ATWorkTaskHelper::showNavigationBar(*this, UIColor::whiteColor(), animated);
}

void ATGrabOrderDetailController::reqForOrderInfo() {
    std::weak_ptr<ATGrabOrderDetailController> weak = strongSelf(this);
    ATWorkTaskHelper::loadTaskDetail(*this, orderItem->taskId, ATWorkTaskHelper::RatingSide::worker,
                                     [weak](std::shared_ptr<ATOrderDetailItem> item) {
                                         if (auto self = weak.lock()) {
                                             // Stored before createUI, which dereferences it.
                                             self->detailItem = std::move(item);
                                             self->createUI();
                                         }
                                     });
}

void ATGrabOrderDetailController::createUI() {
    UIView& root = *view();
    // The loop walks its own copy of the list, because each removal changes the view's real one.
    // Clearing the page first lets createUI run again after a rating without stacking a second set
    // of views.
    for (auto subs = root.subviews(); const auto& sub : subs)
        sub->removeFromSuperview();
    mode_ = modeFor(*detailItem);
    auto scroll = UIScrollView::create();
    scroll->showsVerticalScrollIndicator = false;
    scroll->keyboardDismissMode = UIScrollViewKeyboardDismissMode::onDrag;
    root.addSubview(scroll);
    auto content = std::make_shared<UIView>();
    scroll->addSubview(content);
    scroll_ = scroll;
    content_ = content;
    auto info = std::make_shared<ATGrabOrderDetailInfoView>();
    info->configDetailView(*detailItem);
    content->addSubview(info);
    info_ = info;
    // Cleared in every mode, since the views of an earlier build have just been removed and
    // infoOnly builds no new ones.
    rating_.clear();
    if (mode_ == Mode::rated || mode_ == Mode::rating) {
        std::weak_ptr<ATGrabOrderDetailController> weak = strongSelf(this);
        // The same section serves both modes: the flag is true for a rating already given and
        // false for an open form. The callback is weak because rating_ is a member of this
        // controller.
        rating_.build(root, *content, *detailItem, ATWorkTaskHelper::RatingSide::worker, mode_ == Mode::rated, [weak] {
            if (auto self = weak.lock())
                self->commitBtnClick();
        });
    }
    root.setNeedsLayout();
}

void ATGrabOrderDetailController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    auto scroll = scroll_.lock();
    auto content = content_.lock();
    // A layout pass can come before the task has loaded; createUI asks for another one when the
    // views exist.
    if (!scroll || !content)
        return;
    const CGSize size = view()->bounds().size;
    const double w = size.width;
    // The commit area is laid out first because it returns where the scroll view must end. The
    // card and the form then stack downwards: the card's height is the form's top, and the form's
    // returned bottom becomes the content height. With a card 200 high, the form is laid out from
    // y 200.
    const double scrollBottom = rating_.layoutCommit(size, hasInset_, size.height);
    scroll->setFrame(CGRectMake(0, 0, w, std::max(0.0, scrollBottom)));
    double y = 0;
    if (auto info = info_.lock()) {
        const double h = info->layoutForWidth(w);
        info->setFrame(CGRectMake(0, 0, w, h));
        y = h;
    }
    y = rating_.layoutForm(y, w, hasInset_);
    content->setFrame(CGRectMake(0, 0, w, y));
    scroll->setContentSize(CGSizeMake(w, y));
}

void ATGrabOrderDetailController::tapEvaluateView(long tag) {
    rating_.tapEvaluateView(tag);
}

void ATGrabOrderDetailController::configCommitBtnStatus() {
    rating_.updateCommit(*view());
}

void ATGrabOrderDetailController::commitBtnClick() {
    std::weak_ptr<ATGrabOrderDetailController> weak = strongSelf(this);
    // Runs after submit reports back and rebuilds from detailItem without loading the task again,
    // so the new mode depends on that record having been updated.
    rating_.submit(*this, detailItem, [weak] {
        if (auto self = weak.lock())
            self->createUI();
    });
}
