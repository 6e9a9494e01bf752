// The home tab: its views, its content and cache, the category tabs and the actions of its entries.
#include "MainMudule/HomePageModule/ATHomePageController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Network/ATIMClientManager.h"
#include "Classes/Network/ATInterfaceConfig.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Screens/ATWebViewController.h"
#include "LoginModule/ATAccountManager.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/HomePageModule/ATBrandCategoryContainerController.h"
#include "MainMudule/HomePageModule/ATSearchController.h"
#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"
#include "MainMudule/HomePageModule/Report/ATOwnerListController.h"
#include "MainMudule/HomePageModule/Report/ATRecommendDetailController.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "WorkTasks/Employer/ATBothWorkContainerController.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controllers/UITabBarController.h"
#include "uikit/controls/UITabBar.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIScreenEdgePanGestureRecognizer.h"

namespace {

// Runs a screen made of a top bar, a header and category tabs over paged lists. Content comes
// first from the member's cached copy and then from the server, both through applyContent; a
// successful content answer then requests the categories, which rebuild the tabs and pages. The
// pager calls back for the header height and the lists, so header_, titles_ and categories_ must
// be up to date before it reloads. Taps on the entries pass one gate before a screen is pushed.
double topBarHeight() {
    return ATHasHomeIndicatorInset() ? 88 : 64;
}

double tabBarHeight() {
    return ATHasHomeIndicatorInset() ? 83 : 49;
}

} // namespace

std::string ATHomePageController::cacheText(const nlohmann::json& data) {
    // Works on a copy, since the caller's data is const. The object check matters because erasing
    // by key throws on other JSON types.
    nlohmann::json kept = data;
    if (kept.is_object())
        kept.erase("report_list"); // the owners' names and addresses stay on the server
    return kept.dump();
}

std::string ATHomePageController::cacheKeyForMember() const {
    auto account = ATAccountManager::currentAccount();
    // The id becomes text because it serves as a JSON object key. Without an account the key is
    // "0", so signed-out content has its own entry.
    return std::to_string(account ? account->uid : 0);
}

void ATHomePageController::viewDidLoad() {
    UIViewController::viewDidLoad();
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    // The views come first because readCacheData fills header_ and reloads pagerView_. The cache
    // is read before the request so that stored content can show while the answer is awaited.
    buildViews();
    readCacheData();
    reqForComplexInfo();
    observeNotifications();
}

void ATHomePageController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Covers a role change made on a screen pushed from here: coming back runs this check before
    // the rows are seen again.
    refillRowsIfRoleChanged();
    if (auto* nav = navigationController()) {
        // Repeated on each appearance because viewWillDisappear brings the bar back.
        nav->setNavigationBarHidden(true, animated);
        nav->navigationBar()->setBarTintColor(UIColor::whiteColor());
    }
}

