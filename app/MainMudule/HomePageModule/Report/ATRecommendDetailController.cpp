// The report detail screen.
#include "MainMudule/HomePageModule/Report/ATRecommendDetailController.h"

#include "Classes/Network/ATUdpNetwork.h"
#include "MainMudule/HomePageModule/ATSellerStoreListSeam.h"
#include "MainMudule/HomePageModule/Model/ATOwnerListItem.h"
#include "MainMudule/HomePageModule/Report/ATOwnerCreateController.h"
#include "MainMudule/HomePageModule/Report/ATRecommendDetailCell.h"
#include "MainMudule/HomePageModule/Report/ATRecommendListCell.h"
#include "MainMudule/HomePageModule/Report/ATRecommendQuestionController.h"
#include "MainMudule/HomePageModule/Report/ATRecommendServiceChat.h"
#include "MainMudule/HomePageModule/Report/ATReportNotifications.h"
#include "Shared/ATGradientButton.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/AlertSheetController+ATCommon.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIScreen.h"

#include <cmath>

ATRecommendDetailController::~ATRecommendDetailController() {
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

std::vector<std::string> ATRecommendDetailController::bottomTitles(std::uint64_t process) {
    if (process == 3)
        return {"联系客服", "确认无误", "有异议", "推荐至其他"};
    if (process == 2 || process >= 7)
        return {"联系客服", "有异议", "推荐至其他"};
    return {"联系客服", "推荐至其他"};
}

void ATRecommendDetailController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    setTitle("推荐详情");
    reqForDetail();
    std::weak_ptr<ATRecommendDetailController> weak = strongSelf(this);
    NSNotificationCenter::defaultCenter().addObserver(std::weak_ptr<const void>(strongSelf(this)),
                                                      ATPageRefreshOfRecommandQuestionNoti,
                                                      [weak](const NSNotification&) {
                                                          if (auto self = weak.lock())
                                                              self->reqForDetail();
                                                      });
}

void ATRecommendDetailController::reqForDetail() {
    std::weak_ptr<ATRecommendDetailController> weak = strongSelf(this);
    const std::string reportId = recommendListItem ? recommendListItem->reportId : std::string();
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.report.myReportDetail", {{"report_id", reportId}},
        [weak](unsigned status, std::int32_t, const std::optional<std::string>& message,
               const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self)
                return;
            at_hideHUD(self->view());
            if (status != 0) {
                yf_showReloadPlaceholder(*self, message, &ATRecommendDetailController::reqForDetail);
                return;
            }
            const nlohmann::json body = data && data->is_object() ? *data : nlohmann::json::object();
            auto info = ATRecommendListItem::keyTable().fromJson(body.value("info", nlohmann::json::object()));
            self->topItem_ = std::make_shared<ATRecommendListItem>(info.value_or(ATRecommendListItem{}));
            self->dataList_.clear();
            for (auto& record : ATRecommendDetailItem::keyTable().arrayFromJson(body.value("list", nlohmann::json())))
                self->dataList_.push_back(std::make_shared<ATRecommendDetailItem>(std::move(record)));
            ++self->loads_;
            self->createUI();
            self->createBottomUI();
            if (auto table = self->table_.lock())
                table->reloadData();
        });
}

void ATRecommendDetailController::createUI() {
    yf_removePlaceholderView(view());
    for (const auto& sub : std::vector<std::shared_ptr<UIView>>(view()->subviews()))
        sub->removeFromSuperview();
    const CGSize size = view()->bounds().size;
    const double bar = ATHasHomeIndicatorInset() ? 98 : 64;
    auto table = UITableView::create(CGRectMake(0, 0, size.width, std::max(0.0, size.height - bar)));
    table->setBackgroundColor(UIColor::whiteColor());
    table->separatorStyle = UITableViewCellSeparatorStyle::none;
    table->allowsSelection = false;
    table->estimatedRowHeight = 60;
    table->setTableFooterView(UIView::create());
    table->registerCell("ATRecommendDetailCell",
                        [](const std::string& id) { return ATRecommendDetailCell::create(id); });
    table->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    table->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    view()->addSubview(table);
    table_ = table;

    auto header = ATRecommendDetailHeader::create();
    header->configList(*topItem_);
    header->setFrame(CGRectMake(0, 0, size.width, header->heightForWidth(size.width)));
    std::weak_ptr<ATRecommendDetailController> weak = strongSelf(this);
    header->clickAllBrandListBlock = [weak] {
        auto self = weak.lock();
        if (!self || !self->topItem_)
            return;
        if (auto* nav = self->navigationController())
            nav->pushViewController(ATSellerStoreListPage(self->topItem_->brandId, self->topItem_->sellerId, true),
                                    true);
    };
    header->layoutIfNeeded();
    table->setTableHeaderView(header);
    header_ = header;
    table->layoutIfNeeded();
}

