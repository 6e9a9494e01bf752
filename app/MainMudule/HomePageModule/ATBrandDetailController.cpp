// The brand's page: its load, the pinned pager, the bar, the favourites and the row actions.
#include "MainMudule/HomePageModule/ATBrandDetailController.h"

#include "Classes/Manager/ATLocationManager.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/HomePageModule/ATBrandDetailCell.h"
#include "MainMudule/HomePageModule/ATBrandDetailSubInfoController.h"
#include "MainMudule/HomePageModule/ATBrandDetailSubPhotoController.h"
#include "MainMudule/HomePageModule/ATBrandListController.h"
#include "MainMudule/HomePageModule/ATServiceChat.h"
#include "MainMudule/HomePageModule/Model/ATDetailBrandItem.h"
#include "MainMudule/HomePageModule/Report/ATOwnerListController.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIScreen.h"

#include <cmath>
#include <cstdio>

namespace {

// Loads one brand and shows its photos, sellers and tabs in a single scrolling page. The answer
// lands in topBrandItem_, which the store table, the bar and the intro tab read, so it is set
// before any of them is refreshed. The store table is the pager's header and does not scroll by
// itself: its laid-out height is measured and handed to the pager. Favourite taps show the wanted
// state through the pending fields and change the model only when the server agrees. Network and
// button closures hold the controller weakly, so a late answer after the page has gone does
// nothing.
std::string sixDecimals(double value) {
    // A coordinate needs at most 11 characters ("-180.000000"); snprintf would cut a longer text
    // at 31 and still terminate it.
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

double screenWidth() {
    return UIScreen::mainScreen().bounds().size.width;
}

} // namespace

// The pin offset, the bar's frame and the scroll position where the bar changes colour are all
// taken from this one value, so they stay in step.
double ATBrandDetailController::barHeight() {
    return ATHasHomeIndicatorInset() ? 88 : 64;
}

// Rounds up to whole points: a width of 390 gives 327.6, hence 328.
double ATBrandDetailController::carouselHeight(double width) {
    return std::ceil(0.84 * width);
}

// The order matters. The load starts first, but its answer uses the table, pager and bar, so it
// must arrive after this method has built them. titles_ is filled before createPager because the
// pager takes its page count from it. The pager is added above the bar, so the bar is brought
// forward last.
void ATBrandDetailController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    reqForData();
    createUI();
    titles_ = {"案例欣赏", "产品图", "风格图", "介绍"};
    createPager();
    view()->bringSubviewToFront(navView_);
}

void ATBrandDetailController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // The saved bar state is kept so that viewWillDisappear can hand the same value back to leave.
    pageBar_ = PageBarPreferences::enter(*this, true, false, animated);
    if (detailHeader_)
        detailHeader_->adjustWhenControllerViewWillAppear();
}

void ATBrandDetailController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    PageBarPreferences::leave(*this, pageBar_, animated);
}

// Builds the store table and the bar. Only the bar is added to the view here; the table reaches
// the screen through tableHeaderViewInPagerView, so this has to run before createPager.
void ATBrandDetailController::createUI() {
    const double W = screenWidth();
    // Starts at the height of the carousel alone, as there are no rows before the answer;
    // layoutHeader enlarges it later.
    listTableView_ = UITableView::create(CGRectMake(0, 0, W, carouselHeight(W)));
    listTableView_->setBackgroundColor(UIColor::whiteColor());
    listTableView_->separatorStyle = UITableViewCellSeparatorStyle::none;
    listTableView_->estimatedRowHeight = 118;
    listTableView_->rowHeight = UITableViewAutomaticDimension;
    listTableView_->setTableFooterView(UIView::create());
    // The pager scrolls the whole page. A table scrolling inside it would compete for the same
    // drag.
    listTableView_->setScrollEnabled(false);
    listTableView_->registerCell("ATBrandDetailCell", [](const std::string& id) {
        return std::make_shared<ATBrandDetailCell>(UITableViewCellStyle::defaultStyle, id);
    });
    listTableView_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    listTableView_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));

    detailHeader_ = BannerCarouselView::create(CGRectMake(0, 0, W, carouselHeight(W)));
    detailHeader_->setBackgroundColor(UIColor_commonBackgroundColor());
    // As the table's own header, the carousel counts in contentSize, so one measurement covers
    // photos and rows.
    listTableView_->setTableHeaderView(detailHeader_);

    navView_ = ATBrandDetaiNavView::create();
    // Stays off until applyAnswer, since there is no known state to toggle before that.
    navView_->setCollectEnabled(false);
    // The controller owns the bar and the bar owns these closures; a strong capture would keep all
    // of them alive after the page is popped.
    std::weak_ptr<ATBrandDetailController> weak = strongSelf(this);
    navView_->setNavBackClickBlock([weak] {
        if (auto self = weak.lock(); self && self->navigationController())
            self->navigationController()->popViewControllerAnimated(true);
    });
    navView_->setNavMsgClickBlock([weak] {
        if (auto self = weak.lock())
            at_showMessage(self->view(), "点击消息", 1.2);
    });
    navView_->setNavCollectClickBlock([weak] {
        if (auto self = weak.lock())
            self->reqForCollectBrand();
    });
    view()->addSubview(navView_);
}

