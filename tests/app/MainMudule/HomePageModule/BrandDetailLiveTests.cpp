// The brand detail against the fake service: the load with and without a position, the header's height from the
// laid-out rows, the bar's looks, the tabs and their lists, the favourite buttons (one request in flight, the
// requested state shown, failures put back), 导航 and 咨询, a failed load, and the pictures brand-detail-top,
// brand-detail-scrolled, brand-detail-gallery, brand-detail-intro and brand-detail-failed.
#include "app/MainMudule/HomePageModule/HomeFixture.h"

#include "Classes/Manager/ATLocationManager.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/HomePageModule/ATBrandDetailCell.h"
#include "MainMudule/HomePageModule/ATBrandDetailController.h"
#include "MainMudule/HomePageModule/ATBrandDetailSubInfoController.h"
#include "MainMudule/HomePageModule/ATBrandDetailSubPhotoController.h"
#include "MainMudule/HomePageModule/ATServiceChat.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UIApplication.h"

namespace {

// Shared set-up for the detail tests: open() builds the screen, row() brings a seller's cell into
// view, and `changes` records what the screen reports about favourites. Since row() moves the
// scroll position, a test that depends on the offset must set it again afterwards.
class BrandDetail : public HomeFixture {
protected:
    // The base is set up first. Member 10001 is the one the tests sign in as, so favourites set by
    // one test don't reach the next, and the shared location manager starts without a position.
    void SetUp() override {
        HomeFixture::SetUp();
        brandDetail().resetMember(10001);
        ATLocationManager::shared()->setMyLocation(std::nullopt);
    }
    void TearDown() override {
        ATLocationManager::shared()->setMyLocation(std::nullopt);
        HomeFixture::TearDown();
    }
    // The detail of `brandId` on a navigation stack over a plain root, loaded.
    void open(const std::string& brandId = "101", bool waitForLoad = true) {
        root = std::make_shared<UIViewController>();
        show(root);
        detail = std::make_shared<ATBrandDetailController>();
        detail->setBrandItem(std::make_shared<ATHomePageBrandItem>());
        detail->brandItem->brandId = brandId;
        // Written as the id plus a sign, so "120+" means brand 120 was reported as a favourite and
        // "120-" that it was removed.
        detail->setStoreCollectStatusChangedBlock(
            [this](const std::string& id, bool on) { changes.push_back(id + (on ? "+" : "-")); });
        nav->pushViewController(detail, false);
        window->layoutIfNeeded();
        if (waitForLoad) {
            // In a helper, a failed ASSERT leaves the helper and not the calling test.
            ASSERT_TRUE(runUntil([&] { return detail->topBrandItem() != nullptr; }));
        }
        // The second layout places the rows that arrived with the load; their heights make up the
        // header's height.
        window->layoutIfNeeded();
    }
    // Row `index`, scrolled to 100 below the window's top.
    std::shared_ptr<ATBrandDetailCell> row(long index) {
        // 315 is the carousel's height and 268 a row's. For row 2 the offset is 315 + 536 - 100 =
        // 751, which leaves the row 100 below the top and within reach of a tap.
        detail->pagingView()->mainTableView()->setContentOffset(CGPointMake(0, 315 + 268.0 * double(index) - 100));
        window->layoutIfNeeded();
        // The seller table sits inside the paging view's header and needs a layout of its own
        // before its cells can be asked for.
        detail->listTableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<ATBrandDetailCell>(detail->listTableView()->cellForRowAtIndexPath({0, index}));
    }
    // Lets running downloads end and their pictures settle, so that screenshots don't depend on
    // download timing.
    void waitForPictures() {
        runUntil([] { return SDWebImageDownloader::sharedDownloader().activeDownloadCount() == 0; });
        settle();
    }
    // Kept so that a test can check that going back ends on this very screen.
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<ATBrandDetailController> detail;
    std::vector<std::string> changes;
};

// One long walk through the loaded page. The order matters: the scroll position, the chosen tab
// and the latest request carry over from one step to the next.
TEST_F(BrandDetail, LoadsTheSellersUnderTheCarouselWithTheTabsRightUnderTheRows) {
    signIn(10001, 2);
    ATLocationManager::shared()->setMyLocation(BMKLocation{CLLocation(CLLocationCoordinate2DMake(31.70, 117.23)), {}});
    open();
    // back() takes the latest request of that name, so it must be read before another one is sent.
    const nlohmann::json params = sent("qly.brand.getBrandInfo").back();
    // Coordinates travel as text with six decimals: 31.70 becomes "31.700000".
    EXPECT_EQ(params["lat"], "31.700000");
    EXPECT_EQ(params["lng"], "117.230000");
    EXPECT_EQ(params["city_code"], "340100");
    ASSERT_EQ(detail->topBrandItem()->brandList.size(), 3u);
    // 315 of carousel and three rows of 268, as laid out (never 265 a row).
    EXPECT_EQ(detail->pagingView()->headerHeight(), 315 + 3 * 268);
    EXPECT_EQ(detail->detailHeader()->imageURLStringsGroup().size(), 3u);
    EXPECT_EQ(detail->titles(), (std::vector<std::string>{"案例欣赏", "产品图", "风格图", "介绍"}));
    EXPECT_TRUE(nav->isNavigationBarHidden());

    // The last row is fetched first, which leaves the table scrolled to row 0 afterwards.
    auto last = row(2), first = row(0);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->titleLabel()->text(), "皖韵瓷砖政务区总代理");
    EXPECT_EQ(first->brandAddrLabel()->text(), "14.1km | 合肥市政务区潜山路188号");
    EXPECT_EQ(first->recommendBtn()->titleForState(UIControlStateNormal), "一键推荐至该3家门店")
        << "as many stores as the list shows";
    EXPECT_FALSE(first->navigateBtn()->isHidden());
    // The third seller has no store, so the route button goes, the name is empty and the title
    // counts 0.
    EXPECT_TRUE(last->navigateBtn()->isHidden()) << "no store: no route";
    EXPECT_EQ(last->brandNameLabel()->text(), "");
    EXPECT_EQ(last->recommendBtn()->titleForState(UIControlStateNormal), "一键推荐至该0家门店");
    // row() has moved the page, so it is put back to the top before the clear bar is checked and
    // the picture taken.
    detail->pagingView()->mainTableView()->setContentOffset(CGPointZero);
    EXPECT_TRUE(detail->navView()->clearColor());
    waitForPictures();
    shot("brand-detail-top");