void ATHomePageController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    // The bar is hidden for this screen only: the screens it pushes (the categories, the link targets) show theirs.
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void ATHomePageController::buildViews() {
    UIView& root = *view();
    root.setBackgroundColor(UIColor_commonBackgroundColor());
    const double W = UIScreen::mainScreen().bounds().size.width;
    // The blocks below are stored in views this controller owns, so they hold it weakly; a strong
    // capture would form a cycle and keep the screen alive.
    std::weak_ptr<ATHomePageController> weak = strongSelf(this);

    auto nav = ATHomePageNavView::create(CGRectMake(0, 0, W, topBarHeight()));
    nav->updateSearchPlaceholderText(std::string("搜索"));
    nav->navCityClickBlock = [] {};
    nav->navScanClickBlock = [] {};
    nav->navSearchClickBlock = [weak] {
        if (auto self = weak.lock())
            self->openSearch();
    };
    root.addSubview(nav);
    // navView_ is a weak reference, and the root view's subview list is what keeps the bar alive.
    // Hence the lock() wherever it is used later.
    navView_ = nav;

    // Must exist before the pager reloads, because tableHeaderViewHeightInPagerView reads its
    // content height.
    header_ = ATHomePageHeader::initWithFrame(CGRectMake(0, 0, W, 402));
    header_->setBackgroundColor(UIColor_commonBackgroundColor());
    header_->clickPageHeaderBlock = [weak](long tag) {
        if (auto self = weak.lock())
            self->dispatchHeaderTag(tag);
    };
    header_->clickPageHeaderGriBlock = [weak](const std::shared_ptr<ATHomeGridItem>& item) {
        if (auto self = weak.lock())
            self->openGridItem(item);
    };
    header_->clickReportUserBlock = [weak](const std::shared_ptr<ATRecommendListItem>& report) {
        if (auto self = weak.lock())
            self->openReport(report);
    };

    categoryView_ = TitleTabBar::create(CGRectMake(0, 0, W, 48));
    categoryView_->setBackgroundColor(UIColor::whiteColor());
    categoryView_->titleFont = UIFont::systemFontOfSize(16);
    categoryView_->titleSelectedFont = UIFont::boldSystemFontOfSize(17);
    categoryView_->titleColor = UIColor_textBlackColor();
    categoryView_->titleSelectedColor = UIColor_textBlackColor();
    categoryView_->averageCellSpacing = false;
    categoryView_->contentEdgeInsetLeft = 10;
    categoryView_->setClipsToBounds(true);
    categoryView_->layer().setCornerRadius(10);
    categoryView_->indicator = {34, 4, 2, 2, UIColor_mainColor()};
    categoryView_->didSelectedItemAtIndex = [weak](long index) {
        if (auto self = weak.lock())
            self->updateBackSwipe(index);
    };

    const double top = topBarHeight();
    // A first estimate from fixed bar heights: on a screen 812 high with a home indicator, 812 -
    // 88 - 83 = 641. viewDidLayoutSubviews replaces it with measured values.
    const double height = UIScreen::mainScreen().bounds().size.height - top - tabBarHeight();
    pagerView_ = PinnedPagerView::create(CGRectMake(0, top, W, height),
                                         std::shared_ptr<PinnedPagerViewDelegate>(strongSelf(this)));
    pagerView_->listContainer()->setBackgroundColor(UIColor::whiteColor());
    categoryView_->setListContainer(pagerView_->listContainer());
    auto& main = *pagerView_->mainTableView();
    main.setBackgroundColor(UIColor_commonBackgroundColor());
    background_ = UIImageView::create(UIImage::imageNamed("icon_homePage_header_bg"));
    // Half of the picture lies above the content's top edge, so pulling down uncovers more of it
    // instead of a bare strip. Index 0 keeps it behind the table's other subviews.
    background_->setFrame(CGRectMake(0, -200, W, 400));
    main.insertSubviewAtIndex(background_, 0);
    refresh_ = RefreshHeader::headerWithRefreshingBlock([weak] {
        if (auto self = weak.lock())
            self->reqForComplexInfo();
    });
    refresh_->attachTo(pagerView_->mainTableView());
    root.addSubview(pagerView_);
    pagerView_->reloadData();
    updateBackSwipe(0);
}

void ATHomePageController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    // Measured now that the window (and its safe area) is there: the top bar, and the app's tab bar over the page's
    // bottom, which the pager must end above so that no row lies under it.
    const CGSize size = view()->bounds().size;
    const double top = topBarHeight();
    auto* shell = tabBarController();
    // Without a tab bar controller, or with its bar hidden, the pager reaches the bottom of the
    // view.
    const double bottom = shell && !shell->tabBar()->isHidden() ? shell->tabBar()->frame().size.height : 0;
    if (auto nav = navView_.lock())
        nav->setFrame(CGRectMake(0, 0, size.width, top));
    const CGRect pager = CGRectMake(0, top, size.width, std::max(0.0, size.height - top - bottom));
    // This method can run many times with unchanged bounds; the comparison avoids setting an equal
    // frame and causing needless layout of the pager.
    if (pagerView_->frame() != pager)
        pagerView_->setFrame(pager);
}