// Needs titles_, listTableView_ and navView_ in place: the pager's delegate methods answer from
// them as soon as it asks for its header, tabs or pages.
void ATBrandDetailController::createPager() {
    categoryView_ = TitleTabBar::create(CGRectMake(0, 0, screenWidth(), 48));
    categoryView_->setBackgroundColor(UIColor::whiteColor());
    categoryView_->titleFont = UIFont::systemFontOfSize(16);
    categoryView_->titleSelectedFont = UIFont::boldSystemFontOfSize(17);
    categoryView_->titleColor = UIColor_textBlackColor();
    categoryView_->titleSelectedColor = UIColor_textBlackColor();
    categoryView_->titleColorGradientEnabled = true;
    categoryView_->averageCellSpacing = false;
    categoryView_->contentEdgeInsetLeft = 16; // in line with the page's text, never against the edge
    categoryView_->setClipsToBounds(true);
    categoryView_->indicator = {20, 4, 2, 2, UIColor_textBlackColor()};
    categoryView_->setTitles(titles_);

    // The controller is the pager's delegate, so header, tabs and pages all come from the
    // overrides in this class.
    pagingView_ = PinnedPagerView::create(view()->bounds(), std::shared_ptr<PinnedPagerViewDelegate>(strongSelf(this)));
    pagingView_->pinSectionHeaderVerticalOffset = barHeight(); // the tabs pin under the bar
    view()->addSubview(pagingView_);
    // The tab bar is built before the pager because it is the pinned header, but it can be tied to
    // the pages only now that the pager's container exists.
    categoryView_->setListContainer(pagingView_->listContainer());
    categoryView_->reloadData(false);
    pagingView_->reloadData();
    // The back swipe is left on when the first tab is selected, where there is no earlier tab for
    // the same swipe to reach.
    if (auto* nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(categoryView_->selectedIndex() == 0);
}

// The pager takes the full screen and the bar lies over its top 64 or 88 points, which lets the
// photos run under the bar while it is clear.
void ATBrandDetailController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    pagingView_->setFrame(CGRectMake(0, 0, screen.width, screen.height));
    navView_->setFrame(CGRectMake(0, 0, view()->bounds().size.width, barHeight()));
}

// Also serves as the retry. The location is read afresh on each call, so a retry can carry a fix
// that the first load lacked. Without a fix "lat" and "lng" are left out; without a brandItem the
// brand id goes out empty.
void ATBrandDetailController::reqForData() {
    nlohmann::json params = {{"city_code", "340100"}, {"brand_id", brandItem ? brandItem->brandId : std::string()}};
    if (const auto& fix = ATLocationManager::shared()->myLocation(); fix && fix->location) {
        // Fixed notation keeps six places: 31.8206 is sent as "31.820600".
        params["lat"] = sixDecimals(fix->location->coordinate().latitude);
        params["lng"] = sixDecimals(fix->location->coordinate().longitude);
    }
    std::weak_ptr<ATBrandDetailController> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface("qly.brand.getBrandInfo", params,
                                             [weak](unsigned status, std::int32_t, const std::optional<std::string>&,
                                                    const std::optional<nlohmann::json>& data) {
                                                 auto self = weak.lock();
                                                 if (!self)
                                                     return;
                                                 if (status != 0) {
                                                     // The retry closure is stored with the view, so it
                                                     // takes its own weak pointer. It removes the
                                                     // placeholder before loading, so a second failure
                                                     // puts up a new one.
                                                     yf_showPlaceholderViewWithType(self->view(), 6, [weak] {
                                                         if (auto me = weak.lock()) {
                                                             yf_removePlaceholderView(me->view());
                                                             me->reqForData();
                                                         }
                                                     });
                                                     // The placeholder has just been added on top;
                                                     // without this it would cover the back button.
                                                     self->view()->bringSubviewToFront(self->navView_);
                                                     return;
                                                 }
                                                 // A successful answer with missing or non-object
                                                 // data is treated as {}, so applyAnswer still runs.
                                                 self->applyAnswer(
                                                     data && data->is_object() ? *data : nlohmann::json::object());
                                             });
}

