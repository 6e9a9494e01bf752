// The favourite brands and shops.
#include "MainMudule/HomePageModule/ATCollectBrandController.h"

#include "Classes/Network/ATUdpNetwork.h"
#include "MainMudule/HomePageModule/ATBrandDetailController.h"
#include "MainMudule/HomePageModule/ATBrandListController.h"
#include "MainMudule/HomePageModule/ATBrandListControllerBase.h"
#include "MainMudule/HomePageModule/ATCollectBrandCell.h"
#include "MainMudule/HomePageModule/ATCollectStoreCell.h"
#include "MainMudule/HomePageModule/ATDeleteSwipeButton.h"
#include "MainMudule/HomePageModule/ATServiceChat.h"
#include "MainMudule/HomePageModule/Model/ATDetailBrandItem.h"
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "MainMudule/HomePageModule/Report/ATOwnerListController.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Json.h"
#include "foundation/WeakSelf.h"
#include "packages/attributed/AttributedStringBuilder.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIScreen.h"

namespace {

// "共" N "个品牌": the answer's total when it is a whole number of at least 0, else the rows shown.
NSAttributedString totalText(const nlohmann::json& data, std::size_t rows, const std::string& noun) {
    // A missing, unreadable or negative total falls back to the row count: a total of 12 shows
    // "12", while -1 with 5 rows shows "5".
    auto total = data.contains("total") ? Json::toInt64(data["total"]) : std::nullopt;
    const std::string figure = total && *total >= 0 ? std::to_string(*total) : std::to_string(rows);
    const UIFont font = UIFont::systemFontOfSize(14);
    return AttributedStringBuilder()
        .append("共")
        .font(font)
        .color(UIColor_textBlackColor())
        .append(figure)
        .font(font)
        .color(UIColor_colorWithHexString("#EC5132", 1))
        .append(noun)
        .font(font)
        .color(UIColor_textBlackColor())
        .build();
}

} // namespace

// Before buildList has made the pager there is nothing to refer to, so a static empty list is
// returned; the reference is valid either way and callers need no null test.
template <class Record>
const std::vector<std::shared_ptr<Record>>& ATCollectListBase<Record>::dataList() const {
    static const std::vector<std::shared_ptr<Record>> none;
    return list_ ? list_->dataList() : none;
}

// Gives null for a row outside the list, which can happen when the rows change between a table's
// question and a tap or swipe. Callers have to test the result.
template <class Record>
std::shared_ptr<Record> ATCollectListBase<Record>::recordAt(long row) const {
    const auto& rows = dataList();
    return row >= 0 && row < long(rows.size()) ? rows[std::size_t(row)] : nullptr;
}

// The subclass must have created table_ and registered its cell before calling this. The table is
// dressed and connected first, then the pager gets its parameters and callbacks, and the first
// load comes last so that its answer finds all of them in place.
template <class Record>
void ATCollectListBase<Record>::buildList(const std::string& type, const std::string& noun, double separatorInset,
                                          bool emptyReload) {
    view()->setBackgroundColor(UIColor::whiteColor());
    table_->setBackgroundColor(UIColor::whiteColor());
    table_->separatorColor = UIColor_tableViewSeparatorColor();
    table_->separatorInset = UIEdgeInsetsMake(0, separatorInset, 0, 0);
    table_->rowHeight = UITableViewAutomaticDimension;
    table_->estimatedRowHeight = 60;
    table_->setTableFooterView(UIView::create());
    auto header = UIView::create(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, 40));
    headerLabel_ = std::make_shared<UILabel>(CGRectMake(15, 5, 240, 30));
    header->addSubview(headerLabel_);
    table_->setTableHeaderView(header);
    // The same controller is handed over under each of its two table roles; strongSelf needs it to
    // be owned by a shared pointer already.
    table_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    table_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    view()->addSubview(table_);

    list_ = std::make_shared<ATPagedList<Record>>("qly.brand.getUserCollectList", at_catalogueSender());
    list_->setParameter("city_code", "340100");
    list_->setParameter("type", type);
    list_->uniqueKey = [](const Record& r) { return r.dataId; };
    list_->emptyPlaceholder = {3, std::string("暂无数据"), emptyReload};
    list_->bind(table_, view());
    // The controller owns the pager, the table and the refresh header, and these keep the
    // callbacks. A strong pointer in a callback would close a cycle and keep the controller alive
    // for good.
    std::weak_ptr<ATCollectListBase> weak = strongSelf(this);
    // The header follows the answer to page 1, so loading further pages does not rewrite it. noun
    // is copied into the callback because the argument is gone by the time the answer arrives.
    list_->didLoadFirstPage = [weak, noun](const nlohmann::json& data) {
        if (auto self = weak.lock())
            self->headerLabel_->setAttributedText(totalText(data, self->dataList().size(), noun));
    };
    // Ends the pull-down as well as reloading; without it the spinner would stay after a refresh.
    // header_ is set further down, before the first load is started.
    list_->didChange = [weak] {
        if (auto self = weak.lock()) {
            self->header_->endRefreshing();
            self->table_->reloadData();
        }
    };
    header_ = RefreshHeader::headerWithRefreshingBlock([weak] {
        if (auto self = weak.lock())
            self->refreshList();
    });
    header_->attachTo(table_);
    list_->loadFirstPage();
}

