// The employer's task detail: layouts by state, the grab notice, cancel, call, complaint and rating.
#include "WorkTasks/Employer/ATRecruitWorkerDetailController.h"

#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "Shared/ATDateHelper.h"
#include "Shared/ATGradientButton.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "WorkTasks/Employer/ATRecruitWorkComplaintController.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIScreen.h"

#include <cmath>

namespace {
using H = ATWorkTaskHelper;
}

// Draws one posted task for its employer and redraws it whenever the record changes. detailItem
// drives it all: layoutFor turns its status into a layout, createUI builds the views for that
// layout, and viewDidLayoutSubviews places whichever of them exist. A load, a cancel and a
// submitted rating each end in createUI, so nothing patches views in place. The view hierarchy
// owns the views and the members only watch them through weak pointers, which is how the layout
// pass knows what was built. detailItem must be non-null before createUI runs.
ATRecruitWorkerDetailController::Layout ATRecruitWorkerDetailController::layoutFor(const ATOrderDetailItem& item) {
    switch (item.status) {
        case 0:
            return Layout::waiting;
        case -1:
            return Layout::cancelled;
        case -2:
            return Layout::timedOut;
        case 2:
            // Status 2 depends on the employer's own flag: with isBossEvaluate false the form is
            // open for input, with true it shows the rating already given. Status 3 skips this
            // check.
            return item.isBossEvaluate ? Layout::rated : Layout::rating;
        case 3:
            return Layout::rated;
        default:
            // Takes status 1 and also any value not listed, so a status of 4 or -3 would show the
            // worker card with the bar.
            return Layout::taken;
    }
}

void ATRecruitWorkerDetailController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    hasInset_ = ATHasHomeIndicatorInset();
    // The title and both branches below dereference the record, so a screen opened without one
    // gets a default record.
    if (!detailItem)
        detailItem = std::make_shared<ATOrderDetailItem>();
    setTitle(detailItem->status == 0 ? "等待接单" : "发单详情");
    if (isFirstBuild) {
        createUI();
        // The block captures the screen weakly, so the registration does not keep a closed screen
        // alive.
        std::weak_ptr<ATRecruitWorkerDetailController> weak = strongSelf(this);
        NSNotificationCenter::defaultCenter().addObserver(weak, ATMessageCenterOfOrderGrabbed,
                                                          [weak](const NSNotification& note) {
                                                              if (auto self = weak.lock())
                                                                  self->receivedGrabOrderNoti(note);
                                                          });
    } else {
        // Nothing is built on this path until the load completes, so early layout passes find
        // scroll_ empty and return.
        reqForOrderInfo();
    }
}

void ATRecruitWorkerDetailController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    ATWorkTaskHelper::showNavigationBar(*this, UIColor::whiteColor(), animated);
}

// The notice must carry the task id as a string; one with no such object, or with another task's
// id, is ignored.
void ATRecruitWorkerDetailController::receivedGrabOrderNoti(const NSNotification& note) {
    auto id = note.object.as<std::string>();
    if (id && detailItem && *id == detailItem->taskId)
        reqForOrderInfo();
}

void ATRecruitWorkerDetailController::reqForOrderInfo() {
    std::weak_ptr<ATRecruitWorkerDetailController> weak = strongSelf(this);
    ATWorkTaskHelper::loadTaskDetail(*this, detailItem->taskId, ATWorkTaskHelper::RatingSide::employer,
                                     [weak](std::shared_ptr<ATOrderDetailItem> item) {
                                         if (auto self = weak.lock()) {
                                             // The screen now points at the loaded record. From
                                             // here on a cancel or a rating works on this one, and
                                             // statusChangedBlock receives it, not the record the
                                             // opener passed in.
                                             self->detailItem = std::move(item);
                                             self->createUI();
                                         }
                                     });
}

