// The mine tab: its views, its account refresh and the routes of its taps.
//
// Routes (pushed on the tab's stack unless said otherwise):
//   settings button -> ATSetListController          header info area -> ATUserInfoSetController
//   badge -> "已实名" / "等待审核中" / the ID-card step  counters -> favourites, browsing history, my reports
//   "提现记录" -> ATWithdrawRecordController         "提现" -> ATWithdrawController
//   total area -> ATPrizeRecordController           banner -> the invite-reward web page
//   tags: 0 browsing history, 1 my reports, 2 posted-task records, 3 the work container on "抢活" / "全部",
//         4 favourites, 5 invite-reward page, 7 inviter code, 8 reviewer page, 9 service chat,
//         10 common questions, 11 help centre; any other tag does nothing.
#include "MainMudule/MineModule/ATMineController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Network/ATInterfaceConfig.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "Classes/Screens/ATWebViewController.h"
#include "LoginModule/ATAccountManager.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/MineModule/ATBindInviteCodeController.h"
#include "MainMudule/MineModule/ATMineLayout.h"
#include "MainMudule/MineModule/ATMineNotifications.h"
#include "MainMudule/MineModule/ATMineServiceChat.h"
#include "MainMudule/MineModule/ATPrizeRecordController.h"
#include "MainMudule/MineModule/ATSetListController.h"
#include "MainMudule/MineModule/ATUserInfoSetController.h"
#include "MainMudule/MineModule/ATWithdrawController.h"
#include "MainMudule/MineModule/ATWithdrawRecordController.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/ATNavigationController.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "WorkTasks/Employer/ATBothWorkContainerController.h"
#include "foundation/Clock.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controllers/UITabBarController.h"
#include "uikit/controls/UINavigationBar.h"
#include "uikit/controls/UITabBar.h"
#include "uikit/drawing/UIScreen.h"

#include <cmath>

namespace {

// One second less than 7 × 86400. Compared with <=, it lets an account aged 604799 seconds still
// see the invite-code item, while one aged 604800 does not.
constexpr std::int64_t kInviteWindowSeconds = 604799;

double screenWidth() {
    return UIScreen::mainScreen().bounds().size.width;
}

// Scales a height of 85 at a width of 375 and rounds up to whole points: 320 wide gives 73, 414
// wide gives 94. createUI and layoutContent both use it, so the banner is created at the size it
// is later laid out with.
double bannerHeight() {
    return std::ceil(float(screenWidth()) / 375.0f * 85.0f);
}

} // namespace

// Sets up the page once. The observers are added here and not in commonUICreate, which runs again
// after a login or a bound invite code; adding them there would run each handler several times for
// one notification.
void ATMineController::viewDidLoad() {
    UIViewController::viewDidLoad();
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    view()->setBackgroundColor(UIColor_commonBackgroundColor());
    // Must be set before commonUICreate, because createUI sizes both coloured backgrounds with it.
    // scrollViewDidScroll later derives the pull limit from the same value.
    topBgHeight_ = ATHasHomeIndicatorInset() ? 240 : 216;
    commonUICreate();
    observeNotifications();
}

// Hides the bar again on the way back from a pushed page, since viewWillDisappear turned it on.
// The account is fetched on every appearance, so figures changed on another page show up here.
void ATMineController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
    refreshUserInfo();
}

void ATMineController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    // The bar is hidden on this page; the colour is for the pages pushed from it, which show the
    // bar.
    if (auto* nav = navigationController())
        nav->navigationBar()->setBarTintColor(UIColor::whiteColor());
}

void ATMineController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    // The pages pushed from here show the bar with its back button.
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

// Links notifications to methods without parameters. The observer and the blocks are weak, so the
// notification centre does not keep the page alive.
void ATMineController::observeNotifications() {
    auto weak = weakSelf(this);
    auto& center = NSNotificationCenter::defaultCenter();
    auto on = [&](const char* name, void (ATMineController::*handler)()) {
        // `handler` is copied into the block because the block outlives this call; `on` itself is
        // used only while this method runs, so it may capture by reference.
        center.addObserver(weak, name, [weak, handler](const NSNotification&) {
            if (auto self = weak.lock())
                ((*self).*handler)();
        });
    };
    // The handlers differ in how much they renew: a finished withdrawal and a checked identity
    // fetch the account again, a changed identity status redraws from the account at hand, and a
    // login rebuilds the page, because the grid's items depend on who is logged in.
    on(ATPageRefreshOfWithdrawFinishNoti, &ATMineController::refreshUserInfo);
    on(ATPageRefreshOfAuthStatusChangeNoti, &ATMineController::reloadTabel);
    on(ATMessageCenterOfAuthChecked, &ATMineController::refreshUserInfo);
    on(ATUserDidLoginSuccessNotification, &ATMineController::commonUICreate);
}