// Does nothing until buildList has made the pager, so it may be called on a controller whose view
// is not loaded yet.
template <class Record>
void ATCollectListBase<Record>::refreshList() {
    if (list_)
        list_->loadFirstPage();
}

// view() is called for its effect: it loads the view, and viewDidLoad creates table_. Without it a
// container asking early would get a null scroll view.
template <class Record>
std::shared_ptr<UIScrollView> ATCollectListBase<Record>::listScrollView() {
    view();
    return table_;
}

// The table follows the view's bounds, since the frame it was created with may not be the final
// one.
template <class Record>
void ATCollectListBase<Record>::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    if (table_)
        table_->setFrame(view()->bounds());
}

// The section is ignored: the list is one flat run of records.
template <class Record>
long ATCollectListBase<Record>::numberOfRowsInSection(UITableView&, long) {
    return long(dataList().size());
}

// The table has one delegate, this controller, yet two helpers depend on the scroll position: the
// pager and the pull-down header. Both must be told, and both are null until buildList reaches
// them.
template <class Record>
void ATCollectListBase<Record>::scrollViewDidScroll(UIScrollView& scroll) {
    if (list_)
        list_->scrollViewDidScroll(scroll);
    if (header_)
        header_->scrollViewDidScroll(scroll);
}

// The pull-down header also needs the end of the drag, when the finger lets go; the pager is not
// told of it.
template <class Record>
void ATCollectListBase<Record>::scrollViewDidEndDragging(UIScrollView& scroll, bool) {
    if (header_)
        header_->scrollViewDidEndDragging(scroll);
}

// The template's bodies are in this .cpp, so each record type has to be instantiated here. A list
// of another type would fail to link without its own line.
template class ATCollectListBase<ATHomePageBrandItem>;
template class ATCollectListBase<ATDetailBrandItem>;

// ---- Brands -----------------------------------------------------------------------------------------------------

void ATCollectBrandController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // Table and cell registration come before buildList, which uses table_ at once and starts
    // loading.
    table_ = UITableView::create(view()->bounds());
    std::weak_ptr<ATCollectBrandController> weak = strongSelf(this);
    // Runs when the table needs a new cell. It holds the controller weakly because the table,
    // which keeps this function, belongs to the controller. The swipe delegate is set here once
    // and stays with the cell through reuse.
    table_->registerCell("ATCollectBrandCell", [weak](const std::string& id) {
        auto cell = std::make_shared<ATCollectBrandCell>(UITableViewCellStyle::defaultStyle, id);
        cell->transition = SwipeTransition::staticTransition;
        if (auto self = weak.lock())
            cell->delegate = std::static_pointer_cast<SwipeTableCellDelegate>(self);
        return cell;
    });
    buildList("1", "个品牌", 106, false);
}

std::shared_ptr<UITableViewCell> ATCollectBrandController::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ATCollectBrandCell>(
        table.dequeueReusableCellWithIdentifier("ATCollectBrandCell", path));
    // For a row that is no longer in the list, the cell is returned without being configured.
    if (auto record = recordAt(path.row); cell && record)
        cell->configList(*record);
    return cell;
}

// The height comes from the same record that fills the cell, so the number of description lines
// agrees in both.
std::optional<double> ATCollectBrandController::heightForRowAtIndexPath(UITableView&, NSIndexPath path) {
    auto record = recordAt(path.row);
    return record ? std::optional<double>(ATCollectBrandCell::rowHeightFor(*record)) : std::nullopt;
}

void ATCollectBrandController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    auto record = recordAt(path.row);
    // Without a navigation controller there is nowhere to push, so the tap just clears the
    // selection.
    if (!record || !navigationController())
        return;
    auto detail = std::make_shared<ATBrandDetailController>();
    detail->setBrandItem(record);
    std::weak_ptr<ATCollectBrandController> weak = strongSelf(this);
    // Which brand changed and how does not matter here: page 1 is loaded again and the server's
    // answer decides what is in the list.
    detail->setStoreCollectStatusChangedBlock([weak](const std::string&, bool) {
        if (auto self = weak.lock())
            self->refreshList();
    });
    navigationController()->pushViewController(detail, true);
}