// The model is replaced first because every reload below reads it through the delegate methods.
// The header is measured only after the table has reloaded, and the collect button is enabled only
// once there is a flag to toggle.
void ATBrandDetailController::applyAnswer(const nlohmann::json& data) {
    // A failed conversion falls back to a default item, so topBrandItem_ is non-null from here on;
    // the collect completion relies on that.
    topBrandItem_ = std::make_shared<ATDetailTotalBrandItem>(
        ATDetailTotalBrandItem::keyTable().fromJson(data).value_or(ATDetailTotalBrandItem{}));
    listTableView_->reloadData();
    categoryView_->reloadData(false);
    pagingView_->reloadData();
    layoutHeader();
    navView_->configCollectStatus(topBrandItem_->isCollected);
    navView_->setCollectEnabled(true);
    detailHeader_->setImageURLStringsGroup(topBrandItem_->picList);
}

// Measures the table and stretches it to its full content. At a width of 390 with two sellers that
// is 328 + 2 × 268 = 864. The frame is set before the pager is told to resize.
void ATBrandDetailController::layoutHeader() {
    // The header is what the store table lays out: the carousel and every row, nothing budgeted.
    listTableView_->layoutIfNeeded();
    const double height = listTableView_->contentSize().height;
    CGRect frame = listTableView_->frame();
    frame.size.height = height;
    listTableView_->setFrame(frame);
    pagingView_->resizeTableHeaderViewHeight();
}

// The carousel's height is the lower limit, so the tabs never sit over the photos, even with no
// sellers. The layout pass comes first because contentSize may be stale after a reload.
double ATBrandDetailController::tableHeaderViewHeightInPagerView() {
    // The store table as laid out: its header (the carousel) and its rows.
    listTableView_->layoutIfNeeded();
    return std::max(carouselHeight(screenWidth()), listTableView_->contentSize().height);
}

// The index follows the order of titles_: 0, 1 and 2 give galleries of type 3, 1 and 2, and 3
// gives the intro. Anything else returns null. Each page is also added as a child controller,
// which keeps it alive and in the controller hierarchy.
std::shared_ptr<PagingListViewDelegate> ATBrandDetailController::initListAtIndex(long index) {
    if (index == 3) {
        auto info = std::make_shared<ATBrandDetailSubInfoController>();
        // The text is passed on when the page is made; before the answer there is none, so the
        // model has to be set before the pager reloads.
        info->setDetailText(topBrandItem_ ? std::optional<std::string>(topBrandItem_->detail) : std::nullopt);
        addChildViewController(info);
        return info;
    }
    static const unsigned kTypes[] = {3, 1, 2};
    if (index < 0 || index > 2)
        return nullptr;
    auto photos = std::make_shared<ATBrandDetailSubPhotoController>();
    photos->setType(kTypes[index]);
    photos->setBrandId(brandItem ? brandItem->brandId : std::string());
    addChildViewController(photos);
    return photos;
}

void ATBrandDetailController::mainTableViewDidScroll(UIScrollView& scroll) {
    const double y = scroll.contentOffset().y;
    const double H = detailHeader_->frame().size.height;
    // With a width of 390 and a bar of 88 the carousel is 328 high, so the bar turns solid at an
    // offset of 240, when the photos' lower edge meets its own.
    navView_->configStateWithClearColor(!(y + barHeight() >= H));
    downPullGes_ = y - lastOffsetY_ > 0;
    lastOffsetY_ = y;
}