// Fetches the account and redraws on success; after a failure the old figures stay. It serves the
// pull to refresh as well as appearances and notifications, so the refresh header may be idle when
// the answer comes.
void ATMineController::refreshUserInfo() {
    auto weak = weakSelf(this);
    ATAccountManager::reqCurrentUserInfoComplicationBlock([weak](bool ok) {
        auto self = weak.lock();
        if (!self)
            return;
        if (ok)
            self->reloadTabel();
        // Ends the refresh after a failure too, or the header would stay in its refreshing state.
        // The test is needed because commonUICreate drops the header and makes a new one.
        if (self->refresh_)
            self->refresh_->endRefreshing();
    });
}

// Redraws the header and the earnings card. The grids are left out: an item that depends on the
// account appears or goes only when commonUICreate builds them again.
void ATMineController::reloadTabel() {
    if (auto header = statisticsView_.lock())
        header->reloadData();
    if (auto card = earnView_.lock())
        card->reloadData();
}

// Throws away the whole page and builds it again from the current account. The order matters:
// createNavView comes after createUI so that the bar lies over the scroll view, and reloadTabel
// comes last so that it fills the new views.
void ATMineController::commonUICreate() {
    // Loops over a copy, since removing a view changes the list of subviews being walked.
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(view()->subviews()))
        subview->removeFromSuperview();
    // The refresh header is held strongly, so it has to be let go here; the page's other views are
    // reached through weak references and do not outlive their removal by way of this class.
    refresh_.reset();
    createUI();
    createNavView();
    reloadTabel();
}

// The last number of an item is its tag, which didClickGridTag turns into a route, so the two must
// be changed together. `now` is in seconds like the registration time it is compared with; passing
// it in keeps the clock out of this method.
std::vector<std::shared_ptr<ATMineGridItem>> ATMineController::functionItems(std::int64_t now) {
    std::vector<std::shared_ptr<ATMineGridItem>> items = {
        ATMineGridItem::factoryItem("我的浏览", "icon_mine_grid_history", 0),
        ATMineGridItem::factoryItem("我的推荐", "icon_mine_grid_recommend", 1),
        ATMineGridItem::factoryItem("发单记录", "icon_mine_grid_billing", 2),
        ATMineGridItem::factoryItem("接单记录", "icon_mine_grid_order", 3),
        ATMineGridItem::factoryItem("我的收藏", "icon_mine_grid_collect", 4),
    };
    auto account = ATAccountManager::currentAccount();
    const bool employee = account && account->isEmployee;
    const std::int64_t inviter = account ? ATUdpNetwork::leadingInteger(account->inviterUid.value_or("")) : 0;
    const std::int64_t registered = account ? ATUdpNetwork::leadingInteger(account->regTime.value_or("")) : 0;
    // The invite-code item needs an account without an inviter that is not an employee and is
    // still inside the window. Registered at 1000000, the item shows up to 1604799 and is gone at
    // 1604800. As the employee test is opposite in the next condition, a member gets tag 7 or tag
    // 8 but never both.
    if (account && inviter < 1 && !employee && now - registered <= kInviteWindowSeconds)
        items.push_back(ATMineGridItem::factoryItem("绑定邀请码", "icon_mine_grid_inviteCode", 7));
    if (employee)
        items.push_back(ATMineGridItem::factoryItem("审核人员", "icon_mine_grid_review", 8));
    items.push_back(ATMineGridItem::factoryItem("推荐有奖", "icon_mine_grid_prize", 5));
    return items;
}

// These tags go on from those of the first grid, because both grids report to the same handler and
// a shared number would open the wrong page.
std::vector<std::shared_ptr<ATMineGridItem>> ATMineController::serviceItems() {
    return {ATMineGridItem::factoryItem("客服中心", "icon_mine_grid_customer", 9),
            ATMineGridItem::factoryItem("常见问题", "icon_mine_grid_question", 10),
            ATMineGridItem::factoryItem("帮助中心", "icon_mine_grid_help", 11)};
}

