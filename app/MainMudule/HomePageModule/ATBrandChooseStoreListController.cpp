// The picker's store step.
#include "MainMudule/HomePageModule/ATBrandChooseStoreListController.h"

#include "MainMudule/HomePageModule/ATBrandChooseStoreListCell.h"
#include "MainMudule/HomePageModule/ATBrandListControllerBase.h"
#include "MainMudule/HomePageModule/ATSellerStoreListSeam.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"

// Shows one brand's stores in a table fed by a paged list and passes row and button taps on.
// viewDidLoad builds the table, then list_, and asks for the first page; a change of the list
// reloads the table, which reads its rows back through dataList. Setting selectedBrandItem sends
// no request by itself: it has to be followed by refreshList, which acts once list_ exists.
void ATBrandChooseStoreListController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    table_ = UITableView::create(CGRectZero);
    table_->setBackgroundColor(UIColor::whiteColor());
    table_->separatorStyle = UITableViewCellSeparatorStyle::none;
    // The height comes from the constraint the cell puts on its content view, 98; the 60 below is
    // an estimate for rows not yet measured.
    table_->rowHeight = UITableViewAutomaticDimension;
    table_->estimatedRowHeight = 60;
    table_->setTableFooterView(UIView::create());
    table_->registerCell("ATBrandChooseStoreListCell",
                         [](const std::string& id) { return ATBrandChooseStoreListCell::create(id); });
    // From here on the table may call back although list_ is not made yet, which is why dataList
    // and scrollViewDidScroll test it for null.
    table_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    table_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    view()->addSubview(table_);
    list_ = std::make_shared<ATPagedList<ATBrandChooseStoreListItem>>("qly.brand.getReportBrandStore",
                                                                      at_catalogueSender());
    list_->emptyPlaceholder = {1, "暂无数据", true};
    list_->bind(table_, view());
    std::weak_ptr<ATBrandChooseStoreListController> weak = strongSelf(this);
    list_->didChange = [weak] {
        if (auto self = weak.lock())
            self->table_->reloadData();
    };
    // Loading comes last, once didChange and the parameters are in place, so the request carries
    // the brand and its answer finds a handler.
    setParameters();
    list_->loadFirstPage();
}

void ATBrandChooseStoreListController::setParameters() {
    list_->setParameter("city_code", "340100");
    list_->setParameter("brand_id", selectedBrandItem ? selectedBrandItem->brandId : std::string());
}

void ATBrandChooseStoreListController::refreshList() {
    if (!list_)
        return; // the view's first load asks for the brand selected then
    // Clearing and reloading go together, since the table counts the old rows until it reloads.
    // The parameters are set before loadFirstPage, or page 1 would be asked for with the previous
    // brand.
    list_->clearRows();
    table_->reloadData();
    setParameters();
    list_->loadFirstPage();
}

void ATBrandChooseStoreListController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    table_->setFrame(view()->bounds());
}

const std::vector<std::shared_ptr<ATBrandChooseStoreListItem>>& ATBrandChooseStoreListController::dataList() const {
    // The function returns a reference, so the case without a list needs an empty vector that
    // outlives the call.
    static const std::vector<std::shared_ptr<ATBrandChooseStoreListItem>> none;
    return list_ ? list_->dataList() : none;
}

std::shared_ptr<UIScrollView> ATBrandChooseStoreListController::listScrollView() {
    // Reading view() loads it when needed, and viewDidLoad creates table_; without this a
    // container that asks early would get null.
    view();
    return table_;
}

void ATBrandChooseStoreListController::listViewDidScrollCallback(std::function<void(UIScrollView&)> callback) {
    scrollCallback = std::move(callback);
}

std::shared_ptr<UITableViewCell> ATBrandChooseStoreListController::cellForRowAtIndexPath(UITableView& table,
                                                                                         NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ATBrandChooseStoreListCell>(
        table.dequeueReusableCellWithIdentifier("ATBrandChooseStoreListCell", path));
    const auto& rows = dataList();
    // The signed row is tested before the cast to size_t, where -1 would become a huge index. A
    // row outside the list gets its cell back unfilled.
    if (!cell || path.row < 0 || path.row >= long(rows.size()))
        return cell;
    cell->configList(rows[std::size_t(path.row)]);
    std::weak_ptr<ATBrandChooseStoreListController> weak = strongSelf(this);
    // Set again at each fill. The controller owns the table, which keeps its cells, so a strong
    // capture here would close a cycle. The brand is read at the tap, not at the fill.
    cell->moreStoreListBlock = [weak](const std::shared_ptr<ATBrandChooseStoreListItem>& store) {
        auto self = weak.lock();
        if (!self || !store)
            return;
        auto page = ATSellerStoreListPage(self->selectedBrandItem ? self->selectedBrandItem->brandId : std::string(),
                                          store->sellerId, false);
        if (auto* nav = self->navigationController())
            nav->pushViewController(page, true);
    };
    return cell;
}

void ATBrandChooseStoreListController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    const auto& rows = dataList();
    if (path.row >= 0 && path.row < long(rows.size()) && selectedStoreBlock)
        selectedStoreBlock(rows[std::size_t(path.row)]);
}

void ATBrandChooseStoreListController::scrollViewDidScroll(UIScrollView& scroll) {
    if (list_)
        list_->scrollViewDidScroll(scroll);
    if (scrollCallback)
        scrollCallback(scroll);
}