std::optional<bool> ATBrandDetailController::mainTableShouldRecognizeSimultaneouslyWith(UIGestureRecognizer& other) {
    // Swiping through the photos does not move the page.
    if (detailHeader_ && &other == detailHeader_->panGestureRecognizer().get())
        return false;
    // No ruling for other gestures; the decision stays with the pager.
    return std::nullopt;
}

// Zero before the answer, which leaves just the carousel.
long ATBrandDetailController::numberOfRowsInSection(UITableView&, long) {
    return topBrandItem_ ? long(topBrandItem_->brandList.size()) : 0;
}

// Must match the cell's hand-made layout, as layoutHeader builds the page header's height from
// these rows.
std::optional<double> ATBrandDetailController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return ATBrandDetailCell::kRowHeight;
}

// Cells are reused, so the seller, the pending state and all four callbacks are set again on every
// pass. A callback receives the cell's current seller as its argument, so none captures one that
// could go stale.
std::shared_ptr<UITableViewCell> ATBrandDetailController::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ATBrandDetailCell>(
        table.dequeueReusableCellWithIdentifier("ATBrandDetailCell", path));
    if (!cell || !topBrandItem_ || path.row < 0 || path.row >= long(topBrandItem_->brandList.size()))
        return cell;
    const auto& seller = topBrandItem_->brandList[std::size_t(path.row)];
    auto pending = sellerPending_.find(seller->sellerId);
    // Three cases: no entry shows the seller's own flag, true shows a requested collect and false
    // a requested cancel. Passing a plain bool would lose the difference between false and no
    // request.
    cell->configList(seller, pending == sellerPending_.end() ? std::nullopt : std::optional<bool>(pending->second));
    std::weak_ptr<ATBrandDetailController> weak = strongSelf(this);
    cell->clickDetailNavigateBlock = [weak](const std::shared_ptr<ATDetailBrandItem>& s) {
        if (auto self = weak.lock())
            self->clickNavigateBtn(s);
    };
    cell->clickDetailCollectBlock = [weak](const std::shared_ptr<ATDetailBrandItem>& s) {
        if (auto self = weak.lock())
            self->reqForCollectStore(s);
    };
    // The chat is not tied to a seller, so the argument is ignored.
    cell->clickDetailChatBlock = [weak](const std::shared_ptr<ATDetailBrandItem>&) {
        if (auto self = weak.lock())
            ATServiceChat::openFrom(*self);
    };
    cell->clickDetailRecommendBlock = [weak](const std::shared_ptr<ATDetailBrandItem>& s) {
        auto self = weak.lock();
        if (!self || !self->navigationController())
            return;
        auto owners = std::make_shared<ATOwnerListController>();
        owners->setSourceBrandItem(s);
        self->navigationController()->pushViewController(owners, true);
    };
    return cell;
}

void ATBrandDetailController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    // Clears the highlight first, so the row is not still marked when the user comes back.
    table.deselectRowAtIndexPath(path, true);
    if (topBrandItem_ && path.row >= 0 && path.row < long(topBrandItem_->brandList.size()))
        openStoreList(topBrandItem_->brandList[std::size_t(path.row)]);
}

// Does nothing without a navigation controller or a seller. The store list reports favourite
// changes back through sellerStateChanged, which keeps this page's rows in line with it.
void ATBrandDetailController::openStoreList(const std::shared_ptr<ATDetailBrandItem>& seller) {
    auto* nav = navigationController();
    if (!nav || !seller)
        return;
    auto stores = std::make_shared<ATBrandListController>();
    stores->setSourceBrandItem(seller);
    stores->setBrandId(brandItem ? brandItem->brandId : std::string());
    stores->setSellerId(seller->sellerId);
    stores->setEnableBottomMenu(true);
    std::weak_ptr<ATBrandDetailController> weak = strongSelf(this);
    stores->setStoreCollectStatusChangedBlock([weak](const std::string& sellerId, bool collected) {
        if (auto self = weak.lock())
            self->sellerStateChanged(sellerId, collected);
    });
    nav->pushViewController(stores, true);
}

