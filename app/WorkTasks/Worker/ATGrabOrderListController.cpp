// The open-order list: rows, grabbing, the switch and the counts.
#include "WorkTasks/Worker/ATGrabOrderListController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Database/ATAccountDBHelper.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATAccountManager.h"
#include "Shared/UIView+ATHUD.h"
#include "WorkTasks/Worker/ATGrabOrderMapController.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIScreen.h"

// Fills in a paged list of open tasks: its header with the notification switch, its rows, and the
// two requests a worker can start from it. A grab marks the task as under way, sends the request
// and, on success, opens the map that a tap on the row opens too. A flip of the switch is sent
// first and stored in the account only once accepted. Request callbacks hold the controller weakly
// and do nothing when it is gone.
void ATGrabOrderListController::buildHeader(UIView& root) {
    header_ = std::make_shared<ATGrabOrderListHeader>(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, 80));
    root.addSubview(header_);
    header_->reloadHeader();
    std::weak_ptr<ATGrabOrderListController> weak = strongSelf(this);
    header_->didSwitchAutoChangedBlock = [weak] {
        if (auto self = weak.lock())
            self->reqForSetWorkStatus();
    };
}

void ATGrabOrderListController::layoutHeader(CGRect frame) {
    // Guards against a layout pass that comes before buildHeader.
    if (header_)
        header_->setFrame(frame);
}

void ATGrabOrderListController::registerCells(UITableView& table) {
    // The identifier must match the one cellFor dequeues, and the factory must make this cell
    // type, or the cast there gives null.
    table.registerCell("ATGrabOrderListCell", [](const std::string& id) {
        return std::make_shared<ATGrabOrderListCell>(UITableViewCellStyle::defaultStyle, id);
    });
}

std::shared_ptr<UITableViewCell> ATGrabOrderListController::cellFor(UITableView& table, NSIndexPath path,
                                                                    const std::shared_ptr<ATGrabOrderItem>& record) {
    auto cell = std::dynamic_pointer_cast<ATGrabOrderListCell>(
        table.dequeueReusableCellWithIdentifier("ATGrabOrderListCell", path));
    // With no record the cell is returned as it is, neither configured nor given a new block.
    if (!cell || !record)
        return cell;
    cell->configList(record);
    std::weak_ptr<ATGrabOrderListController> weak = strongSelf(this);
    // Assigned for each row shown; assignment replaces the former block, so reuse does not pile up
    // handlers. The cell hands over its current record, so the block need not capture one.
    cell->grabOrderClickBlock = [weak](const std::shared_ptr<ATGrabOrderItem>& item) {
        if (auto self = weak.lock())
            self->reqForGrabOrder(item);
    };
    return cell;
}

double ATGrabOrderListController::rowHeight(ATGrabOrderItem& record, double width) {
    return ATGrabOrderListCell::rowHeight(record, width);
}

void ATGrabOrderListController::didSelectRecord(const std::shared_ptr<ATGrabOrderItem>& record) {
    openMap(record);
}

void ATGrabOrderListController::openMap(const std::shared_ptr<ATGrabOrderItem>& item) {
    auto map = std::make_shared<ATGrabOrderMapController>();
    map->setOrderItem(item);
    // Outside a navigation controller the new map screen is simply dropped.
    if (auto* nav = navigationController())
        nav->pushViewController(map, true);
}

// Takes the counts from the page answer itself, so they need no request of their own. The block is
// optional; the tab container sets it to feed its badge.
void ATGrabOrderListController::firstPageLoaded(const nlohmann::json& data) {
    const auto [evaluate, finished] = ATWorkTaskHelper::statisticsOf(data);
    if (updateCategoryCountBlock)
        updateCategoryCountBlock(evaluate, finished);
}

void ATGrabOrderListController::reqForGrabOrder(const std::shared_ptr<ATGrabOrderItem>& item) {
    // insert reports false when the id is already in the set, so each task has at most one grab
    // under way while different tasks can be grabbed side by side.
    if (!item || !grabbing_.insert(item->taskId).second)
        return; // a second tap while the first grab is on its way
    at_showActivity(view());
    std::weak_ptr<ATGrabOrderListController> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.work.takeWorkTask", {{"task_id", item->taskId}},
        [weak, item](unsigned status, std::int32_t, const std::optional<std::string>& message,
                     const std::optional<nlohmann::json>&) {
            auto self = weak.lock();
            if (!self)
                return;
            // Erased before the status is looked at, so a failed grab can be tried again with
            // another tap.
            self->grabbing_.erase(item->taskId);
            if (status != ATUdpNetwork::kStatusSuccess) {
                at_showError(self->view(), message, 1.2);
                return;
            }
            // The record is shared with the list, so the change made here is what the map receives
            // without a reload.
            item->status = 1;
            // The map opens only after the success message has finished, and only if the list
            // still exists by then.
            at_showSuccess(self->view(), std::string("抢单成功！"), 1.2, [weak, item] {
                if (auto s = weak.lock())
                    s->openMap(item);
            });
        });
}

void ATGrabOrderListController::reqForSetWorkStatus() {
    // The switch's new position is what the member asked for.
    const bool wantsOpen = header_ && header_->switchView->isOn();
    at_showActivity(view());
    std::weak_ptr<ATGrabOrderListController> weak = strongSelf(this);
    // The wanted value is captured when the request is sent, so the answer stores what was asked
    // for even if the switch has moved since.
    ATUdpNetwork::shared()->reqWithInterface("qly.member.setUserInfo", {{"work_task_state", wantsOpen ? "1" : "0"}},
                                             [weak, wantsOpen](unsigned status, std::int32_t,
                                                               const std::optional<std::string>& message,
                                                               const std::optional<nlohmann::json>&) {
                                                 auto self = weak.lock();
                                                 if (!self)
                                                     return;
                                                 if (status != ATUdpNetwork::kStatusSuccess) {
                                                     // The account flag is still the old one here, so
                                                     // reloading puts the switch back to its former
                                                     // position.
                                                     self->header_->reloadHeader();
                                                     at_showError(self->view(), message, 1.2);
                                                     return;
                                                 }
                                                 if (auto account = ATAccountManager::currentAccount()) {
                                                     // The flag is changed in memory before the save,
                                                     // which writes this same account object, and before
                                                     // reloadHeader, which reads the flag; reloading
                                                     // earlier would flip the switch back.
                                                     account->isWorkOpen = wantsOpen;
                                                     ATAccountDBHelper::updateAccountInfo(*account);
                                                 }
                                                 self->header_->reloadHeader();
                                                 at_showMessageWithGestureEnable(self->view(), "设置成功", 1.2);
                                             });
}
