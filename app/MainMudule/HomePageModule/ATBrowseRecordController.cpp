// The browsing history: its pages in day sections, the rows and the swipe to delete.
#include "MainMudule/HomePageModule/ATBrowseRecordController.h"

#include "Classes/Network/ATUdpNetwork.h"
#include "MainMudule/HomePageModule/ATBrandDetailController.h"
#include "MainMudule/HomePageModule/ATBrandListControllerBase.h"
#include "MainMudule/HomePageModule/ATCollectBrandCell.h"
#include "MainMudule/HomePageModule/ATDeleteSwipeButton.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIScreen.h"

// Turns the server's pages into day sections, shows them in a table and deletes single records by
// swipe. takeRows parses a page into the sections, then didChange ends the refresh and reloads the
// table, whose data source methods read the same sections through dataList() and recordAt. A pull
// on the refresh header loads page 1 through the same path. A deletion waits for the server's
// answer, then edits the sections directly and reloads them from page 1 if records are left.
std::size_t ATBrowseRecordList::takeRows(const nlohmann::json& list, bool append) {
    // Page 1 replaces what is held; without the clearing, a refresh would add its records to the
    // old ones.
    if (!append)
        sections_.clear();
    std::vector<ATBrowseRecordSections::Record> records;
    for (auto& record : ATHomePageBrandItem::keyTable().arrayFromJson(list))
        records.push_back(std::make_shared<ATHomePageBrandItem>(std::move(record)));
    sections_.append(records);
    // Counts the records of the pages held so far, not just those of this page.
    return sections_.recordCount();
}

void ATBrowseRecordController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("浏览记录");
    view()->setBackgroundColor(UIColor::whiteColor());
    table_ = UITableView::create(view()->bounds(), UITableViewStyle::plain);
    table_->setBackgroundColor(UIColor::whiteColor());
    table_->separatorColor = UIColor_tableViewSeparatorColor();
    table_->separatorInset = UIEdgeInsetsMake(0, 106, 0, 0);
    table_->rowHeight = UITableViewAutomaticDimension;
    table_->estimatedRowHeight = 60;
    table_->setTableFooterView(UIView::create());
    // The table, list and refresh header are held by the screen and keep these callbacks, so a
    // strong capture would form a cycle and the screen would never be freed.
    std::weak_ptr<ATBrowseRecordController> weak = strongSelf(this);
    table_->registerCell("ATCollectBrandCell", [weak](const std::string& id) {
        auto cell = std::make_shared<ATCollectBrandCell>(UITableViewCellStyle::defaultStyle, id);
        cell->transition = SwipeTransition::staticTransition;
        if (auto self = weak.lock())
            cell->delegate =
                std::shared_ptr<SwipeTableCellDelegate>(self, static_cast<SwipeTableCellDelegate*>(self.get()));
        return cell;
    });
    table_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    table_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    view()->addSubview(table_);

    list_ = std::make_shared<ATBrowseRecordList>("qly.brand.getBrowsingList", at_catalogueSender());
    list_->setParameter("city_code", "340100");
    list_->emptyPlaceholder = {3, std::string("暂无数据"), true};
    list_->bind(table_, view());
    list_->didChange = [weak] {
        if (auto self = weak.lock()) {
            self->header_->endRefreshing();
            self->table_->reloadData();
        }
    };
    header_ = RefreshHeader::headerWithRefreshingBlock([weak] {
        if (auto self = weak.lock())
            self->list_->loadFirstPage();
    });
    header_->attachTo(table_);
    // Comes last because didChange uses header_ and table_ without a null check, and because the
    // request needs the "city_code" set above.
    list_->loadFirstPage();
}

void ATBrowseRecordController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    // The bounds in viewDidLoad may not be final, so the table follows each layout of the view.
    table_->setFrame(view()->bounds());
}

// Returns null for a path outside the sections; callers must check for it. With days of 3 and 2
// records, section 1 row 1 is the last record and section 1 row 2 gives null. Negative values are
// refused before the casts, which would turn them into huge indexes.
std::shared_ptr<ATHomePageBrandItem> ATBrowseRecordController::recordAt(NSIndexPath path) const {
    const auto& sections = dataList();
    if (path.section < 0 || path.section >= long(sections.size()) || path.row < 0 ||
        path.row >= long(sections[std::size_t(path.section)].size()))
        return nullptr;
    return sections[std::size_t(path.section)][std::size_t(path.row)];
}

long ATBrowseRecordController::numberOfSectionsInTableView(UITableView&) {
    return long(dataList().size());
}

long ATBrowseRecordController::numberOfRowsInSection(UITableView&, long section) {
    const auto& sections = dataList();
    // An unknown section counts as empty, in line with recordAt.
    return section >= 0 && section < long(sections.size()) ? long(sections[std::size_t(section)].size()) : 0;
}

