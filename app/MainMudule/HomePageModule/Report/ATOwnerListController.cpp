// The owner list.
#include "MainMudule/HomePageModule/Report/ATOwnerListController.h"

#include "MainMudule/HomePageModule/ATBrandListControllerBase.h"
#include "MainMudule/HomePageModule/Report/ATOwnerCreateController.h"
#include "MainMudule/HomePageModule/Report/ATOwnerListCell.h"
#include "MainMudule/HomePageModule/Report/ATReportNotifications.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"

// Lists the owners page by page and opens the report form for a new or a chosen one. The rows live
// in list_: a pull on the header, the screen appearing and the notification of a sent report all
// reload its first page, and its didChange block then refreshes the table. The table reads its
// rows back through dataList(). Both the button and a row tap go through openForm.
ATOwnerListController::~ATOwnerListController() {
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

void ATOwnerListController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("业主列表");
    view()->setBackgroundColor(UIColor::whiteColor());
    // Shared by the blocks below. They are stored in objects this screen owns, so strong captures
    // would keep the screen alive for good.
    std::weak_ptr<ATOwnerListController> weak = strongSelf(this);

    table_ = UITableView::create(CGRectZero);
    table_->setBackgroundColor(UIColor::whiteColor());
    table_->separatorColor = UIColor_tableViewSeparatorColor();
    table_->separatorInset = UIEdgeInsetsMake(0, 15, 0, 0);
    // Each cell's own height constraint decides the row height; the estimate below only serves
    // until a cell has been measured.
    table_->rowHeight = UITableViewAutomaticDimension;
    table_->estimatedRowHeight = 60;
    // An empty footer stops the table from drawing separators for blank rows below the last owner.
    table_->setTableFooterView(UIView::create());
    table_->registerCell("ATOwnerListCell", [](const std::string& id) {
        return std::make_shared<ATOwnerListCell>(UITableViewCellStyle::defaultStyle, id);
    });
    table_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    table_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    view()->addSubview(table_);
    header_ = RefreshHeader::headerWithRefreshingBlock([weak] {
        if (auto self = weak.lock())
            self->list_->loadFirstPage();
    });
    header_->attachTo(table_);

    bottomBar_ = UIView::create();
    bottomBar_->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(bottomBar_);
    createBtn_ = ATGradientButton::create();
    createBtn_->setTitle("新增业主", UIControlStateNormal);
    createBtn_->setMCornerRadius(22);
    createBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->openForm(nullptr);
        },
        UIControlEventTouchUpInside);
    bottomBar_->addSubview(createBtn_);

    list_ = std::make_shared<ATPagedList<ATOwnerListItem>>("qly.report.getOwnerList", at_catalogueSender());
    list_->emptyPlaceholder = {4, "暂无邀请人", true};
    list_->bind(table_, table_);
    // Set before the first load, so that its result cannot be missed. The block ends the header's
    // refreshing whichever load caused the change, and reloads the table so that its row count
    // follows the list.
    list_->didChange = [weak] {
        if (auto self = weak.lock()) {
            self->header_->endRefreshing();
            self->table_->reloadData();
        }
    };
    list_->loadFirstPage();
    // Reloads the list while the form or the result screen still covers it, so the new report's
    // owner can be there before the user returns.
    NSNotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<const void>(strongSelf(this)), ATPageRefreshOfRecommandCreateNoti, [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->refreshData();
        });
}

void ATOwnerListController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
    refreshData();
}

// May be called before viewDidLoad has made the list; it then does nothing.
void ATOwnerListController::refreshData() {
    if (list_)
        list_->loadFirstPage();
}

void ATOwnerListController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    // Without a home indicator the bar is 12 above the button, 44 for it and 10 below, 66 in all;
    // with one it gains 34 points underneath and the button keeps its place. On a view 812 high
    // with the indicator, the table ends and the bar starts at 712.
    const double bar = ATHasHomeIndicatorInset() ? 100 : 66;
    table_->setFrame(CGRectMake(0, 0, size.width, std::max(0.0, size.height - bar)));
    bottomBar_->setFrame(CGRectMake(0, size.height - bar, size.width, bar));
    createBtn_->setFrame(CGRectMake(12, 12, size.width - 24, 44));
}

// The form receives the same owner object the list holds, not a copy. The brand this screen was
// opened with goes along in both cases, for a new owner as for an existing one. Without a
// navigation controller the form is simply dropped.
void ATOwnerListController::openForm(const std::shared_ptr<ATOwnerListItem>& owner) {
    auto form = std::make_shared<ATOwnerCreateController>();
    form->setOwnerItem(owner);
    form->setSourceBrandItem(sourceBrandItem);
    if (auto* nav = navigationController())
        nav->pushViewController(form, true);
}

std::shared_ptr<UITableViewCell> ATOwnerListController::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    auto cell =
        std::dynamic_pointer_cast<ATOwnerListCell>(table.dequeueReusableCellWithIdentifier("ATOwnerListCell", path));
    const auto& rows = dataList();
    // The range is checked before the cast, since a negative row would turn into a huge index.
    if (cell && path.row >= 0 && path.row < long(rows.size()))
        cell->configList(*rows[std::size_t(path.row)]);
    return cell;
}

void ATOwnerListController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    // Clears the highlight first, so the row is not still marked when the user comes back from the
    // form.
    table.deselectRowAtIndexPath(path, true);
    const auto& rows = dataList();
    if (path.row >= 0 && path.row < long(rows.size()))
        openForm(rows[std::size_t(path.row)]);
}

// This screen is the table's delegate, so the list and the header learn of scrolling only through
// these calls. Drop either and that helper no longer follows the table.
void ATOwnerListController::scrollViewDidScroll(UIScrollView& scroll) {
    list_->scrollViewDidScroll(scroll);
    header_->scrollViewDidScroll(scroll);
}

// The header also has to hear when the finger lifts, which the scroll calls alone do not tell it.
void ATOwnerListController::scrollViewDidEndDragging(UIScrollView& scroll, bool) {
    header_->scrollViewDidEndDragging(scroll);
}