void ATHomePageController::observeNotifications() {
    std::weak_ptr<ATHomePageController> weak = strongSelf(this);
    for (const char* name : {ATUserDidLoginSuccessNotification, ATUserDidUDPExistSuccessNotification,
                             ATUserDidExistForReqErrorNotification, ATPageRefreshOfRecommandCreateNoti}) {
        // The sign-in, sign-out and refresh notifications share one reaction: content and profile
        // are both fetched again.
        NSNotificationCenter::defaultCenter().addObserver(weak, name, [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->refreshData();
        });
    }
}

// Shared by the cached and the fetched content. The item must not be null, as its search word is
// read directly; it is also kept so that openSearch can offer the same word. The caller decides
// whether the pager needs a reload or a new header height.
void ATHomePageController::applyContent(const std::shared_ptr<ATHomeComplexInfoItem>& item) {
    complexInfoItem_ = item;
    header_->configComplexInfoItem(item);
    if (auto nav = navView_.lock())
        nav->updateSearchPlaceholderText(item->firstSearchWord());
}

void ATHomePageController::readCacheData() {
    // The stored value is an object from member key to a string of JSON text. A missing entry or
    // one of another type counts as no cache, and the screen waits for the server.
    const auto stored = NSUserDefaults::standardUserDefaults().objectForKey(ATUserDefaultsOfHomePageData);
    if (!stored || !stored->is_object())
        return;
    auto entry = stored->find(cacheKeyForMember());
    if (entry == stored->end() || !entry->is_string())
        return;
    // The last argument turns exceptions off, so damaged text gives a discarded value instead of a
    // throw.
    const nlohmann::json data = nlohmann::json::parse(entry->get<std::string>(), nullptr, false);
    auto record = ATHomeComplexInfoItem::keyTable().fromJson(data);
    if (!record)
        return;
    applyContent(std::make_shared<ATHomeComplexInfoItem>(std::move(*record)));
    pagerView_->reloadData();
    // These counts describe the header as now laid out. The next answer is compared with them to
    // decide whether its height must change.
    gridCount_ = complexInfoItem_->gridList.size();
    reportCount_ = complexInfoItem_->reportList.size();
    isCacheDataLoaded_ = true;
}

void ATHomePageController::reqForComplexInfo() {
    std::weak_ptr<ATHomePageController> weak = strongSelf(this);
    // The answer is the content of the member signed in now: it is cached under that member, whoever is signed in
    // when it arrives.
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.advertising.getIndexContent", nlohmann::json::object(),
        [weak, memberKey = cacheKeyForMember()](unsigned status, std::int32_t, const std::optional<std::string>&,
                                                const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self)
                return;
            auto record = status == 0 && data ? ATHomeComplexInfoItem::keyTable().fromJson(*data) : std::nullopt;
            if (!record) {
                // On success the pull-down is ended by the category answer. This path never
                // requests the categories, so it has to end it here.
                self->refresh_->endRefreshing();
                // The placeholder appears when there is nothing to show; after a cached or earlier
                // answer, a failed refresh leaves that content on screen.
                if (!self->isCacheDataLoaded_ && !self->complexInfoItem_) {
                    // The retry block is handed to a view under this controller, so it takes a
                    // fresh weak reference rather than the strong self of this callback.
                    std::weak_ptr<ATHomePageController> again = self;
                    yf_showPlaceholderViewWithType(self->pagerView_, 6, [again] {
                        if (auto me = again.lock()) {
                            yf_removePlaceholderView(me->pagerView_);
                            me->reqForComplexInfo();
                            me->reqBrandCategory();
                        }
                    });
                }
                return;
            }
            yf_removePlaceholderView(self->pagerView_);
            self->applyContent(std::make_shared<ATHomeComplexInfoItem>(std::move(*record)));
            const std::size_t grid = self->complexInfoItem_->gridList.size();
            const std::size_t reports = self->complexInfoItem_->reportList.size();
            // Without a cached start the pager reloads fully. After one, a resize is enough, and
            // just when a count differs: 8 grid items and 0 reports followed by 8 and 3 resizes,
            // while 8 and 3 again does not.
            if (!self->isCacheDataLoaded_)
                self->pagerView_->reloadData();
            else if (grid != self->gridCount_ || reports != self->reportCount_)
                self->pagerView_->resizeTableHeaderViewHeight();
            self->gridCount_ = grid;
            self->reportCount_ = reports;
            self->reqBrandCategory();
            auto& defaults = NSUserDefaults::standardUserDefaults();
            // Reads the whole object, replaces one entry and writes it back, so other members'
            // entries survive. A value that is not an object is replaced by an empty one first.
            nlohmann::json cache = defaults.objectForKey(ATUserDefaultsOfHomePageData).value_or(nlohmann::json());
            if (!cache.is_object())
                cache = nlohmann::json::object();
            // data has a value here, because a record is made only from a successful answer that
            // carried data.
            cache[memberKey] = cacheText(*data);
            defaults.setObject(cache, ATUserDefaultsOfHomePageData);
            (void)defaults.synchronize();
        });
}

