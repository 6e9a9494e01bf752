// A paged brand list: its table, its sort menu, its pull-down and its rows.
#include "MainMudule/HomePageModule/ATBrandListControllerBase.h"

#include "Classes/Network/ATUdpNetwork.h"
#include "MainMudule/HomePageModule/ATBrandChooseSubListCell.h"
#include "MainMudule/HomePageModule/ATHomePageListCell.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"

namespace {
// Provides the shared working of paged brand lists, with variations chosen by style_,
// isRecommendBrand and categoryItem. viewDidLoad builds the views, then the paged list, and starts
// the first page; each change in the list comes back through didChange and reloads the table,
// whose rows are read from dataList(). A sort tap or a pull-down starts again from the first page
// through the same list. The choices are read while the view loads, so they must be set before
// that and style_ must stay unchanged afterwards.
constexpr double kSortMenuHeight = 42;
}

// Adapts the shared network object to the function type the paged loaders expect. The network
// object is looked up for each request, and the completion is moved along, so it is handed on
// exactly once. The gallery tab uses this sender too.
ATPagedListLoader::Sender at_catalogueSender() {
    return [](const std::string& method, const nlohmann::json& parameters, ATPagedListLoader::Completion done) {
        ATUdpNetwork::shared()->reqWithInterface(method, parameters, std::move(done));
    };
}

void ATBrandListControllerBase::viewDidLoad() {
    UIViewController::viewDidLoad();
    // Must run before the list is set up, because bind below needs the table.
    buildViews();
    list_ = std::make_shared<ATPagedList<ATHomePageBrandItem>>(
        isRecommendBrand ? "qly.indexBrand.getRecommendBrand" : "qly.indexBrand.getCateForBrand", at_catalogueSender());
    list_->setParameter("city_code", "340100");
    // The recommended list is not tied to a category, so the id is left out there; a category list
    // without a categoryItem sends an empty id.
    if (!isRecommendBrand)
        list_->setParameter("cate_id", categoryItem ? categoryItem->categoryId : std::string());
    list_->emptyPlaceholder = style_.empty;
    list_->bind(table_, view());
    std::weak_ptr<ATBrandListControllerBase> weak = strongSelf(this);
    list_->didChange = [weak] {
        if (auto self = weak.lock()) {
            // The header exists only in styles with pull-to-refresh. It is told to end here
            // because refreshList returns as soon as the load has started.
            if (self->header_)
                self->header_->endRefreshing();
            self->table_->reloadData();
        }
    };
    list_->loadFirstPage();
}

void ATBrandListControllerBase::buildViews() {
    UIView& root = *view();
    root.setBackgroundColor(UIColor::whiteColor());
    std::weak_ptr<ATBrandListControllerBase> weak = strongSelf(this);
    if (style_.sortMenu) {
        auto menu = ATBrandChooseSortMenuView::create();
        // One handler serves all three sort buttons: the tapped button is passed along, and
        // sortTapped lets the menu turn it into parameters.
        auto onTap = [weak](ATBrandChooseSortBtn& button) {
            if (auto self = weak.lock())
                self->sortTapped(button);
        };
        menu->clickSortMenuEarnBlock = onTap;
        menu->clickSortMenuScoreBlock = onTap;
        menu->clickSortMenuCountBlock = onTap;
        root.addSubview(menu);
        // Only a weak pointer is kept, so the view tree is what keeps the menu alive. Removing it
        // from the root lets it go, and the users of sortMenu_ check for that.
        sortMenu_ = menu;
    }
    table_ = UITableView::create(CGRectZero);
    table_->setBackgroundColor(UIColor::whiteColor());
    table_->separatorColor = UIColor_tableViewSeparatorColor();
    table_->separatorInset = UIEdgeInsetsMake(0, style_.chooserRows ? 128 : 106, 0, 0);
    table_->rowHeight = UITableViewAutomaticDimension;
    table_->estimatedRowHeight = 60;
    table_->setTableFooterView(UIView::create());
    // Just one of the two cell kinds is registered. cellForRowAtIndexPath tests the same flag,
    // because dequeuing the other identifier would ask for a cell the table does not know.
    if (style_.chooserRows)
        table_->registerCell("ATBrandChooseSubListCell", [](const std::string& id) {
            return std::make_shared<ATBrandChooseSubListCell>(UITableViewCellStyle::defaultStyle, id);
        });
    else
        table_->registerCell("ATHomePageListCell", [](const std::string& id) {
            return std::make_shared<ATHomePageListCell>(UITableViewCellStyle::defaultStyle, id);
        });
    table_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    table_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    root.addSubview(table_);
    if (style_.pullToRefresh) {
        header_ = RefreshHeader::headerWithRefreshingBlock([weak] {
            if (auto self = weak.lock())
                self->refreshList();
        });
        header_->attachTo(table_);
    }
}