void ATRecommendDetailController::createBottomUI() {
    const CGSize size = view()->bounds().size;
    const double barHeight = ATHasHomeIndicatorInset() ? 98 : 64;
    auto bar = UIView::create();
    bar->setBackgroundColor(UIColor::whiteColor());
    bar->setFrame(CGRectMake(0, size.height - barHeight, size.width, barHeight));
    view()->addSubview(bar);
    const auto titles = bottomTitles(topItem_->processStatus);
    const std::size_t n = titles.size();
    const bool four = n == 4;
    const double gap = n == 2 ? 14 : n == 3 ? 7 : 6;
    const double width = std::ceil((size.width - (four ? 50 : 46)) / double(n));
    const double height = four ? 30 : 40, radius = four ? 15 : 20, font = four ? 13 : 16;
    buttons_.clear();
    double right = size.width - 16;
    std::weak_ptr<ATRecommendDetailController> weak = strongSelf(this);
    for (std::size_t k = n; k-- > 0;) {
        const std::string& title = titles[k];
        std::shared_ptr<UIButton> button;
        if (title == "推荐至其他") {
            auto primary = ATGradientButton::create();
            primary->setTitle(title, UIControlStateNormal);
            primary->titleLabel()->setFont(UIFont::boldSystemFontOfSize(font));
            primary->setMCornerRadius(radius);
            button = primary;
        } else {
            button = ATRecommendOutlineButton(title, UIFont::systemFontOfSize(font), radius);
        }
        button->setFrame(CGRectMake(right - width, 12, width, height));
        right -= width + gap;
        void (ATRecommendDetailController::*action)() =
            title == "推荐至其他" ? &ATRecommendDetailController::clickRecommandBtn
            : title == "有异议"   ? &ATRecommendDetailController::clickQuestionBtn
            : title == "确认无误" ? &ATRecommendDetailController::clickConfirmBtn
                                  : &ATRecommendDetailController::clickChatBtn;
        button->addAction(
            [weak, action](UIControl&) {
                if (auto self = weak.lock())
                    ((*self).*action)();
            },
            UIControlEventTouchUpInside);
        bar->addSubview(button);
        buttons_.insert(buttons_.begin(), button);
    }
}

std::shared_ptr<UITableViewCell> ATRecommendDetailController::cellForRowAtIndexPath(UITableView& table,
                                                                                    NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ATRecommendDetailCell>(
        table.dequeueReusableCellWithIdentifier("ATRecommendDetailCell", path));
    if (cell && path.row >= 0 && path.row < long(dataList_.size()))
        cell->configCell(*dataList_[std::size_t(path.row)]);
    return cell;
}

std::optional<double> ATRecommendDetailController::heightForRowAtIndexPath(UITableView&, NSIndexPath path) {
    if (path.row < 0 || path.row >= long(dataList_.size()))
        return std::nullopt;
    return ATRecommendDetailCell::heightFor(*dataList_[std::size_t(path.row)],
                                            UIScreen::mainScreen().bounds().size.width);
}

void ATRecommendDetailController::clickRecommandBtn() {
    if (!topItem_)
        return;
    auto form = std::make_shared<ATOwnerCreateController>();
    form->setOwnerItem(ATOwnerListItem::fromReport(*topItem_));
    if (auto* nav = navigationController())
        nav->pushViewController(form, true);
}

void ATRecommendDetailController::clickQuestionBtn() {
    if (!topItem_)
        return;
    auto form = std::make_shared<ATRecommendQuestionController>();
    form->setListItem(topItem_);
    if (auto* nav = navigationController())
        nav->pushViewController(form, true);
}

void ATRecommendDetailController::clickConfirmBtn() {
    auto alert = AlertSheetController_factoryCommonAlertCtl("确认后成交金额和结算奖金将不能被修改，您确认？");
    std::weak_ptr<ATRecommendDetailController> weak = strongSelf(this);
    for (const char* title : {"取消", "确认"}) {
        auto action = AlertSheetAction_commonAction(title);
        if (std::string(title) == "确认")
            action->handler = [weak](AlertSheetAction&) {
                auto self = weak.lock();
                if (!self)
                    return;
                at_showActivity(self->view());
                ATUdpNetwork::shared()->reqWithInterface(
                    "qly.report.confirmReportNoObjection",
                    {{"report_id", self->recommendListItem ? self->recommendListItem->reportId : std::string()}},
                    [weak](unsigned status, std::int32_t, const std::optional<std::string>& message,
                           const std::optional<nlohmann::json>&) {
                        if (status == 0)
                            NSNotificationCenter::defaultCenter().postNotificationName(
                                ATPageRefreshOfRecommandConfirmNoti);
                        auto self = weak.lock();
                        if (!self)
                            return;
                        if (status != 0) {
                            at_showError(self->view(), message, 1.2);
                            return;
                        }
                        at_showActivityMessage(self->view(), std::string("更新信息中"));
                        self->reqForDetail();
                    });
            };
        alert->addAction(action);
    }
    presentViewController(alert, true);
}

void ATRecommendDetailController::clickChatBtn() {
    ATRecommendOpenServiceChat(navigationController());
}

void ATRecommendDetailController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}