void ATHomePageController::reqBrandCategory() {
    std::weak_ptr<ATHomePageController> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.indexBrand.getTopCategory", nlohmann::json::object(),
        [weak](unsigned status, std::int32_t, const std::optional<std::string>&,
               const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self)
                return;
            // The pull-down ends whatever the answer, so a failed category request does not leave it spinning.
            self->refresh_->endRefreshing();
            if (status != 0)
                return;
            const nlohmann::json list = data && data->is_object() ? data->value("list", nlohmann::json()) : nullptr;
            // titles_ has one more entry than categories_, the fixed first tab, and both are
            // rebuilt together. Three categories give four titles, and tab 3 belongs to
            // categories_[2], the offset initListAtIndex relies on.
            self->categories_.clear();
            self->titles_ = {"推荐品牌"};
            for (auto& item : ATBrandCategoryItem::keyTable().arrayFromJson(list)) {
                self->titles_.push_back(item.tabTitle());
                self->categories_.push_back(std::make_shared<ATBrandCategoryItem>(std::move(item)));
            }
            self->categoryView_->setTitles(self->titles_);
            // The new list may be shorter or in another order, so the old selection could point at
            // a different category. Selection returns to the first tab, and the swipe-back state
            // is set to match below.
            self->categoryView_->setDefaultSelectedIndex(0);
            self->categoryView_->reloadData(false);
            self->pagerView_->reloadData();
            self->updateBackSwipe(0);
        });
}

void ATHomePageController::refreshData() {
    reqForComplexInfo();
    std::weak_ptr<ATHomePageController> weak = strongSelf(this);
    // The profile arrives separately from the content, and the rows depend on the role state in
    // it, so the check runs when that request completes, whatever its result.
    ATAccountManager::reqCurrentUserInfoComplicationBlock([weak](bool) {
        if (auto self = weak.lock())
            self->refillRowsIfRoleChanged();
    });
}

void ATHomePageController::refillRowsIfRoleChanged() {
    // Rows show the bonus figures by the account's role state, which the profile answer and the role page change:
    // the lists made so far fill their rows again when it differs from what they show.
    const auto account = ATAccountManager::currentAccount();
    // No account counts as not approved, so signing out also triggers a refill if the rows were
    // showing the approved state.
    const bool approved = account && account->professionStatus == 2;
    if (approved == rowsApproved_)
        return;
    // Recorded before the loop, so later calls with the same state return early. Lists not made
    // yet are not in validLists and need no refill.
    rowsApproved_ = approved;
    for (const auto& [index, list] : pagerView_->listContainer()->validLists())
        if (auto page = std::dynamic_pointer_cast<ATHomePageListController>(list))
            if (auto table = std::dynamic_pointer_cast<UITableView>(page->listScrollView()))
                table->reloadData();
}

double ATHomePageController::tableHeaderViewHeightInPagerView() {
    return header_->contentHeight();
}