// Builds the views from back to front, then wires and places them. The layers are a fixed coloured
// background, a clear scroll view over it, and a content view that holds the header, the card, the
// banner and the two grids.
void ATMineController::createUI() {
    UIView& root = *view();
    const double width = screenWidth();
    auto top = UIView::create(CGRectMake(0, 0, width, topBgHeight_));
    top->setBackgroundColor(UIColor_mainColor());
    root.addSubview(top);
    topBackground_ = top;

    auto scroll = std::make_shared<UIScrollView>(root.bounds());
    // The page gets the scroll reports itself and passes them on to the refresh header, so the two
    // scroll methods below are needed for pull to refresh to work.
    scroll->delegate = std::shared_ptr<UIScrollViewDelegate>(strongSelf(this));
    scroll->setBackgroundColor(UIColor::clearColor());
    scroll->showsVerticalScrollIndicator = false;
    scroll->showsHorizontalScrollIndicator = false;
    scroll->alwaysBounceVertical = true;
    root.addSubview(scroll);
    scrollContainerView_ = scroll;
    auto weak = weakSelf(this);
    refresh_ = RefreshHeader::headerWithRefreshingBlock([weak] {
        if (auto self = weak.lock())
            self->refreshUserInfo();
    });
    refresh_->attachTo(scroll);

    auto content = UIView::create();
    content->setBackgroundColor(UIColor::clearColor());
    scroll->addSubview(content);
    contentView_ = content;
    // A second coloured block of the same size, but inside the content so that it moves with it.
    // At rest it covers the fixed one; during a pull the fixed one shows above it in the same
    // colour.
    auto inner = UIView::create(CGRectMake(0, 0, width, topBgHeight_));
    inner->setBackgroundColor(UIColor_mainColor());
    content->addSubview(inner);

    auto header = ATMineStatisticsView::create();
    content->addSubview(header);
    statisticsView_ = header;

    auto card = ATMineEarnView::create();
    card->setBackgroundColor(UIColor::whiteColor());
    card->setClipsToBounds(true);
    card->layer().setBorderColor(UIColor::clearColor());
    card->layer().setCornerRadius(10);
    content->addSubview(card);
    earnView_ = card;

    auto banner = BannerCarouselView::create(CGRectMake(0, 0, width - 24, bannerHeight()));
    banner->imageContentMode = UIViewContentMode::scaleAspectFill;
    banner->setBackgroundColor(UIColor_commonBackgroundColor());
    banner->setClipsToBounds(true);
    banner->layer().setCornerRadius(10);
    // The banner stores this block, so it captures itself weakly; a strong capture would make the
    // banner own itself and never be freed.
    banner->didSelectItemAtIndex = [owner = weakSelf(this),
                                    weakBanner = std::weak_ptr<BannerCarouselView>(banner)](long index) {
        auto self = owner.lock();
        auto shown = weakBanner.lock();
        if (self && shown)
            self->cycleScrollViewDidSelectItemAtIndex(*shown, index);
    };
    banner->setLocalizationImageNamesGroup({"icon_mine_ad_guide"});
    content->addSubview(banner);
    cycleView_ = banner;

    const auto now = static_cast<std::int64_t>(Clock::wallTimeNow());
    // Both grids get the same setup, and `slot` says which member receives the finished grid. The
    // items are worked out here once, so the account and the time at this moment decide what the
    // first grid offers.
    for (auto [title, items, slot] : {std::tuple{"我的功能", functionItems(now), &topGirdView_},
                                      std::tuple{"我的服务", serviceItems(), &bottomGirdView_}}) {
        auto grid = ATMineGridView::initWithTitle(title, items);
        grid->setBackgroundColor(UIColor::whiteColor());
        grid->setClipsToBounds(true);
        grid->layer().setBorderColor(UIColor::clearColor());
        grid->layer().setCornerRadius(10);
        content->addSubview(grid);
        *slot = grid;
    }
    // Both calls need every view in place: wireCallbacks passes over a missing one and
    // layoutContent then places nothing at all.
    wireCallbacks();
    layoutContent();
}

// The bar is added to the page's own view, not to the scrolling content, so it stays at the top
// while the rest moves.
void ATMineController::createNavView() {
    auto bar = ATMineNavView::create();
    bar->setFrame(CGRectMake(0, 0, screenWidth(), at_mineTopBarHeight()));
    auto weak = weakSelf(this);
    bar->navSetClickBlock = [weak] {
        if (auto self = weak.lock())
            self->push(std::make_shared<ATSetListController>());
    };
    view()->addSubview(bar);
    navView_ = bar;
}