// Rebuilds the screen from detailItem and may run any number of times. The old views go first,
// then the layout is chosen and built, then the card's call button is connected. No frames are set
// here, since the builders leave all positions to the layout pass.
void ATRecruitWorkerDetailController::createUI() {
    setTitle(detailItem->status == 0 ? "等待接单" : "发单详情");
    // The bar is shared by the whole navigation stack, so its label is touched only while this
    // screen is on top. A completion that arrives under a pushed screen would otherwise put this
    // title over that one.
    if (auto* nav = navigationController(); nav && nav->topViewController().get() == this) {
        // The bar shows the title of the state just loaded.
        nav->navigationBar()->titleLabel()->setText(title());
        nav->navigationBar()->setNeedsLayout();
    }
    UIView& root = *view();
    // The loop walks its own copy of the list because each removal changes the original. When the
    // copy goes, the weak members of the previous layout expire unless something else still holds
    // those views.
    for (auto subs = root.subviews(); const auto& sub : subs)
        sub->removeFromSuperview();
    yf_removePlaceholderView(view());
    layout_ = layoutFor(*detailItem);
    // The layout pass consults rating_ in every state, so a form from the previous build must be
    // dropped even when the new layout has none.
    rating_.clear();
    auto scroll = UIScrollView::create();
    scroll->setBackgroundColor(UIColor::clearColor());
    scroll->showsVerticalScrollIndicator = false;
    scroll->keyboardDismissMode = UIScrollViewKeyboardDismissMode::onDrag;
    root.addSubview(scroll);
    auto content = std::make_shared<UIView>();
    scroll->addSubview(content);
    scroll_ = scroll;
    content_ = content;
    switch (layout_) {
        case Layout::waiting:
            buildWaiting(*content);
            break;
        case Layout::cancelled:
            buildClosed(*content, "已取消订单");
            break;
        case Layout::timedOut:
            buildClosed(*content, "订单已超时");
            break;
        case Layout::taken:
            buildWorkerCard(*content);
            // The bar goes into the root view and not into the scrolled content, so it stays at
            // the bottom while the card scrolls.
            buildBar(root);
            break;
        case Layout::rating:
        case Layout::rated:
            buildWorkerCard(*content);
            buildForm(root, *content, layout_ == Layout::rated);
            break;
        case Layout::none:
            break;
    }
    // Only the layouts with a worker card have one here. The block holds the screen weakly because
    // the screen's view owns the card, and a strong capture would close a cycle.
    if (auto card = infoView_.lock()) {
        std::weak_ptr<ATRecruitWorkerDetailController> weak = strongSelf(this);
        card->callBtnClickBlock = [weak] {
            if (auto self = weak.lock())
                self->callBtnClick();
        };
    }
    // Asks for the layout pass that gives the new views their frames.
    root.setNeedsLayout();
}