std::vector<SwipeButton> ATCollectBrandController::swipeTableCellButtons(SwipeTableCell&, SwipeDirection direction) {
    return ATDeleteSwipeButtons(*this, direction, table_, [this](NSIndexPath path) { cancelCollect(path.row); });
}

// The row is turned into a record at once and the request carries on with the record. Rows may
// shift before the answer: if row 2 goes while a request for row 5 is under way, that brand is
// then at row 4, and the old number would hit its neighbour.
void ATCollectBrandController::cancelCollect(long row) {
    auto record = recordAt(row);
    if (!record)
        return;
    std::weak_ptr<ATCollectBrandController> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface("qly.brand.cancelCollect", {{"data_id", record->dataId}},
                                             [weak, record](unsigned status, std::int32_t,
                                                            const std::optional<std::string>& message,
                                                            const std::optional<nlohmann::json>&) {
                                                 // If the controller is gone by the time the answer
                                                 // arrives, there is no list to update and the answer
                                                 // is dropped.
                                                 auto self = weak.lock();
                                                 if (!self)
                                                     return;
                                                 // On failure the row stays, as the brand is still a
                                                 // favourite on the server.
                                                 if (status != 0) {
                                                     at_showError(self->view(), message, 2);
                                                     return;
                                                 }
                                                 // Taken out locally first, so the row disappears
                                                 // without waiting for the reload that follows.
                                                 self->list_->removeRow(record);
                                                 self->table_->reloadData();
                                                 // The pages after the removed record moved up by one: page 1 again, so none is skipped.
                                                 self->refreshList();
                                             });
}

// ---- Shops ------------------------------------------------------------------------------------------------------

void ATCollectStoreController::viewDidLoad() {
    UIViewController::viewDidLoad();
    table_ = UITableView::create(view()->bounds());
    table_->setContentInset(UIEdgeInsetsMake(0, 0, 20, 0));
    // Captures nothing, unlike the brand cell's: these rows have no swipe delegate, and their
    // button blocks are set when a row is filled.
    table_->registerCell("ATCollectStoreCell", [](const std::string& id) {
        return std::make_shared<ATCollectStoreCell>(UITableViewCellStyle::defaultStyle, id);
    });
    buildList("2", "个商家", 80, true);
}

std::shared_ptr<UITableViewCell> ATCollectStoreController::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ATCollectStoreCell>(
        table.dequeueReusableCellWithIdentifier("ATCollectStoreCell", path));
    if (!cell)
        return cell;
    // The blocks are set on each dequeue and live in a cell owned by the table, which the
    // controller owns, so they too hold it weakly.
    std::weak_ptr<ATCollectStoreController> weak = strongSelf(this);
    cell->clickDetailChatBlock = [weak](const std::shared_ptr<ATDetailBrandItem>&) {
        if (auto self = weak.lock())
            ATServiceChat::openFrom(*self);
    };
    // The seller arrives as an argument from the cell, so the block does not depend on a row
    // number that may have changed since.
    cell->clickDetailRecommendBlock = [weak](const std::shared_ptr<ATDetailBrandItem>& seller) {
        auto self = weak.lock();
        if (!self || !self->navigationController())
            return;
        auto owners = std::make_shared<ATOwnerListController>();
        owners->setSourceBrandItem(seller);
        self->navigationController()->pushViewController(owners, true);
    };
    if (auto record = recordAt(path.row))
        cell->configList(record);
    return cell;
}

// Shop rows have one fixed height, so no record is looked up.
std::optional<double> ATCollectStoreController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return ATCollectStoreCell::kRowHeight;
}

void ATCollectStoreController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    auto record = recordAt(path.row);
    if (!record || !navigationController())
        return;
    auto stores = std::make_shared<ATBrandListController>();
    // The seller's ids and the bottom bar are set before the push, so they are in place when the
    // pushed controller's view loads.
    stores->setSourceBrandItem(record);
    stores->setBrandId(record->brandId);
    stores->setSellerId(record->sellerId);
    stores->setEnableBottomMenu(true);
    navigationController()->pushViewController(stores, true);
    std::weak_ptr<ATCollectStoreController> weak = strongSelf(this);
    // A shop dropped from the favourites over there has to leave this list, so page 1 is loaded
    // again whatever the arguments say.
    stores->setStoreCollectStatusChangedBlock([weak](const std::string&, bool) {
        if (auto self = weak.lock())
            self->refreshList();
    });
}
