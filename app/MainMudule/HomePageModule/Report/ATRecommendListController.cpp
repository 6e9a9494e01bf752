// One list of "我的推荐".
#include "MainMudule/HomePageModule/Report/ATRecommendListController.h"

#include "Classes/Network/ATUdpNetwork.h"
#include "MainMudule/HomePageModule/ATBrandListControllerBase.h"
#include "MainMudule/HomePageModule/Model/ATOwnerListItem.h"
#include "MainMudule/HomePageModule/Report/ATOwnerCreateController.h"
#include "MainMudule/HomePageModule/Report/ATRecommendDetailController.h"
#include "MainMudule/HomePageModule/Report/ATRecommendListCell.h"
#include "MainMudule/HomePageModule/Report/ATRecommendQuestionController.h"
#include "MainMudule/HomePageModule/Report/ATRecommendServiceChat.h"
#include "MainMudule/HomePageModule/Report/ATReportNotifications.h"
#include "Shared/AlertSheetController+ATCommon.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Json.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"

#include <limits>

// Shows one list of reports in a table and carries out what its rows ask for. viewDidLoad builds
// the table first, then the pull-down header and the paged list that is bound to that table.
// Loaded pages come back through the list's callbacks, which pass on the totals, end the refresh
// and reload the table. The table methods read their rows through dataList(), and row actions lead
// to another screen or to a confirm request. The closures hold the controller weakly, so an answer
// that comes after its end does nothing to it.
ATRecommendListController::~ATRecommendListController() {
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

// Reads three counts out of a reply and falls back to 0 one by one: {"statistics": {"total_1": 5,
// "total_2": -1}} gives 5, 0, 0.
std::array<int, 3> ATRecommendListController::statisticsOf(const nlohmann::json& data) {
    std::array<int, 3> totals{0, 0, 0};
    // value() throws on JSON that is not an object, so the type is tested first. A missing key
    // gives null, which the next test turns into three zeros.
    const nlohmann::json statistics = data.is_object() ? data.value("statistics", nlohmann::json()) : nullptr;
    if (!statistics.is_object())
        return totals;
    const char* const keys[] = {"total_1", "total_2", "total_3"};
    for (int i = 0; i < 3; ++i) {
        auto it = statistics.find(keys[i]);
        const std::int64_t n = it == statistics.end() ? 0 : Json::toInt64(*it).value_or(0);
        // The range is tested before narrowing to int: 3000000000 reads 0 instead of wrapping to a
        // negative count.
        totals[std::size_t(i)] = n < 0 || n > std::numeric_limits<int>::max() ? 0 : int(n);
    }
    return totals;
}

void ATRecommendListController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor_commonBackgroundColor());
    std::weak_ptr<ATRecommendListController> weak = strongSelf(this);
    table_ = UITableView::create(CGRectZero);
    table_->setBackgroundColor(UIColor_commonBackgroundColor());
    table_->separatorStyle = UITableViewCellSeparatorStyle::none;
    table_->estimatedRowHeight = 60;
    table_->setContentInset(UIEdgeInsetsMake(0, 0, 20, 0));
    table_->setTableFooterView(UIView::create());
    // listType is read while the view loads, here for the cells and below for the request. Set it
    // before the view is first used, as a later change reaches neither.
    const std::uint64_t type = listType;
    table_->registerCell("ATRecommendListCell",
                         [type](const std::string& id) { return ATRecommendListCell::create(id, type); });
    table_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    table_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    view()->addSubview(table_);
    // The block uses list_, which is created further down. That works because a pull can come only
    // after viewDidLoad has finished.
    header_ = RefreshHeader::headerWithRefreshingBlock([weak] {
        if (auto self = weak.lock())
            self->list_->loadFirstPage();
    });
    header_->attachTo(table_);

    list_ = std::make_shared<ATPagedList<ATRecommendListItem>>("qly.report.myReportList", at_catalogueSender());
    list_->setParameter("type", std::to_string(listType));
    list_->emptyPlaceholder = {3, "暂无数据", true};
    list_->bind(table_, view());
    // The totals are worked out only if someone listens, so the callback may stay unset.
    list_->didLoadFirstPage = [weak](const nlohmann::json& data) {
        auto self = weak.lock();
        if (!self || !self->updateRecommandStatiscBlock)
            return;
        const auto totals = statisticsOf(data);
        self->updateRecommandStatiscBlock(totals[0], totals[1], totals[2]);
    };
    // The header's block merely starts a load; its spinner is stopped here, together with the
    // reload that shows the new rows.
    list_->didChange = [weak] {
        if (auto self = weak.lock()) {
            self->header_->endRefreshing();
            self->table_->reloadData();
        }
    };
    // Started after the callbacks are in place, so the first answer finds them.
    list_->loadFirstPage();
    // Observers are registered under this object's address, the same key the destructor removes
    // them by.
    for (const char* name : {ATPageRefreshOfRecommandCreateNoti, ATPageRefreshOfRecommandConfirmNoti,
                             ATPageRefreshOfRecommandQuestionNoti})
        NSNotificationCenter::defaultCenter().addObserver(std::weak_ptr<const void>(strongSelf(this)), name,
                                                          [weak](const NSNotification&) {
                                                              if (auto self = weak.lock())
                                                                  self->refreshData();
                                                          });
}

// The table is created with a zero frame and gets its size here, again on each layout pass.
void ATRecommendListController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    table_->setFrame(view()->bounds());
}

// Before the view has loaded there is no list, and the call does nothing; viewDidLoad requests the
// first page itself.
void ATRecommendListController::refreshData() {
    if (list_)
        list_->loadFirstPage();
}

