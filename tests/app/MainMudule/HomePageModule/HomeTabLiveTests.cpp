// The home tab against the fake service, driven by touches on the manual clock: a start offline with the member's
// cache and then online, a start with neither, the pull-down, tabs tapped and swiped with their pages loading once,
// the pinned tab bar, rows for an approved and an unapproved member, and the gate in front of the grid.
#include "app/MainMudule/HomePageModule/HomeFixture.h"

#include "MainMudule/HomePageModule/ATBrandCategoryContainerController.h"
#include "MainMudule/HomePageModule/ATBrandDetailController.h"
#include "MainMudule/HomePageModule/ATHomePageController.h"
#include "MainMudule/HomePageModule/ATHomePageListCell.h"
#include "WorkTasks/Employer/ATBothWorkContainerController.h"
#include "foundation/NSUserDefaults.h"

namespace {

// The screen is built by open() and not in SetUp, because tests first arrange the account, the
// cache or a failing request that the home page meets when it starts.
class HomeTab : public HomeFixture {
protected:
    void open() {
        home = std::make_shared<ATHomePageController>();
        show(home);
    }
    // The tabs come with the content answer and the first list's rows with a later one, so both
    // are awaited. listAt(0) is tested for null before use because the list does not exist until
    // the tabs do.
    bool tabsArrive() {
        return runUntil(
            [&] { return home->titles().size() == 9 && home->listAt(0) && !home->listAt(0)->dataList().empty(); });
    }
    // The page numbers come back in the order of the requests, so a page asked for twice appears
    // twice. A request without "current" gives an empty string and does not drop out of the list.
    std::vector<std::string> currents(const std::string& method) {
        std::vector<std::string> out;
        for (const auto& p : sent(method))
            out.push_back(p.value("current", ""));
        return out;
    }
    std::shared_ptr<ATHomePageController> home;
};

TEST_F(HomeTab, StartsOfflineWithTheMembersCacheThenComesOnlineWithAPull) {
    signIn(10001, 2);
    // The member's cache as an earlier run left it: JSON text with a null; another member's entry beside it.
    NSUserDefaults::standardUserDefaults().setObject(
        {{"10001", R"({"search_info":{"index":["地板"]},"good_news":null,"ico_list":[{"title":"我的推荐","pic":"",)"
                   R"("jump_url":{"page":"qly://personal/recommend/1"}}]})"},
         {"10002", R"({"search_info":{"index":["别人的"]}})"}},
        ATUserDefaultsOfHomePageData);
    // One failure is armed, so the request made on opening fails and the one made by the pull
    // succeeds without further setup.
    catalogue().failNext("qly.advertising.getIndexContent", 1);
    open();
    // Checked with no wait in between: the cache is applied while the screen opens, before an
    // answer can come.
    EXPECT_TRUE(home->isCacheDataLoaded());
    EXPECT_EQ(home->navView()->searchBtn()->titleForState(UIControlStateNormal), "地板");
    ASSERT_TRUE(runUntil([&] { return frames().requestCount("qly.advertising.getIndexContent") == 1; }));
    // The extra time lets the failed answer reach the screen, so the checks below see the state
    // after the failure and not before it.
    settle();
    EXPECT_EQ(placeholderType(*home->pagerView()), 0) << "cached content stays, no placeholder";
    EXPECT_TRUE(home->titles().empty()) << "no tabs until a content answer";
    // The cached content has one grid entry and no reports: 254 for the bare header plus 100 for a
    // started row of entries gives 354.
    EXPECT_DOUBLE_EQ(home->pagerView()->headerHeight(), 354);
    shot("home-cached-offline");

    // Pull the main table down past the refresh control.
    const CGPoint top = CGPointMake(187, 300);
    touch.pan(top, CGPointMake(187, 500), 0.4, 10, true);
    ASSERT_TRUE(tabsArrive());
    EXPECT_EQ(home->complexInfoItem()->reportList.size(), 4u);
    // The reports add 48 for their strip, so 354 becomes 402. The pager has to ask for the height
    // again, or the header would keep the cached size.
    EXPECT_DOUBLE_EQ(home->pagerView()->headerHeight(), 402) << "asked again once reports came";
    EXPECT_EQ(home->titles()[1], "瓷砖");
    EXPECT_EQ(home->navView()->searchBtn()->titleForState(UIControlStateNormal), "瓷砖");
    // The amount is signIn's default brokerage, "128.50", shown with its trailing zero.
    EXPECT_EQ(home->header()->reportInfoLabel()->text(), "已赚¥128.50");
    // The cache keeps the member's content without the owners' names and addresses.
    const auto stored = NSUserDefaults::standardUserDefaults().objectForKey(ATUserDefaultsOfHomePageData);
    ASSERT_TRUE(stored && stored->contains("10001"));
    // An entry is stored as JSON text and not as a nested object, so it is searched as a string.
    const std::string text = (*stored)["10001"].get<std::string>();
    EXPECT_EQ(text.find("report_list"), std::string::npos);
    EXPECT_EQ(text.find("陈女士"), std::string::npos);
    // The other member's entry must come back character for character; writing one member's
    // content replaces that member's key alone.
    EXPECT_EQ((*stored)["10002"], R"({"search_info":{"index":["别人的"]}})");
    runUntil([] { return SDWebImageDownloader::sharedDownloader().activeDownloadCount() == 0; });
    settle();
    shot("home-fresh");
}

// The content answer is cached for the member who asked: a sign-out and another member's sign-in while the request
// is out never store it under the next member.
TEST_F(HomeTab, AContentAnswerIsCachedForTheMemberWhoAsked) {
    // The old cache is removed first, so an entry found at the end can come from nothing but this
    // test's answer.
    NSUserDefaults::standardUserDefaults().removeObjectForKey(ATUserDefaultsOfHomePageData);
    signIn(10001, 2);
    // The hold must be in place before open(), which sends the request.
    frames().hold("qly.advertising.getIndexContent");
    open();
    ASSERT_TRUE(runUntil([&] { return frames().requestCount("qly.advertising.getIndexContent") == 1; }));
    // The member changes while the answer is still held, so at the time of the release the current
    // account is no longer the one that asked.
    signIn(10002, 2);
    ASSERT_EQ(frames().releaseHeld("qly.advertising.getIndexContent"), 1u);
    // The wait ends on an entry under whichever member. If the content went to the wrong one, the
    // checks below fail and print it, where a wait for "10001" would just time out.
    ASSERT_TRUE(runUntil([&] {
        auto stored = NSUserDefaults::standardUserDefaults().objectForKey(ATUserDefaultsOfHomePageData);
        return stored && stored->is_object() && !stored->empty();
    }));
    const auto stored = NSUserDefaults::standardUserDefaults().objectForKey(ATUserDefaultsOfHomePageData);
    EXPECT_TRUE(stored->contains("10001")) << stored->dump();
    EXPECT_FALSE(stored->contains("10002")) << stored->dump();
}

TEST_F(HomeTab, WithoutNetworkOrCacheThePlaceholderButtonLoadsEverything) {
    catalogue().failNext("qly.advertising.getIndexContent", 1);
    open();
    // Type 6 goes with the "no network" text, while the emptied history in the other test file
    // shows type 3.
    ASSERT_TRUE(runUntil([&] { return placeholderType(*home->pagerView()) == 6; }));
    EXPECT_EQ(placeholder(*home->pagerView())->titleLabel()->text(), "暂无网络");
    shot("home-no-network");
    // The single armed failure is used up by now, so the button's new request succeeds and brings
    // the tabs as well as the content.
    touch.tap(centre(*placeholder(*home->pagerView())->expandBtn()));
    ASSERT_TRUE(tabsArrive());
    EXPECT_EQ(placeholderType(*home->pagerView()), 0);
    EXPECT_EQ(home->header()->reportInfoLabel()->text(), "轻松赚钱") << "signed out";
    EXPECT_TRUE(home->complexInfoItem()->reportList.empty()) << "nobody's reports";
}

TEST_F(HomeTab, TabsTapAndSwipeAndTheListPagesOnceEach) {
    signIn(10001, 2);
    open();
    ASSERT_TRUE(tabsArrive());
    auto bar = home->categoryView();
    touch.tap(centre(*bar->titleLabels()[1]));
    ASSERT_TRUE(runUntil([&] { return home->listAt(1) && home->listAt(1)->dataList().size() == 20; }));
    // The tab's category id is what the list sends; "1" belongs to the tab at index 1.
    EXPECT_EQ(sent("qly.indexBrand.getCateForBrand").back()["cate_id"], "1");
    EXPECT_TRUE(home->listAt(1)->pager()->hasFooter()) << "a full page of 20";
    window->layoutIfNeeded();
    EXPECT_FALSE(home->listAt(1)->listTableView()->visibleCells().empty()) << "the tapped tab's page shows its rows";
    // A list page created for a tapped tab could hold data and still have no height, so the frame
    // is checked along with the rows.
    EXPECT_GT(home->listAt(1)->listTableView()->frame().size.height, 100);
    // Swipe the lists left: the next tab, 19 brands, no footer.
    // The lists show from under the tab bar (y 538) to the pager's bottom (729).
    touch.pan(CGPointMake(330, 640), CGPointMake(40, 645), 0.3, 10, true);
    // The manual clock has to be moved on for the paging to come to rest; the selected index is
    // read after that.
    touch.wait(1);
    EXPECT_EQ(bar->selectedIndex(), 2);
    ASSERT_TRUE(runUntil([&] { return home->listAt(2) && home->listAt(2)->dataList().size() == 19; }));
    // The footer goes by the size of the page: 20 rows may have more behind them, 19 are fewer
    // than a full page and end the list.
    EXPECT_FALSE(home->listAt(2)->pager()->hasFooter());
    window->layoutIfNeeded();
    EXPECT_FALSE(home->listAt(2)->listTableView()->visibleCells().empty()) << "the page shows its rows";

    // Back to the recommended brands; scroll until the tab bar pins and the list reaches pages 2 and 3.
    touch.tap(centre(*bar->titleLabels()[0]));
    auto table = home->listAt(0)->listTableView();
    // The loop stops at 45 rows, which is two pages of 20 and one of 5. The limit of 40 swipes
    // makes a list that stops loading fail at the check below and not hang.
    for (int i = 0; i < 40 && home->listAt(0)->dataList().size() < 45; ++i) {
        touch.pan(CGPointMake(187, 650), CGPointMake(187, 250), 0.3, 10, true);
        touch.wait(0.5);
        // A running load is given up to two seconds before the next swipe, so the swipes do not
        // run far ahead of the pages.
        runUntil([&] { return !home->listAt(0)->pager()->isLoading(); }, 2);
    }
    EXPECT_EQ(home->listAt(0)->dataList().size(), 45u);
    EXPECT_EQ(currents("qly.indexBrand.getRecommendBrand"), (std::vector<std::string>{"1", "2", "3"}))
        << "each page asked for once";
    // At its largest offset the main table has moved the header out of the way and the tab bar is
    // pinned.
    EXPECT_DOUBLE_EQ(home->pagerView()->mainTableView()->contentOffset().y, home->pagerView()->maxContentOffsetY());
    touch.pan(CGPointMake(187, 300), CGPointMake(187, 400), 0.3, 10, true);
    touch.wait(0.5);
    runUntil([] { return SDWebImageDownloader::sharedDownloader().activeDownloadCount() == 0; });
    settle();
    shot("home-tabs-pinned");
}

TEST_F(HomeTab, RowsShowTheBonusFiguresOnlyToAnApprovedMember) {
    // Status 2 is the approved member and 1 the one under review. Each round signs in again and
    // builds a new home page, so nothing drawn for the first status is left for the second.
    for (const auto& [status, name] : {std::pair{2, "home-row-approved"}, std::pair{1, "home-row-review"}}) {
        signIn(10001, status);
        open();
        ASSERT_TRUE(tabsArrive());
        auto table = home->listAt(0)->listTableView();
        table->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<ATHomePageListCell>(table->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->commissionLabel()->isHidden(), status != 2) << status;
        // The height is 184 for both members: the bare row of 105 and 79 for the tag, type and
        // style lines. Hiding the bonus figures must not change it.
        EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({0, 0}).size.height, 105 + 25 + 27 + 27);
        // Scroll the header away so the rows fill the screen.
        home->pagerView()->mainTableView()->setContentOffset(CGPointMake(0, home->pagerView()->maxContentOffsetY()));
        runUntil([] { return SDWebImageDownloader::sharedDownloader().activeDownloadCount() == 0; });
        settle();
        shot(name);
    }
}

TEST_F(HomeTab, EntriesPassTheGateAndOpenTheirScreens) {
    open();
    ASSERT_TRUE(tabsArrive());
    auto grid = home->header()->gridButtons();
    ASSERT_EQ(grid.size(), 5u);
    touch.tap(centre(*grid[3]));
    settle();
    // The sign-in page may be presented by the home page, the navigation controller or the shell,
    // so all three are asked and the one that holds it is kept for the dismissal.
    std::shared_ptr<UIViewController> presenter;
    for (const std::shared_ptr<UIViewController>& c :
         {std::static_pointer_cast<UIViewController>(home), std::static_pointer_cast<UIViewController>(nav),
          std::static_pointer_cast<UIViewController>(shell)})
        if (c->presentedViewController())
            presenter = c;
    ASSERT_TRUE(presenter) << "signed out: the sign-in page";
    // The gate must not push the target behind the sign-in page; the stack still holds the home
    // page alone.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    presenter->dismissViewControllerAnimated(false);
    settle();

    signIn(10001, 2);
    // The buttons are fetched again and not taken from the earlier list, so the tap does not
    // depend on the ones collected before the sign-in.
    touch.tap(centre(*home->header()->gridButtons()[3]));
    ASSERT_TRUE(runUntil([&] { return nav->viewControllers().size() == 2; }));
    EXPECT_STREQ(nav->topViewController()->className(), "ATBrowseRecordController");
    nav->popViewControllerAnimated(false);
    touch.tap(centre(*home->header()->categoryBtn()));
    ASSERT_TRUE(runUntil([&] { return nav->viewControllers().size() == 2; }));
    EXPECT_TRUE(std::dynamic_pointer_cast<ATBrandCategoryContainerController>(nav->topViewController()));
    nav->popViewControllerAnimated(false);
    // The tag is dispatched directly, and the screen is on top as soon as the call returns. Index
    // 1 is its second tab.
    home->dispatchHeaderTag(3);
    auto work = std::dynamic_pointer_cast<ATBothWorkContainerController>(nav->topViewController());
    ASSERT_TRUE(work);
    EXPECT_EQ(work->defalutSelectIndex, 1);
    nav->popViewControllerAnimated(false);
    // A brand row opens the brand detail with the row's record.
    auto table = home->listAt(0)->listTableView();
    table->layoutIfNeeded();
    // With the header scrolled away the first row lies on the screen, where the touch can hit it.
    home->pagerView()->mainTableView()->setContentOffset(CGPointMake(0, home->pagerView()->maxContentOffsetY()));
    touch.tap(centre(*table->cellForRowAtIndexPath({0, 0})));
    ASSERT_TRUE(runUntil([&] { return nav->viewControllers().size() == 2; }));
    auto detail = std::dynamic_pointer_cast<ATBrandDetailController>(nav->topViewController());
    ASSERT_TRUE(detail);
    // The pointers are equal, so the detail page and the home list work on one record.
    EXPECT_EQ(detail->brandItem, home->listAt(0)->dataList()[0]);
    ASSERT_TRUE(runUntil([&] { return detail->topBrandItem() != nullptr; }));
    EXPECT_EQ(sent("qly.brand.getBrandInfo").back()["brand_id"], detail->brandItem->brandId);
}

} // namespace