    // Scrolled until the carousel is under the bar: the bar turns white (offset + 88 reaches 315 exactly).
    detail->pagingView()->mainTableView()->setContentOffset(CGPointMake(0, 315 - 88 - 1));
    EXPECT_TRUE(detail->navView()->clearColor());
    // 315 - 88 = 227 is the first offset at which the bar turns white; at 226, checked just
    // before, it is still clear.
    detail->pagingView()->mainTableView()->setContentOffset(CGPointMake(0, 315 - 88));
    EXPECT_FALSE(detail->navView()->clearColor());
    detail->pagingView()->mainTableView()->setContentOffset(CGPointMake(0, detail->pagingView()->maxContentOffsetY()));
    waitForPictures();
    shot("brand-detail-scrolled");

    // Tab 0 asks for the case photos (type 3): 23 of them, 20 and then 3.
    auto cases = std::dynamic_pointer_cast<ATBrandDetailSubPhotoController>(
        detail->pagingView()->listContainer()->validLists().at(0));
    ASSERT_TRUE(cases);
    // The first page is full with 20 pictures, so the footer is there to ask for more.
    ASSERT_TRUE(runUntil([&] { return cases->dataList().size() == 20; }));
    EXPECT_EQ(sent("qly.brand.getBrandMaterial").back()["type"], "3");
    EXPECT_TRUE(cases->pager()->hasFooter());
    // Starts the next page directly, without a drag. The list then holds 20 + 3 = 23 and the
    // request carries current "2".
    cases->pager()->footer()->beginRefreshing();
    ASSERT_TRUE(runUntil([&] { return cases->dataList().size() == 23; }));
    EXPECT_EQ(sent("qly.brand.getBrandMaterial").back()["current"], "2");
    // The short second page shows that nothing is left, so the footer is taken away and no empty
    // third page can be asked for.
    EXPECT_FALSE(cases->pager()->hasFooter());
    EXPECT_DOUBLE_EQ(cases->collectionView()->layoutAttributesForItemAtIndexPath({0, 1})->frame.size.height,
                     (375.0 - 32 - 10) / 2);
    waitForPictures();
    shot("brand-detail-gallery");

    // "风格图" has no pictures; "介绍" shows the intro text.
    touch.tap(centre(*detail->categoryView()->titleLabels()[2]));
    settle();
    std::shared_ptr<ATBrandDetailSubPhotoController> styles;
    ASSERT_TRUE(runUntil([&] {
        auto lists = detail->pagingView()->listContainer()->validLists();
        // The count is checked first because at() throws while the list for tab 2 doesn't exist
        // yet; the surrounding wait simply tries again.
        styles = lists.count(2) ? std::dynamic_pointer_cast<ATBrandDetailSubPhotoController>(lists.at(2)) : nullptr;
        return styles && placeholderType(*styles->view()) == 1;
    }));
    // The type does not follow the tab's index: tab 0 asks for type 3 and tab 2 for type 2.
    EXPECT_EQ(sent("qly.brand.getBrandMaterial").back()["type"], "2");
    touch.tap(centre(*detail->categoryView()->titleLabels()[3]));
    settle();
    auto intro = std::dynamic_pointer_cast<ATBrandDetailSubInfoController>(
        detail->pagingView()->listContainer()->validLists().at(3));
    ASSERT_TRUE(intro);
    EXPECT_NE(intro->detailLabel()->text().find("皖韵瓷砖创立于2006年"), std::string::npos);
    shot("brand-detail-intro");
}