std::shared_ptr<UITableViewCell> ATBrowseRecordController::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ATCollectBrandCell>(
        table.dequeueReusableCellWithIdentifier("ATCollectBrandCell", path));
    // If the path has no record, the cell is returned without being configured.
    if (auto record = recordAt(path); cell && record)
        cell->configList(*record);
    return cell;
}

std::optional<double> ATBrowseRecordController::heightForRowAtIndexPath(UITableView&, NSIndexPath path) {
    auto record = recordAt(path);
    // Measured from the record, so no cell is needed; a path without a record gives no height at
    // all.
    return record ? std::optional<double>(ATCollectBrandCell::rowHeightFor(*record)) : std::nullopt;
}

std::shared_ptr<UIView> ATBrowseRecordController::viewForHeaderInSection(UITableView&, long section) {
    auto header = UIView::create(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, 32));
    header->setBackgroundColor(UIColor::whiteColor());
    // Ends at 30, inside the 32 that heightForHeaderInSection reserves.
    auto label = std::make_shared<UILabel>(CGRectMake(14, 13, 200, 17));
    label->setFont(UIFont::boldSystemFontOfSize(17));
    label->setTextColor(UIColor_textBlackColor());
    // A negative section is raised to 0, because the cast would otherwise make it a huge index.
    label->setText(list_->sections().titleOfSection(std::size_t(std::max(0L, section))));
    header->addSubview(label);
    return header;
}

// An empty strip in the page colour that, at the 9 of heightForFooterInSection, sets one day apart
// from the next.
std::shared_ptr<UIView> ATBrowseRecordController::viewForFooterInSection(UITableView&, long) {
    auto footer = UIView::create();
    footer->setBackgroundColor(UIColor_commonBackgroundColor());
    return footer;
}

void ATBrowseRecordController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    // Done before the checks, so the highlight goes even when no detail can be opened.
    table.deselectRowAtIndexPath(path, true);
    auto record = recordAt(path);
    if (!record || !navigationController())
        return;
    auto detail = std::make_shared<ATBrandDetailController>();
    detail->setBrandItem(record);
    navigationController()->pushViewController(detail, true);
}

// Both need each scroll: the list for its paging, the header to follow the pull.
void ATBrowseRecordController::scrollViewDidScroll(UIScrollView& scroll) {
    list_->scrollViewDidScroll(scroll);
    header_->scrollViewDidScroll(scroll);
}

void ATBrowseRecordController::scrollViewDidEndDragging(UIScrollView& scroll, bool) {
    // Only the refresh header is told of the release; the list is driven by scrolling alone.
    header_->scrollViewDidEndDragging(scroll);
}

std::vector<SwipeButton> ATBrowseRecordController::swipeTableCellButtons(SwipeTableCell&, SwipeDirection direction) {
    return ATDeleteSwipeButtons(*this, direction, table_, [this](NSIndexPath path) { deleteRecord(path); });
}

// Asks the server first and leaves the sections alone until it agrees. The record is then found by
// id, not by path, because rows can move while the request runs: if a refresh puts one new record
// on top of the same day, row 2 has become row 3 when the answer comes, and the path would hit its
// neighbour.
void ATBrowseRecordController::deleteRecord(NSIndexPath path) {
    auto record = recordAt(path);
    if (!record)
        return;
    at_showActivity(view());
    std::weak_ptr<ATBrowseRecordController> weak = strongSelf(this);
    // A copy of the id, so the completion depends neither on the path nor on the record still
    // being in the sections.
    const std::string id = record->dataId;
    ATUdpNetwork::shared()->reqWithInterface("qly.brand.delBrowsing", {{"id", id}},
                                             [weak, id](unsigned status, std::int32_t,
                                                        const std::optional<std::string>& message,
                                                        const std::optional<nlohmann::json>&) {
                                                 auto self = weak.lock();
                                                 // The screen may have been closed during the
                                                 // request; then there is nothing left to update.
                                                 if (!self)
                                                     return;
                                                 // Any status but 0 is a failure: the error is shown
                                                 // and the sections stay as they were.
                                                 if (status != 0) {
                                                     at_showError(self->view(), message, 2);
                                                     return;
                                                 }
                                                 at_hideHUD(self->view());
                                                 self->list_->sections().remove(id);
                                                 // Takes the row off the screen at once, without
                                                 // waiting for the page 1 request below.
                                                 self->table_->reloadData();
                                                 // With no records left in the sections, the
                                                 // placeholder is shown and no further request is
                                                 // sent.
                                                 if (self->dataList().empty()) {
                                                     yf_showPlaceholderViewWithType(self->view(), 3, nullptr);
                                                     return;
                                                 }
                                                 // The pages after the deleted record moved up by one: page 1 again, so none is skipped.
                                                 self->list_->loadFirstPage();
                                             });
}
