// One tab of the employer's records.
#include "WorkTasks/Employer/ATRecruitWorkerRecordListController.h"

#include "WorkTasks/Employer/ATRecruitWorkerDetailController.h"
#include "WorkTasks/Employer/ATRecruitWorkerRecordListCell.h"
#include "uikit/controllers/UINavigationController.h"

// Supplies one tab of the records with its state filter, cells, row heights and the way into a
// task. listType must be set before loading, since it picks the filter here and decides whether
// rows show their state. A tap opens the detail, which reports a cancel back so that the list
// refreshes.
std::string ATRecruitWorkerRecordListController::stateForListType(long type) {
    switch (type) {
        case 1:
            return "1";
        case 2:
            return "2";
        case 3:
            return "3";
        case 4:
            return "-1";
        default:
            // Covers tab 0, "全部", and any index without a filter of its own.
            return "9";
    }
}

void ATRecruitWorkerRecordListController::registerCells(UITableView& table) {
    table.registerCell("ATRecruitWorkerRecordListCell", [](const std::string& id) {
        return std::make_shared<ATRecruitWorkerRecordListCell>(UITableViewCellStyle::defaultStyle, id);
    });
}

std::shared_ptr<UITableViewCell>
ATRecruitWorkerRecordListController::cellFor(UITableView& table, NSIndexPath path,
                                             const std::shared_ptr<ATOrderDetailItem>& record) {
    auto cell = std::dynamic_pointer_cast<ATRecruitWorkerRecordListCell>(
        table.dequeueReusableCellWithIdentifier("ATRecruitWorkerRecordListCell", path));
    if (!cell || !record)
        return cell;
    cell->configList(record, listType);
    std::weak_ptr<ATRecruitWorkerRecordListController> weak = strongSelf(this);
    // Set on every use because cells are recycled. The cell hands over its current record, so the
    // block needs to hold only the list, and holds it weakly.
    cell->callBtnClickBlock = [weak](const std::shared_ptr<ATOrderDetailItem>& item) {
        if (auto self = weak.lock())
            ATWorkTaskHelper::presentCallAlert(*self, item->workUid, self->view());
    };
    return cell;
}

double ATRecruitWorkerRecordListController::rowHeight(ATOrderDetailItem& record, double width) {
    // Measures the same content that configList fills in, so height and row cannot disagree.
    return ATTaskRecordCell::rowHeight(ATRecruitWorkerRecordListCell::contentFor(record, listType), width);
}

void ATRecruitWorkerRecordListController::didSelectRecord(const std::shared_ptr<ATOrderDetailItem>& record) {
    auto detail = std::make_shared<ATRecruitWorkerDetailController>();
    // isFirstBuild stays false, so the detail loads the task afresh by its id.
    detail->setDetailItem(record);
    std::weak_ptr<ATRecruitWorkerRecordListController> weak = strongSelf(this);
    // The detail swaps in the record it loads, so a cancel there need not reach the one held by
    // this list; the refresh brings the row up to date.
    detail->setStatusChangedBlock([weak](const std::shared_ptr<ATOrderDetailItem>&) {
        if (auto self = weak.lock())
            self->refreshData();
    });
    if (auto* nav = navigationController())
        nav->pushViewController(detail, true);
}