std::shared_ptr<PagingListViewDelegate> ATHomePageController::initListAtIndex(long index) {
    auto list = std::make_shared<ATHomePageListController>();
    if (index == 0) {
        // Tab 0 has no category item and is marked as the recommendation list instead; tab 1 takes
        // categories_[0].
        list->setIsRecommendBrand(true);
    } else if (index - 1 < long(categories_.size())) {
        list->setCategoryItem(categories_[std::size_t(index - 1)]);
    } else {
        // Reached for an index past the last category: with three categories, index 4 gives no
        // list.
        return nullptr;
    }
    addChildViewController(list);
    return list;
}

// Returns null for a page that has not been made yet, so callers must check the result.
std::shared_ptr<ATHomePageListController> ATHomePageController::listAt(long index) const {
    const auto& lists = pagerView_->listContainer()->validLists();
    auto it = lists.find(index);
    return it == lists.end() ? nullptr : std::dynamic_pointer_cast<ATHomePageListController>(it->second);
}

void ATHomePageController::mainTableViewDidScroll(UIScrollView& scroll) {
    refresh_->scrollViewDidScroll(scroll);
    // Past 50 points of scrolling the picture is hidden, so it does not show behind the lists
    // further down; scrolling back reveals it.
    background_->setHidden(scroll.contentOffset().y > 50);
}

void ATHomePageController::mainTableViewDidEndDragging(UIScrollView& scroll, bool) {
    refresh_->scrollViewDidEndDragging(scroll);
}

// The recogniser is the navigation stack's own. Enabled on later tabs, it could take a right swipe
// meant to turn back one page.
void ATHomePageController::updateBackSwipe(long index) {
    if (auto* nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(index == 0);
}

// A false result means the caller must stop; the entry actions here test it before they build or
// push a screen.
bool ATHomePageController::passGate() {
    return ATControllerPushHelper::presentLoginController(strongSelf(this));
}

void ATHomePageController::push(const std::shared_ptr<UIViewController>& screen) {
    if (auto* nav = navigationController())
        nav->pushViewController(screen, true);
}

void ATHomePageController::dispatchHeaderTag(long tag) {
    if (!passGate())
        return;
    // Builds the work screen with its starting tab set before the push: tags 2 and 6 open page 0,
    // tag 3 opens page 1.
    auto work = [](long page) {
        auto screen = std::make_shared<ATBothWorkContainerController>();
        screen->defalutSelectIndex = page;
        return screen;
    };
    switch (tag) {
        case 0:
            return push(std::make_shared<ATBrandCategoryContainerController>());
        case 1:
        case 5:
            return push(std::make_shared<ATOwnerListController>());
        case 2:
        case 6:
            return push(work(0));
        case 3:
            return push(work(1));
        case 4: {
            auto web = std::make_shared<ATWebViewController>();
            web->url = ATInterfaceConfig::shared().rankUrl();
            return push(web);
        }
        default:
            return;
    }
}

void ATHomePageController::openGridItem(const std::shared_ptr<ATHomeGridItem>& item) {
    if (!item || !passGate())
        return;
    std::weak_ptr<ATHomePageController> weak = strongSelf(this);
    ATControllerPushHelper::getTargetControllerWithPushInfo(
        item->jumpDic, [weak](bool handled, std::shared_ptr<UIViewController> target) {
            // The target is resolved through a callback, so the screen may be gone by then. A
            // handled link without a target pushes nothing.
            if (auto self = weak.lock(); self && handled && target)
                self->push(target);
        });
}

void ATHomePageController::openReport(const std::shared_ptr<ATRecommendListItem>& report) {
    if (!report || !passGate())
        return;
    auto detail = std::make_shared<ATRecommendDetailController>();
    // Set before the push, so the detail screen has its report by the time it is shown.
    detail->recommendListItem = report;
    push(detail);
}

void ATHomePageController::openSearch() {
    if (!passGate())
        return;
    auto search = std::make_shared<ATSearchController>();
    // Before the first content, cached or fetched, there is no search word, and the search screen
    // gets an empty optional.
    search->setTextPlaceholder(complexInfoItem_ ? complexInfoItem_->firstSearchWord() : std::nullopt);
    push(search);
}