// The static empty vector gives callers something valid to refer to before list_ exists.
const std::vector<std::shared_ptr<ATRecommendListItem>>& ATRecommendListController::dataList() const {
    static const std::vector<std::shared_ptr<ATRecommendListItem>> none;
    return list_ ? list_->dataList() : none;
}

// Asking for view() first makes UIKit load it, so table_ exists even if the pager calls this
// before the screen was shown.
std::shared_ptr<UIScrollView> ATRecommendListController::listScrollView() {
    view();
    return table_;
}

void ATRecommendListController::listViewDidScrollCallback(std::function<void(UIScrollView&)> callback) {
    scrollCallback_ = std::move(callback);
}

// Outside a navigation controller the screen is dropped.
void ATRecommendListController::push(const std::shared_ptr<UIViewController>& screen) {
    if (auto* nav = navigationController())
        nav->pushViewController(screen, true);
}

std::shared_ptr<UITableViewCell> ATRecommendListController::cellForRowAtIndexPath(UITableView& table,
                                                                                  NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ATRecommendListCell>(
        table.dequeueReusableCellWithIdentifier("ATRecommendListCell", path));
    const auto& rows = dataList();
    // A row past the end of the data gets its cell back unconfigured, without new callbacks.
    if (!cell || path.row < 0 || path.row >= long(rows.size()))
        return cell;
    cell->configList(rows[std::size_t(path.row)]);
    std::weak_ptr<ATRecommendListController> weak = strongSelf(this);
    // The callbacks take the record from the cell as an argument and don't capture it, so a reused
    // cell acts on its present record.
    cell->clickRecommandBlock = [weak](const std::shared_ptr<ATRecommendListItem>& report) {
        if (auto self = weak.lock(); self && report) {
            auto form = std::make_shared<ATOwnerCreateController>();
            form->setOwnerItem(ATOwnerListItem::fromReport(*report));
            self->push(form);
        }
    };
    cell->clickQuestionBlock = [weak](const std::shared_ptr<ATRecommendListItem>& report) {
        if (auto self = weak.lock(); self && report) {
            auto form = std::make_shared<ATRecommendQuestionController>();
            form->setListItem(report);
            self->push(form);
        }
    };
    cell->clickConfirmBlock = [weak](const std::shared_ptr<ATRecommendListItem>& report) {
        if (auto self = weak.lock(); self && report)
            self->confirmRecommandItem(report);
    };
    cell->clickChatBlock = [weak](const std::shared_ptr<ATRecommendListItem>&) {
        if (auto self = weak.lock())
            ATRecommendOpenServiceChat(self->navigationController());
    };
    return cell;
}

// Uses the record and the table's present width, so a change of either needs a new height query.
std::optional<double> ATRecommendListController::heightForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    const auto& rows = dataList();
    if (path.row < 0 || path.row >= long(rows.size()))
        return std::nullopt;
    return ATRecommendListCell::heightFor(*rows[std::size_t(path.row)], table.bounds().size.width);
}

void ATRecommendListController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    const auto& rows = dataList();
    if (path.row < 0 || path.row >= long(rows.size()))
        return;
    auto detail = std::make_shared<ATRecommendDetailController>();
    detail->setRecommendListItem(rows[std::size_t(path.row)]);
    push(detail);
}

// Asks first, then sends the request, and changes the record only once the server agrees.
void ATRecommendListController::confirmRecommandItem(const std::shared_ptr<ATRecommendListItem>& report) {
    auto alert = AlertSheetController_factoryCommonAlertCtl("确认后成交金额和结算奖金将不能被修改，您确认？");
    std::weak_ptr<ATRecommendListController> weak = strongSelf(this);
    for (const char* title : {"取消", "确认"}) {
        auto action = AlertSheetAction_commonAction(title);
        // Compared as std::string, because == on two char pointers would compare addresses. The
        // cancel button gets no handler.
        if (std::string(title) == "确认")
            action->handler = [weak, report](AlertSheetAction&) {
                auto self = weak.lock();
                if (!self)
                    return;
                at_showActivity(self->view());
                ATUdpNetwork::shared()->reqWithInterface(
                    "qly.report.confirmReportNoObjection", {{"report_id", report->reportId}},
                    [weak, report](unsigned status, std::int32_t, const std::optional<std::string>& message,
                                   const std::optional<nlohmann::json>&) {
                        // Done before the controller is looked up, so the shared record moves to
                        // code 4 even if this screen has gone meanwhile.
                        if (status == 0)
                            report->processStatus = 4;
                        auto self = weak.lock();
                        if (!self)
                            return;
                        if (status != 0) {
                            // On failure the record keeps its code, and the row still offers the
                            // confirmation.
                            at_showError(self->view(), message, 1.2);
                            return;
                        }
                        at_showSuccess(self->view(), "操作成功", 1.2);
                        // The reload runs configList and heightFor again: at code 4 both
                        // conditional buttons go, while the amounts line stays.
                        self->table_->reloadData();
                    });
            };
        alert->addAction(action);
    }
    presentViewController(alert, true);
}

// The paged list and the header both follow the scroll position; the pager's callback comes last,
// if one was set.
void ATRecommendListController::scrollViewDidScroll(UIScrollView& scroll) {
    list_->scrollViewDidScroll(scroll);
    header_->scrollViewDidScroll(scroll);
    if (scrollCallback_)
        scrollCallback_(scroll);
}

void ATRecommendListController::scrollViewDidEndDragging(UIScrollView& scroll, bool) {
    header_->scrollViewDidEndDragging(scroll);
}