void ATRecruitWorkerDetailController::buildWaiting(UIView& content) {
    auto card = std::make_shared<ATRecruitWorkerDetailWorkInfoView>();
    card->configInfoView(*detailItem);
    content.addSubview(card);
    workInfo_ = card;
    auto headline = H::label(UIFont::systemFontOfSize(24), UIColor_textBlackColor());
    headline->setText("等待工人接单");
    headline->setTextAlignment(NSTextAlignment::center);
    content.addSubview(headline);
    headline_ = headline;
    auto animation = std::make_shared<UIImageView>();
    std::vector<UIImagePtr> frames;
    // The image names run from icon_work_wait_animated01 to icon_work_wait_animated06, so frames
    // is never empty when front() is read below.
    for (int i = 1; i <= 6; ++i)
        frames.push_back(UIImage::imageNamed("icon_work_wait_animated0" + std::to_string(i)));
    animation->setImage(frames.front());
    animation->setAnimationImages(frames);
    animation->setAnimationDuration(1);
    // A repeat count of 0 means the animation loops until it is stopped.
    animation->setAnimationRepeatCount(0);
    animation->startAnimating();
    content.addSubview(animation);
    waiting_ = animation;
    // The null entry marks the place of the number. With pushNum 12 the three labels read "已通知",
    // "12" and "位工人", the middle one larger and in red.
    const char* texts[] = {"已通知", nullptr, "位工人"};
    for (int i = 0; i < 3; ++i) {
        auto l =
            H::label(UIFont::systemFontOfSize(i == 1 ? 30 : 15), i == 1 ? H::hex("#EC5132") : UIColor_textBlackColor());
        l->setText(texts[i] ? texts[i] : std::to_string(detailItem->pushNum));
        l->setTextAlignment(NSTextAlignment::center);
        content.addSubview(l);
        pushLabels_[i] = l;
    }
    auto cancel = UIButton::buttonWithType(UIButtonType::system);
    cancel->setTitle(std::string("取消订单"), UIControlStateNormal);
    cancel->setTitleColor(UIColor_textDarkGrayColor(), UIControlStateNormal);
    cancel->layer().setBorderWidth(0.5);
    cancel->layer().setBorderColor(UIColor_tableViewSeparatorColor());
    // Half of the 40-point height given in the layout pass, which makes the ends fully round.
    cancel->layer().setCornerRadius(20);
    cancel->setClipsToBounds(true);
    std::weak_ptr<ATRecruitWorkerDetailController> weak = strongSelf(this);
    cancel->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->cancelBtnClick();
        },
        UIControlEventTouchUpInside);
    content.addSubview(cancel);
    cancelOrder_ = cancel;
}

// Serves both closed states, which differ only in the text. stateLabel_ is set here alone, so the
// layout pass uses it to recognise a closed task.
void ATRecruitWorkerDetailController::buildClosed(UIView& content, const char* text) {
    auto card = std::make_shared<ATRecruitWorkerDetailWorkInfoView>();
    card->configInfoView(*detailItem);
    content.addSubview(card);
    workInfo_ = card;
    auto state = H::label(UIFont::systemFontOfSize(24), UIColor_textDarkGrayColor());
    state->setText(text);
    state->setTextAlignment(NSTextAlignment::center);
    content.addSubview(state);
    stateLabel_ = state;
}

void ATRecruitWorkerDetailController::buildWorkerCard(UIView& content) {
    auto card = std::make_shared<ATRecruitWorkerDetailInfoView>();
    // With no worker in the record a default one stands in. Either way w is bound to a temporary
    // copy, which the const reference keeps alive to the end of the method.
    const auto& w = detailItem->workerInfo ? *detailItem->workerInfo : ATWorkUserInfoItem{};
    ATTaskPersonCardView::Content c;
    c.avatarUrl = w.avatarUrl;
    c.name = w.nickName;
    c.figures = "经验:" + std::to_string(w.workAgeYears()) + "年 | 满意度:" + w.acceptSatisfactionRate;
    c.tags = w.acceptEvaluationTag;
    c.trade = detailItem->professionName;
    c.date = ATDateHelper::commonDisplayTime(detailItem->workTime, false);
    c.community = detailItem->smallAddress;
    c.address = detailItem->address;
    // Tied to status 1 and not to the layout, so a record that reached the taken layout through an
    // unlisted status gets the card without the call button.
    c.showsCall = detailItem->status == 1;
    // At status 2 the badge follows the worker's flag while the form follows the employer's. With
    // isWorkerEvaluate true and isBossEvaluate false, the badge appears above a form still open
    // for input.
    c.showsBadge = detailItem->status == 3 || (detailItem->status == 2 && detailItem->isWorkerEvaluate);
    card->fill(c);
    content.addSubview(card);
    infoView_ = card;
}

