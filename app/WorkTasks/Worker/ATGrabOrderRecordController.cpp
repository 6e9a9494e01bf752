// One records page of the worker side.
#include "WorkTasks/Worker/ATGrabOrderRecordController.h"

#include "WorkTasks/Worker/ATGrabOrderDetailController.h"
#include "WorkTasks/Worker/ATGrabOrderMapController.h"
#include "WorkTasks/Worker/ATGrabOrderRecordCell.h"
#include "uikit/controllers/UINavigationController.h"

// Supplies the worker's variant of the shared record list: which state to ask for, how a row is
// built and measured, where a tap leads, and where the first page's counts go. The list type picks
// the state filter and is also passed to the cell content, so filling and measuring must use the
// same value.
std::string ATGrabOrderRecordController::stateForListType(int type) {
    return type == 0 ? "1" : type == 1 ? "2" : "9";
}

void ATGrabOrderRecordController::registerCells(UITableView& table) {
    table.registerCell("ATGrabOrderRecordCell", [](const std::string& id) {
        return std::make_shared<ATGrabOrderRecordCell>(UITableViewCellStyle::defaultStyle, id);
    });
}

std::shared_ptr<UITableViewCell> ATGrabOrderRecordController::cellFor(UITableView& table, NSIndexPath path,
                                                                      const std::shared_ptr<ATGrabOrderItem>& record) {
    auto cell = std::dynamic_pointer_cast<ATGrabOrderRecordCell>(
        table.dequeueReusableCellWithIdentifier("ATGrabOrderRecordCell", path));
    // With no record the cell goes back as dequeued, without new content or a new callback.
    if (!cell || !record)
        return cell;
    cell->configList(record, listType);
    // The page holds the table and its cells, so a strong capture here would keep the page alive
    // through its own cell.
    std::weak_ptr<ATGrabOrderRecordController> weak = strongSelf(this);
    // Set again on each fill, because a dequeued cell may have served another row before.
    cell->callBtnClickBlock = [weak](const std::shared_ptr<ATGrabOrderItem>& item) {
        if (auto self = weak.lock())
            ATWorkTaskHelper::presentCallAlert(*self, item->uid, self->view());
    };
    return cell;
}

double ATGrabOrderRecordController::rowHeight(ATGrabOrderItem& record, double width) {
    return ATTaskRecordCell::rowHeight(ATGrabOrderRecordCell::contentFor(record, listType), width);
}

void ATGrabOrderRecordController::didSelectRecord(const std::shared_ptr<ATGrabOrderItem>& record) {
    std::shared_ptr<UIViewController> next;
    // The choice follows the record's own status, not the page's list type, so a status 1 row
    // opens the map from any page. The record must not be null.
    if (record->status == 1) {
        auto map = std::make_shared<ATGrabOrderMapController>();
        map->setOrderItem(record);
        next = map;
    } else {
        auto detail = std::make_shared<ATGrabOrderDetailController>();
        detail->setOrderItem(record);
        next = detail;
    }
    if (auto* nav = navigationController())
        nav->pushViewController(next, true);
}

void ATGrabOrderRecordController::firstPageLoaded(const nlohmann::json& data) {
    const auto [evaluate, finished] = ATWorkTaskHelper::statisticsOf(data);
    // The list type goes along so that one receiver can tell several pages' counts apart.
    if (updateCategoryCountBlock)
        updateCategoryCountBlock(listType, evaluate, finished);
}
