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
#include "packages/attributed/AttributedStringBuilder.h"
#include "uikit/UINavigationController.h"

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
    c.showsBadge = item.status == 3 || (item.status == 2 && item.isBossEvaluate);
    fill(c);
}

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
    if (!orderItem)
        orderItem = std::make_shared<ATGrabOrderItem>();
    reqForOrderInfo();
}

void ATGrabOrderDetailController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated); // pages below may hide it
    if (auto* nav = navigationController())
        nav->navigationBar()->setBarTintColor(UIColor::whiteColor());
}

void ATGrabOrderDetailController::reqForOrderInfo() {
    std::weak_ptr<ATGrabOrderDetailController> weak = strongSelf(this);
    ATWorkTaskHelper::loadTaskDetail(*this, orderItem->taskId, ATWorkTaskHelper::RatingSide::worker,
                                     [weak](std::shared_ptr<ATOrderDetailItem> item) {
                                         if (auto self = weak.lock()) {
                                             self->detailItem = std::move(item);
                                             self->createUI();
                                         }
                                     });
}

void ATGrabOrderDetailController::createUI() {
    UIView& root = *view();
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
    const UIFont plain = UIFont::systemFontOfSize(16);
    const UIColor black = UIColor_textBlackColor();
    if (mode_ == Mode::rated) {
        auto form = ATEvaluateFormView::create();
        form->configRated(AttributedStringBuilder().append("用工已结束，感谢您的评价").font(plain).color(black).build(),
                          detailItem->workerEvaluateInfo);
        content->addSubview(form);
        form_ = form;
    } else if (mode_ == Mode::rating) {
        auto form = ATEvaluateFormView::create();
        const std::string name = detailItem->bossInfo ? detailItem->bossInfo->nickName : std::string();
        form->configRating(AttributedStringBuilder()
                               .append("用工已结束，感谢您的辛苦，和")
                               .font(plain)
                               .color(black)
                               .append(name)
                               .font(UIFont::boldSystemFontOfSize(16))
                               .color(black)
                               .append("合作")
                               .font(plain)
                               .color(black)
                               .append("感受怎么样?")
                               .font(plain)
                               .color(ATWorkTaskHelper::hex("#FF7800"))
                               .build(),
                           detailItem->notSatisfiedItem(), detailItem->generalItem(), detailItem->satisfiedItem());
        std::weak_ptr<ATGrabOrderDetailController> weak = strongSelf(this);
        form->didChange = [weak] {
            if (auto self = weak.lock())
                self->configCommitBtnStatus();
        };
        content->addSubview(form);
        form_ = form;
        auto commit = ATGradientButton::create();
        commit->setTitle(std::string("提交评价"), UIControlStateNormal);
        commit->titleLabel()->setFont(UIFont::systemFontOfSize(16));
        commit->setMCornerRadius(22);
        commit->setEnabled(false);
        commit->addAction(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->commitBtnClick();
            },
            UIControlEventTouchUpInside);
        root.addSubview(commit);
        commit_ = commit;
    }
    root.setNeedsLayout();
}

void ATGrabOrderDetailController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    auto scroll = scroll_.lock();
    auto content = content_.lock();
    if (!scroll || !content)
        return;
    const CGSize size = view()->bounds().size;
    const double w = size.width;
    double scrollBottom = size.height;
    if (auto commit = commit_.lock()) {
        const double bottom = hasInset_ ? 46 : 12;
        commit->setFrame(CGRectMake(16, size.height - bottom - 44, w - 32, 44));
        scrollBottom = size.height - bottom - 44 - 12;
    }
    scroll->setFrame(CGRectMake(0, 0, w, std::max(0.0, scrollBottom)));
    double y = 0;
    if (auto info = info_.lock()) {
        const double h = info->layoutForWidth(w);
        info->setFrame(CGRectMake(0, 0, w, h));
        y = h;
    }
    if (auto form = form_.lock()) {
        const double h = form->layoutForWidth(w);
        form->setFrame(CGRectMake(0, y, w, h));
        y += h + (hasInset_ ? 54 : 20);
    }
    content->setFrame(CGRectMake(0, 0, w, y));
    scroll->setContentSize(CGSizeMake(w, y));
}

void ATGrabOrderDetailController::tapEvaluateView(long tag) {
    if (auto form = form_.lock())
        form->tapEvaluateView(tag);
}

void ATGrabOrderDetailController::configCommitBtnStatus() {
    auto form = form_.lock();
    if (auto commit = commit_.lock())
        commit->setEnabled(form && form->canCommit());
    view()->setNeedsLayout();
}

void ATGrabOrderDetailController::commitBtnClick() {
    auto form = form_.lock();
    if (!form)
        return;
    std::weak_ptr<ATGrabOrderDetailController> weak = strongSelf(this);
    ATWorkTaskHelper::submitRating(*this, *form, detailItem, ATWorkTaskHelper::RatingSide::worker, [weak] {
        if (auto self = weak.lock())
            self->createUI();
    });
}