void ATRecruitWorkerDetailController::buildBar(UIView& root) {
    auto bar = std::make_shared<UIView>();
    bar->setBackgroundColor(UIColor::whiteColor());
    root.addSubview(bar);
    barView_ = bar;
    static constexpr const char* kTitles[] = {"投诉", "客服", "取消"};
    static constexpr const char* kImages[] = {"icon_grab_order_detail_complaint", "icon_grab_order_detail_customer",
                                              "icon_grab_order_detail_cancel"};
    std::weak_ptr<ATRecruitWorkerDetailController> weak = strongSelf(this);
    for (int i = 0; i < 3; ++i) {
        auto b = UIButton::buttonWithType(UIButtonType::system);
        b->setTitle(std::string(kTitles[i]), UIControlStateNormal);
        b->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
        b->titleLabel()->setFont(UIFont::systemFontOfSize(15));
        b->setImage(UIImage::imageNamed(kImages[i]), UIControlStateNormal);
        setImagePositionWithType(*b, 0, 5);
        if (i != 1)
            b->addAction(
                [weak, i](UIControl&) {
                    if (auto self = weak.lock())
                        i == 0 ? self->complaintBtnClick() : self->cancelBtnClick();
                },
                UIControlEventTouchUpInside);
        bar->addSubview(b);
        bar_[i] = b;
    }
    for (int i = 0; i < 2; ++i) {
        auto line = std::make_shared<UIView>();
        line->setBackgroundColor(UIColor_tableViewSeparatorColor());
        // Tags 100 and 101 are how the layout pass tells the separators from the buttons, so a
        // button in this bar must keep a tag below 100.
        line->setTag(100 + i);
        bar->addSubview(line);
    }
}

// The rating section adds its views to both root and content and is laid out in two matching
// steps, layoutCommit and layoutForm. The callback is weak because the section is a member of this
// screen.
void ATRecruitWorkerDetailController::buildForm(UIView& root, UIView& content, bool rated) {
    std::weak_ptr<ATRecruitWorkerDetailController> weak = strongSelf(this);
    rating_.build(root, content, *detailItem, ATWorkTaskHelper::RatingSide::employer, rated, [weak] {
        if (auto self = weak.lock())
            self->commitBtnClick();
    });
}

// Works from the bottom edge up and then from the top down. The bar and the commit area first
// reduce scrollBottom, the scroll view takes what remains, and y then runs down the content, each
// block starting where the last one ended. Blocks whose weak pointer has expired take no space.
void ATRecruitWorkerDetailController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    auto scroll = scroll_.lock();
    auto content = content_.lock();
    if (!scroll || !content)
        return;
    const CGSize size = view()->bounds().size;
    const double w = size.width;
    double scrollBottom = size.height;
    if (auto bar = barView_.lock()) {
        // With a home indicator the bar grows by 34 points below the buttons, which stay 50 high
        // at its top.
        const double h = hasInset_ ? 84 : 50;
        bar->setFrame(CGRectMake(0, size.height - h, w, h));
        // Rounding up avoids a gap at the right edge: a width of 320 gives columns of 107, which
        // reach 321.
        const double bw = std::ceil(w / 3);
        for (int i = 0; i < 3; ++i)
            if (auto b = bar_[i].lock())
                b->setFrame(CGRectMake(i * bw, 0, bw, 50));
        for (const auto& sub : bar->subviews())
            if (sub->tag() >= 100)
                sub->setFrame(CGRectMake(bw * (sub->tag() - 99) - 0.25, 16, 0.5, 18));
        scrollBottom = size.height - h;
    }
    scrollBottom = rating_.layoutCommit(size, hasInset_, scrollBottom);
    // The clamp keeps the height from going negative when the bar and commit area need more than
    // the view has.
    scroll->setFrame(CGRectMake(0, 0, w, std::max(0.0, scrollBottom)));
    double y = 0;
    if (auto card = workInfo_.lock()) {
        const double h = card->layoutForWidth(w);
        card->setFrame(CGRectMake(0, 0, w, h));
        y = h;
    }
    if (auto card = infoView_.lock()) {
        const double h = card->layoutForWidth(w);
        card->setFrame(CGRectMake(0, 0, w, h));
        y = h;
    }
    if (auto headline = headline_.lock()) {
        headline->setFrame(CGRectMake(0, y + 35, w, 27));
        // Below the 189-point task card the headline starts at 224 and the animation at 288. The
        // cancel button then starts at 564 and the content ends at 644, which includes a 40-point
        // margin.
        const double top = y + 35 + 27 + 37;
        if (auto a = waiting_.lock())
            a->setFrame(CGRectMake((w - 240) / 2, top, 240, 240));
        // The three labels lie over the animation, centred on its middle at 120: they start 86,
        // 102 and 136 points below its top, and the last ends at 154, as far from the bottom as
        // the first is from the top.
        const double tops[] = {top + 86, top + 120 - 18, top + 240 - 86 - 18};
        const double heights[] = {18, 36, 18};
        for (int i = 0; i < 3; ++i)
            if (auto l = pushLabels_[i].lock())
                l->setFrame(CGRectMake((w - 160) / 2, tops[i], 160, heights[i]));
        y = top + 240 + 36;
        if (auto c = cancelOrder_.lock())
            c->setFrame(CGRectMake((w - 132) / 2, y, 132, 40));
        y += 40 + 40;
    }
    if (auto state = stateLabel_.lock()) {
        state->setFrame(CGRectMake(0, y + 35, w, 27));
        y += 35 + 27 + 40;
    }
    // The form continues from y and returns the new end, which becomes the height of the content
    // and the scroll range.
    y = rating_.layoutForm(y, w, hasInset_);
    content->setFrame(CGRectMake(0, 0, w, y));
    scroll->setContentSize(CGSizeMake(w, y));
}