// Sets the tap handlers on the views just built. They live in those views and vanish with them,
// which is why createUI calls this on every rebuild.
void ATMineController::wireCallbacks() {
    auto weak = weakSelf(this);
    // Wraps an action so that it runs with the live page, or not at all once the page is gone. The
    // actions take the page as a parameter and so need no capture of their own, which avoids a
    // strong hold by accident.
    auto act = [weak](auto action) {
        return [weak, action] {
            if (auto self = weak.lock())
                action(*self);
        };
    };
    if (auto header = statisticsView_.lock()) {
        header->clickInfoContainerViewBlock =
            act([](ATMineController& self) { self.push(std::make_shared<ATUserInfoSetController>()); });
        // The three counters go through the grid's tags, so a counter and its grid item always
        // open the same page.
        header->clickCollectViewBlock = act([](ATMineController& self) { self.didClickGridTag(4); });
        header->clickHistoryViewBlock = act([](ATMineController& self) { self.didClickGridTag(0); });
        header->clickRecommendViewBlock = act([](ATMineController& self) { self.didClickGridTag(1); });
        header->clickAuthBtnBlock = act([](ATMineController& self) { self.clickAuthBadge(); });
    }
    if (auto card = earnView_.lock()) {
        card->clickWithdrawRecordBlock =
            act([](ATMineController& self) { self.push(std::make_shared<ATWithdrawRecordController>()); });
        card->clickWithdrawBlock =
            act([](ATMineController& self) { self.push(std::make_shared<ATWithdrawController>()); });
        card->clickWithdrawContainerBlock =
            act([](ATMineController& self) { self.push(std::make_shared<ATPrizeRecordController>()); });
    }
    for (const auto& slot : {topGirdView_, bottomGirdView_})
        if (auto grid = slot.lock())
            grid->clickGridViewBlock = [weak](std::uint64_t tag) {
                if (auto self = weak.lock())
                    self->didClickGridTag(tag);
            };
}

// Stacks the parts from top to bottom, each placed from the lower edge of the one before, so the
// order of these lines is the order on the page. On a 375-point screen with the header ending at
// H, the card ends at H + 125, the banner runs from H + 135 to H + 220, and the first grid starts
// at H + 230.
void ATMineController::layoutContent() {
    auto scroll = scrollContainerView_.lock();
    auto content = contentView_.lock();
    auto header = statisticsView_.lock();
    auto card = earnView_.lock();
    auto banner = cycleView_.lock();
    auto topGrid = topGirdView_.lock();
    auto bottomGrid = bottomGirdView_.lock();
    if (!scroll || !content || !header || !card || !banner || !topGrid || !bottomGrid)
        return;
    const double width = screenWidth();
    header->setFrame(CGRectMake(0, ATHasHomeIndicatorInset() ? 24 : 0, width, ATMineStatisticsView::kHeight));
    card->setFrame(CGRectMake(12, CGRectGetMaxY(header->frame()), width - 24, 125));
    banner->setFrame(CGRectMake(12, CGRectGetMaxY(card->frame()) + 10, width - 24, bannerHeight()));
    // A grid's height follows its number of entries, so an extra item such as the invite code can
    // move everything below it.
    topGrid->setFrame(CGRectMake(12, CGRectGetMaxY(banner->frame()) + 10, width - 24,
                                 ATMineGridView::heightForCount(topGrid->entries().size())));
    bottomGrid->setFrame(CGRectMake(12, CGRectGetMaxY(topGrid->frame()) + 9, width - 24,
                                    ATMineGridView::heightForCount(bottomGrid->entries().size())));
    // Leaves 20 points under the last grid. The content's frame and the scroll size must be the
    // same, or part of the page could not be reached.
    const double height = CGRectGetMaxY(bottomGrid->frame()) + 20;
    content->setFrame(CGRectMake(0, 0, width, height));
    scroll->setContentSize(CGSizeMake(width, height));
}

void ATMineController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    // The scroll container ends above the app's tab bar, so the last grid can be scrolled into view.
    const CGSize size = view()->bounds().size;
    // A page outside a tab bar controller, or one whose tab bar is hidden, keeps the full height:
    // 667 with a 49-point bar gives 618, without one 667.
    auto* shell = tabBarController();
    const double bottom = shell && !shell->tabBar()->isHidden() ? shell->tabBar()->frame().size.height : 0;
    if (auto scroll = scrollContainerView_.lock()) {
        const CGRect frame = CGRectMake(0, 0, size.width, std::max(0.0, size.height - bottom));
        // Layout passes come often, so an unchanged frame is not set again.
        if (scroll->frame() != frame)
            scroll->setFrame(frame);
    }
    if (auto bar = navView_.lock())
        bar->setFrame(CGRectMake(0, 0, size.width, at_mineTopBarHeight()));
}