void ATBrandListControllerBase::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    // Room for the menu is reserved only when the style has one: in a view 600 high the table then
    // starts at 42 and is 558 high, otherwise it takes all 600.
    const double top = style_.sortMenu ? kSortMenuHeight : 0;
    if (auto menu = sortMenu_.lock())
        menu->setFrame(CGRectMake(0, 0, size.width, kSortMenuHeight));
    table_->setFrame(CGRectMake(0, top, size.width, std::max(0.0, size.height - top)));
}

// Stores the order in the list's parameters, which refreshList leaves alone, so a later pull-down
// asks for the same order.
void ATBrandListControllerBase::sortTapped(ATBrandChooseSortBtn& button) {
    auto menu = sortMenu_.lock();
    if (!menu || !list_)
        return;
    const auto [key, value] = menu->sortParameters(button);
    list_->setParameter("sort_key", key);
    list_->setParameter("sort_val", value);
    // Starts over from the first page, since pages fetched in the old order cannot be continued in
    // the new one.
    list_->loadFirstPage();
}

void ATBrandListControllerBase::refreshList() {
    if (list_)
        list_->loadFirstPage();
}

const std::vector<std::shared_ptr<ATHomePageBrandItem>>& ATBrandListControllerBase::dataList() const {
    // Static, so the reference stays valid for callers that ask before viewDidLoad has created the
    // list.
    static const std::vector<std::shared_ptr<ATHomePageBrandItem>> none;
    return list_ ? list_->dataList() : none;
}

std::shared_ptr<UIScrollView> ATBrandListControllerBase::listScrollView() {
    // Forces viewDidLoad to run, as the table is null until then.
    view();
    return table_;
}

void ATBrandListControllerBase::listViewDidScrollCallback(std::function<void(UIScrollView&)> callback) {
    scrollCallback = std::move(callback);
}

long ATBrandListControllerBase::numberOfRowsInSection(UITableView&, long) {
    return long(dataList().size());
}

std::shared_ptr<UITableViewCell> ATBrandListControllerBase::cellForRowAtIndexPath(UITableView& table,
                                                                                  NSIndexPath path) {
    const auto& rows = dataList();
    if (style_.chooserRows) {
        auto cell = std::dynamic_pointer_cast<ATBrandChooseSubListCell>(
            table.dequeueReusableCellWithIdentifier("ATBrandChooseSubListCell", path));
        if (cell && path.row < long(rows.size()))
            cell->configList(*rows[std::size_t(path.row)]);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ATHomePageListCell>(
        table.dequeueReusableCellWithIdentifier("ATHomePageListCell", path));
    if (cell && path.row < long(rows.size()))
        cell->configList(*rows[std::size_t(path.row)]);
    return cell;
}

std::optional<double> ATBrandListControllerBase::heightForRowAtIndexPath(UITableView&, NSIndexPath path) {
    const auto& rows = dataList();
    // No value leaves the height to the table's automatic dimension. A path beyond the data gets
    // the same answer, which avoids reading an item that is not there.
    if (style_.chooserRows || path.row < 0 || path.row >= long(rows.size()))
        return std::nullopt; // the chooser's rows are 90 by their constraint
    return ATHomePageListCell::rowHeightFor(*rows[std::size_t(path.row)]);
}

void ATBrandListControllerBase::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    // Comes before the range check, so the highlight goes away even when the path no longer
    // matches an item.
    table.deselectRowAtIndexPath(path, true);
    const auto& rows = dataList();
    if (path.row >= 0 && path.row < long(rows.size()))
        didSelectBrand(rows[std::size_t(path.row)]);
}

void ATBrandListControllerBase::scrollViewDidScroll(UIScrollView& scroll) {
    // The list, the header and the enclosing pager all depend on this one event, because the table
    // has a single delegate. Each may be absent, so each is checked separately.
    if (list_)
        list_->scrollViewDidScroll(scroll);
    if (header_)
        header_->scrollViewDidScroll(scroll);
    if (scrollCallback)
        scrollCallback(scroll);
}

void ATBrandListControllerBase::scrollViewDidEndDragging(UIScrollView& scroll, bool) {
    // The header also needs the end of the drag, which scrollViewDidScroll does not report, to
    // react to the release of a pull.
    if (header_)
        header_->scrollViewDidEndDragging(scroll);
}