void ATRecruitWorkerDetailController::cancelBtnClick() {
    at_showActivity(view());
    auto self = strongSelf(this); // a cancel that succeeds after the screen has gone still reports
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.work.cancelWorkTask", {{"task_id", detailItem->taskId}},
        [self](unsigned status, std::int32_t, const std::optional<std::string>& message,
               const std::optional<nlohmann::json>&) {
            // On failure the record and the layout stay as they were, so the employer can try
            // again.
            if (status != ATUdpNetwork::kStatusSuccess) {
                at_showError(self->view(), message, 1.2);
                return;
            }
            at_hideHUD(self->view());
            // The new state is written locally without a reload. It has to come before the
            // callback and createUI, since both read the record and createUI picks the cancelled
            // layout from it.
            self->detailItem->status = -1;
            NSNotificationCenter::defaultCenter().postNotificationName(ATPageRefreshOfRecruitWorkerStatusChangeNoti);
            if (self->statusChangedBlock)
                self->statusChangedBlock(self->detailItem);
            self->createUI();
        });
}

void ATRecruitWorkerDetailController::complaintBtnClick() {
    auto complaint = std::make_shared<ATRecruitWorkComplaintController>();
    complaint->taskId = detailItem->taskId;
    complaint->isGrabOrder = false;
    if (auto* nav = navigationController())
        nav->pushViewController(complaint, true);
}

void ATRecruitWorkerDetailController::callBtnClick() {
    // Uses the same helper as the call button in the record list, with the uid from the current
    // record.
    H::presentCallAlert(*this, detailItem->workUid, view());
}

void ATRecruitWorkerDetailController::tapEvaluateView(long tag) {
    rating_.tapEvaluateView(tag);
}

void ATRecruitWorkerDetailController::configCommitBtnStatus() {
    rating_.updateCommit(*view());
}

void ATRecruitWorkerDetailController::commitBtnClick() {
    std::weak_ptr<ATRecruitWorkerDetailController> weak = strongSelf(this);
    // The section gets the shared record itself, so whatever it changes there is what createUI
    // reads afterwards.
    rating_.submit(*this, detailItem, [weak] {
        if (auto self = weak.lock())
            self->createUI(); // the rated layout, from the local record
    });
}