// Handles three things in turn: the bar is clear while the page is scrolled by less than 44
// points, a pull is held at its limit, and otherwise the refresh header gets the report.
void ATMineController::scrollViewDidScroll(UIScrollView& scroll) {
    const double y = scroll.contentOffset().y;
    if (auto bar = navView_.lock())
        bar->configStateWithClearColor(y < 44);
    // With a background 240 high the limit is -230. At that point the moving block starts at 230
    // and the fixed one ends at 240, so they still overlap by 10 and the page colour cannot show
    // between them. An offset equal to the limit is not below it, so a report caused by setting it
    // goes on to the refresh header.
    const double limit = -(topBgHeight_ - 10);
    if (y < limit) {
        scroll.setContentOffset(CGPointMake(scroll.contentOffset().x, limit));
        return;
    }
    if (refresh_)
        refresh_->scrollViewDidScroll(scroll);
}

void ATMineController::scrollViewDidEndDragging(UIScrollView& scroll, bool) {
    if (refresh_)
        refresh_->scrollViewDidEndDragging(scroll);
}

// The banner holds one picture, so the index makes no difference and a tap always opens the same
// page.
void ATMineController::cycleScrollViewDidSelectItemAtIndex(BannerCarouselView&, long) {
    auto web = std::make_shared<ATWebViewController>();
    web->url = ATInterfaceConfig::shared().earnUrl();
    push(web);
}

// Does nothing without a navigation controller or a page. The null test lets callers pass on the
// result of a lookup by name without checking it first.
void ATMineController::push(std::shared_ptr<UIViewController> page) {
    if (auto* nav = navigationController(); nav && page)
        nav->pushViewController(std::move(page), true);
}

void ATMineController::pushScreenNamed(const char* name) {
    push(ATControllerPushHelper::screenForClassName(name));
}

void ATMineController::openWeb(const std::string& url, bool share) {
    auto web = std::make_shared<ATWebViewController>();
    web->url = url;
    web->setIsShareEnable(share);
    push(web);
}

// Without an account the status counts as 0 and leads to the ID-card step, as does any value other
// than 1 and 2.
void ATMineController::clickAuthBadge() {
    auto account = ATAccountManager::currentAccount();
    const std::uint64_t status = account ? account->authStatus : 0;
    if (status == 1) {
        at_showMessageWithGestureEnable(view(), "已实名", 1.2);
        return;
    }
    if (status == 2) {
        at_showMessageWithGestureEnable(view(), "等待审核中", 1.2);
        return;
    }
    // The step is presented over the page, not pushed, so it gets a navigation controller of its
    // own.
    if (auto card = ATControllerPushHelper::screenForClassName("ATAuthCardController"))
        presentViewController(ATNavigationController::create(card), true);
}

// The single table from tag to page, shared by both grids and the header's counters. A new item
// needs its tag here as well as in functionItems or serviceItems.
void ATMineController::didClickGridTag(std::uint64_t tag) {
    auto& links = ATInterfaceConfig::shared();
    switch (tag) {
        case 0:
            pushScreenNamed("ATBrowseRecordController");
            break;
        case 1:
            pushScreenNamed("ATRecommendContainerController");
            break;
        case 2:
            // The posted-task records; where the app has no such screen, the work-task container on its own side.
            if (auto records = ATControllerPushHelper::screenForClassName("ATRecruitWorkerRecordController"))
                push(records);
            else
                pushScreenNamed("ATBothWorkContainerController");
            break;
        case 3: {
            auto work = ATControllerPushHelper::screenForClassName("ATBothWorkContainerController");
            // The starting lists are set before the push, so the page has them when it is shown.
            // If the lookup gives another type, the page is pushed with its own defaults; if it
            // gives nothing, push ignores it.
            if (auto* container = dynamic_cast<ATBothWorkContainerController*>(work.get())) {
                container->defalutSelectIndex = 1;     // the "抢活" side
                container->grabDefalutSelectIndex = 3; // its "全部" list
            }
            push(work);
            break;
        }
        case 4:
            pushScreenNamed("ATCollectContainerController");
            break;
        case 5:
            openWeb(links.earnUrl(), false);
            break;
        case 7: {
            auto page = std::make_shared<ATBindInviteCodeController>();
            push(page);
            auto weak = weakSelf(this);
            // Once a code is bound the page is rebuilt, because functionItems has to run again for
            // the invite-code item to go; reloadTabel alone would leave it in the grid.
            page->bindInviteCodeDoneBlock = [weak] {
                if (auto self = weak.lock())
                    self->commonUICreate();
            };
            break;
        }
        case 8:
            openWeb(links.reviewUrl(), false);
            break;
        case 9:
            ATMineServiceChat::open(navigationController(), view());
            break;
        case 10:
            openWeb(links.questionUrl(), false);
            break;
        case 11:
            openWeb(links.helpUrl(), false);
            break;
        default:
            break;
    }
}