// Changes the flag and redraws. There is no early exit from the loop, because the same seller id
// may stand in several rows. The list's entries are dereferenced unchecked, so it must hold no
// nulls.
void ATBrandDetailController::sellerStateChanged(const std::string& sellerId, bool collected) {
    if (!topBrandItem_)
        return;
    for (const auto& seller : topBrandItem_->brandList)
        if (seller->sellerId == sellerId)
            seller->isCollected = collected;
    listTableView_->reloadData();
}

void ATBrandDetailController::clickNavigateBtn(const std::shared_ptr<ATDetailBrandItem>& seller) {
    if (!seller)
        return;
    const auto position = ATBrandDetailCell::storePosition(*seller);
    if (!position)
        return; // no store, or no position to route to
    // front() is valid here: a position exists only when the seller has a first store.
    ATControllerPushHelper::displayNavigateAlertWithTitle(seller->storeList.front().storeName, position->latitude,
                                                          position->longitude);
}

// Toggles the brand's flag. The bar shows the wanted state at once, while the model keeps the old
// one until the server confirms.
void ATBrandDetailController::reqForCollectBrand() {
    if (!topBrandItem_ || brandPending_)
        return; // not loaded yet, or a request is out
    const bool wanted = !topBrandItem_->isCollected;
    brandPending_ = wanted;
    navView_->configCollectStatus(wanted);
    navView_->setCollectEnabled(false);
    // Copied, so the completion reports the brand the request was made for even if brandItem has
    // been replaced meanwhile.
    const std::string brandId = brandItem ? brandItem->brandId : std::string();
    std::weak_ptr<ATBrandDetailController> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.brand.setUserCollect",
        {{"city_code", "340100"}, {"type", "1"}, {"brand_id", brandId}, {"state", wanted ? "1" : "0"}},
        [weak, wanted, brandId](unsigned status, std::int32_t, const std::optional<std::string>& message,
                                const std::optional<nlohmann::json>&) {
            auto self = weak.lock();
            if (!self)
                return;
            // Cleared on success and failure alike; otherwise the guard above would refuse every
            // later tap.
            self->brandPending_.reset();
            self->navView_->setCollectEnabled(true);
            if (status != 0) {
                // The model was not touched, so its flag is still the state from before the tap.
                self->navView_->configCollectStatus(self->topBrandItem_->isCollected);
                at_showError(self->view(), message, 1.2);
                return;
            }
            self->topBrandItem_->isCollected = wanted;
            self->navView_->configCollectStatus(wanted);
            if (self->storeCollectStatusChangedBlock)
                self->storeCollectStatusChangedBlock(brandId, wanted);
        });
}

// The same scheme per seller: requests for different sellers may overlap, while a second tap for
// one already in sellerPending_ is dropped. A collected seller gives wanted = false and is sent as
// state "0".
void ATBrandDetailController::reqForCollectStore(const std::shared_ptr<ATDetailBrandItem>& seller) {
    if (!seller || sellerPending_.count(seller->sellerId))
        return;
    const bool wanted = !seller->isCollected;
    const std::string sellerId = seller->sellerId;
    sellerPending_[sellerId] = wanted;
    // Redraws after the entry is stored, so cellForRowAtIndexPath finds it and every row of this
    // seller shows the wanted state.
    listTableView_->reloadData();
    std::weak_ptr<ATBrandDetailController> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface("qly.brand.setUserCollect",
                                             {{"city_code", "340100"},
                                              {"type", "2"},
                                              {"brand_id", seller->brandId},
                                              {"seller_id", sellerId},
                                              {"state", wanted ? "1" : "0"}},
                                             [weak, wanted, sellerId](unsigned status, std::int32_t,
                                                                      const std::optional<std::string>& message,
                                                                      const std::optional<nlohmann::json>&) {
                                                 auto self = weak.lock();
                                                 if (!self)
                                                     return;
                                                 // Erased before either reload below, or the rows
                                                 // would be drawn as still pending.
                                                 self->sellerPending_.erase(sellerId);
                                                 if (status != 0) {
                                                     // A redraw is enough to undo the tap, because
                                                     // isCollected was never changed.
                                                     self->listTableView_->reloadData();
                                                     at_showError(self->view(), message, 1.2);
                                                     return;
                                                 }
                                                 self->sellerStateChanged(sellerId, wanted);
                                             });
}