// The position was cleared in SetUp. The keys must be absent, since a latitude and longitude of 0
// would name a real place.
TEST_F(BrandDetail, WithoutAPositionNoCoordinatesAreSentAndStoresShowTheirAddressAlone) {
    signIn(10001, 2);
    open("105");
    const nlohmann::json params = sent("qly.brand.getBrandInfo").back();
    EXPECT_FALSE(params.contains("lat"));
    EXPECT_FALSE(params.contains("lng"));
    // With a position the line starts with a distance, as in "14.1km | ..."; without one the
    // separator goes as well.
    EXPECT_EQ(row(0)->brandAddrLabel()->text(), "合肥市政务区潜山路188号");
    waitForPictures(); // the fixture's HTTP server goes at the end of the test: nothing may still be downloading
}

TEST_F(BrandDetail, OneBrandFavouriteRequestAtATimeShowingTheRequestedState) {
    signIn(10001, 2);
    // Must be in place before the page opens, or the brand could load before the disabled button
    // is tapped.
    frames().hold("qly.brand.getBrandInfo");
    open("120", false);
    EXPECT_FALSE(detail->navView()->collectBtn()->isEnabled()) << "off until the brand has loaded";
    touch.tap(centre(*detail->navView()->collectBtn()));
    frames().releaseHeld("qly.brand.getBrandInfo");
    ASSERT_TRUE(runUntil([&] { return detail->topBrandItem() != nullptr; }));
    // Checked after the load, which shows that the early tap was dropped and not saved up until
    // the button came on.
    EXPECT_EQ(frames().requestCount("qly.brand.setUserCollect"), 0u);
    EXPECT_TRUE(detail->navView()->collectBtn()->isEnabled());

    // Two quick taps: one request; the bar shows the requested state until the answer, then the server's.
    frames().hold("qly.brand.setUserCollect");
    // The hold keeps the first request unanswered, so the second tap falls while it is pending and
    // must neither send again nor switch the state back.
    touch.tap(centre(*detail->navView()->collectBtn()));
    touch.tap(centre(*detail->navView()->collectBtn()));
    ASSERT_TRUE(runUntil([] { return frames().heldCount("qly.brand.setUserCollect") == 1; }));
    // Gives a wrongly sent second request time to arrive before the count is taken.
    settle();
    EXPECT_EQ(frames().requestCount("qly.brand.setUserCollect"), 1u);
    EXPECT_EQ(sent("qly.brand.setUserCollect").back()["state"], "1");
    EXPECT_TRUE(detail->navView()->isCollected());
    // The change is reported when the answer comes, not when the button is tapped, so listeners
    // don't hear of a state the server may refuse.
    EXPECT_TRUE(changes.empty());
    frames().releaseHeld("qly.brand.setUserCollect");
    ASSERT_TRUE(runUntil([&] { return !detail->isBrandCollectPending(); }));
    EXPECT_TRUE(detail->topBrandItem()->isCollected);
    EXPECT_TRUE(detail->navView()->isCollected());
    EXPECT_EQ(changes, (std::vector<std::string>{"120+"}));
    // Looks into the fake service's own data, so the favourite is known to be stored there and not
    // merely drawn on the screen.
    EXPECT_EQ(brandDetail().favouriteBrands(10001).front(), "120");

    // A failed request puts the server's state back.
    brandDetail().failNext("qly.brand.setUserCollect", 1);
    touch.tap(centre(*detail->navView()->collectBtn()));
    ASSERT_TRUE(runUntil([&] { return !detail->isBrandCollectPending(); }));
    EXPECT_TRUE(detail->topBrandItem()->isCollected);
    EXPECT_TRUE(detail->navView()->isCollected());
    // Still the one entry from the successful change: a failed request is not reported.
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(BrandDetail, SellerFavouritesNavigationAndTheServiceChat) {
    signIn(10001, 2);
    open();
    // A seller's favourite: requested state shown, button off, one request.
    frames().hold("qly.brand.setUserCollect");
    // The cell is fetched anew for each use, since the table may refill or replace its cells after
    // a change.
    touch.tap(centre(*row(2)->collectBtn()));
    touch.tap(centre(*row(2)->collectBtn()));
    ASSERT_TRUE(runUntil([] { return frames().heldCount("qly.brand.setUserCollect") == 1; }));
    // The new title is shown while the answer is still held, and the disabled button is what stops
    // the second tap.
    EXPECT_EQ(row(2)->collectBtn()->titleForState(UIControlStateNormal), "取消收藏");
    EXPECT_FALSE(row(2)->collectBtn()->isEnabled());
    frames().releaseHeld("qly.brand.setUserCollect");
    ASSERT_TRUE(runUntil([&] { return !detail->isSellerCollectPending("203"); }));
    // Counted after the answer, so a request sent late by the second tap would show as well.
    EXPECT_EQ(sent("qly.brand.setUserCollect").size(), 1u);
    // A seller's favourite uses the same call as the brand's; the seller's id and type "2" tell
    // the service which one is meant.
    EXPECT_EQ(sent("qly.brand.setUserCollect").back()["seller_id"], "203");
    EXPECT_EQ(sent("qly.brand.setUserCollect").back()["type"], "2");
    EXPECT_TRUE(detail->topBrandItem()->brandList[2]->isCollected);
    EXPECT_EQ(row(2)->collectBtn()->titleForState(UIControlStateNormal), "取消收藏");
    EXPECT_TRUE(row(2)->collectBtn()->isEnabled());

    // 导航 offers the map apps for the first store's position; Baidu Maps gets a route to it.
    UIApplication::sharedApplication().setInstalledSchemes({"baidumap"});
    touch.tap(centre(*row(0)->navigateBtn()));
    settle();
    auto sheet = std::dynamic_pointer_cast<UIAlertController>(shell->presentedViewController());
    ASSERT_TRUE(sheet) << "the sheet of map apps";
    EXPECT_EQ(sheet->message, "使用以下方式找到路线");
    std::vector<std::string> apps;
    for (const auto& action : sheet->actions())
        apps.push_back(action->title);
    EXPECT_EQ(apps, (std::vector<std::string>{"苹果地图", "百度地图", "取消"}));
    // Index 1 is 百度地图 in the list just checked. The handler is called directly and not through a
    // tap on the sheet, so the sheet is dismissed by hand below.
    sheet->actions()[1]->handler(*sheet->actions()[1]);
    ASSERT_FALSE(UIApplication::sharedApplication().openedURLs().empty());
    // Latitude comes first, then longitude; swapped values would not match the text.
    EXPECT_NE(UIApplication::sharedApplication().openedURLs().back().find("latlng:31.826512,117.228930"),
              std::string::npos);
    shell->dismissViewControllerAnimated(false);
    settle();

    // 咨询 without official ids opens nothing and says so; with them it opens the service chat.
    touch.tap(centre(*row(0)->chatBtn()));
    settle();
    EXPECT_EQ(nav->topViewController(), detail);
    // Gives the signed-in account a service contact, which the earlier tap on the chat button
    // lacked.
    ASSERT_TRUE(ATAccountManager::setupAccountInfo(
        {{"uid", 10001},
         {"session_token", "token-10001"},
         {"user_info",
          {{"profession_state", 2},
           {"official_kf", {{"gid", "90001"}, {"uid", "9000000000123"}, {"name", "小秦"}}}}}}));
    ASSERT_TRUE(ATServiceChat::serviceContact());
    EXPECT_EQ(ATServiceChat::serviceContact()->contactId, 9000000000123) << "64-bit";
    // Uses the seller without a store: the chat depends on the account's contact, not on the row's
    // store.
    touch.tap(centre(*row(2)->chatBtn()));
    ASSERT_TRUE(runUntil([&] { return nav->topViewController() != detail; }));
    // Index 0 is the plain root and index 1 the detail, so the chat was pushed on top and did not
    // replace it.
    EXPECT_EQ(nav->viewControllers()[1], detail) << "the detail stays under the chat";
}

TEST_F(BrandDetail, AFailedLoadOffersToLoadAgainWithTheBackButtonInFront) {
    signIn(10001, 2);
    // Just one failure is set, so the reload further down gets a normal answer.
    brandDetail().failNext("qly.brand.getBrandInfo", 1);
    open("101", false);
    ASSERT_TRUE(runUntil([&] { return placeholderType(*detail->view()) == 6; }));
    const auto& subviews = detail->view()->subviews();
    // The last subview is drawn on top and gets touches first. If the placeholder lay over the
    // bar, a failed load would leave the user without a back button.
    EXPECT_EQ(subviews.back(), detail->navView()) << "back stays usable";
    shot("brand-detail-failed");
    touch.tap(centre(*placeholder(*detail->view())->expandBtn()));
    ASSERT_TRUE(runUntil([&] { return detail->topBrandItem() != nullptr; }));
    // The placeholder has to go once the brand is there; type 0 stands for none shown.
    EXPECT_EQ(placeholderType(*detail->view()), 0);
    touch.tap(centre(*detail->navView()->backBtn()));
    settle();
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_FALSE(nav->isNavigationBarHidden()) << "the bar comes back for the screen below";
}

} // namespace
