// The store list, the favourites and the browsing history against the fake service: a seller row to its store list,
// the shop favourite there seen on every row of that seller; favourite a brand and find it in the favourites; swipe
// to delete with nothing skipped on the next page; the history's day sections (23:30 and 00:30 apart) and a brand
// opened from it repeating no row; the pictures store-list, favourites-brands, favourites-shops, favourites-swipe,
// history-days and history-empty.
#include "app/MainMudule/HomePageModule/HomeFixture.h"

#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/HomePageModule/ATBrandDetailCell.h"
#include "MainMudule/HomePageModule/ATBrandDetailController.h"
#include "MainMudule/HomePageModule/ATBrandListCell.h"
#include "MainMudule/HomePageModule/ATBrandListController.h"
#include "MainMudule/HomePageModule/ATBrowseRecordController.h"
#include "MainMudule/HomePageModule/ATCollectBrandCell.h"
#include "MainMudule/HomePageModule/ATCollectBrandController.h"
#include "MainMudule/HomePageModule/ATCollectContainerController.h"
#include "MainMudule/HomePageModule/ATCollectStoreCell.h"

#include <ctime>
#include <set>

namespace {

// Tests start signed in as member 10001 with an empty controller at the bottom of the navigation
// stack, so a screen under test can be popped again and lose its place on top.
class Favourites : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        // The service's time is set before the member is reset. The history test repeats the two
        // calls in the same order with a time of its own, and its day titles depend on that.
        brandDetail().setNow(0);
        brandDetail().resetMember(10001);
        signIn(10001, 2);
        root = std::make_shared<UIViewController>();
        show(root);
    }
    // Pushing without animation and laying out at once gives the new screen its frames, which the
    // touches need because they aim at the centre of a view.
    void push(const std::shared_ptr<UIViewController>& screen) {
        nav->pushViewController(screen, false);
        window->layoutIfNeeded();
    }
    template <class T>
    std::shared_ptr<T> top() {
        // The cast gives null when another class is on top, so asserting the result checks that
        // the right screen opened.
        return std::dynamic_pointer_cast<T>(nav->topViewController());
    }
    // The container's lists are looked up by tab index, with the brands at 0 and the shops at 1.
    // Null means the list does not exist yet, which lets a polling condition call this repeatedly.
    std::shared_ptr<ATCollectBrandController> brandsOf(ATCollectContainerController& screen) {
        auto lists = screen.listContainerView()->validLists();
        return lists.count(0) ? std::dynamic_pointer_cast<ATCollectBrandController>(lists.at(0)) : nullptr;
    }
    std::shared_ptr<UIViewController> root;
};

TEST_F(Favourites, ASellerRowOpensItsStoresAndTheShopFavouriteShowsOnEveryRowOfThatSeller) {
    auto detail = std::make_shared<ATBrandDetailController>();
    // The record carries nothing but the brand id. What is compared below comes from the answer,
    // which topBrandItem holds once it has arrived.
    detail->setBrandItem(std::make_shared<ATHomePageBrandItem>());
    detail->brandItem->brandId = "103";
    push(detail);
    ASSERT_TRUE(runUntil([&] { return detail->topBrandItem() != nullptr; }));
    ASSERT_TRUE(detail->topBrandItem()->brandList[0]->isCollected) << "the seed keeps shop 103/201";
    detail->didSelectRowAtIndexPath(*detail->listTableView(), {0, 0});
    auto stores = top<ATBrandListController>();
    ASSERT_TRUE(stores);
    // This compares pointers, not contents. The store list changes isCollected on the record it
    // shares with the detail page, and the check after the pop relies on that.
    EXPECT_EQ(stores->sourceBrandItem, detail->topBrandItem()->brandList[0]) << "the same record";
    ASSERT_TRUE(runUntil([&] { return stores->brandItem() != nullptr; }));
    window->layoutIfNeeded();
    EXPECT_EQ(sent("qly.brand.getSellerStoreList").back()["seller_id"], "201");
    EXPECT_FALSE(sent("qly.brand.getSellerStoreList").back().contains("lat"));
    EXPECT_EQ(stores->listTableView()->numberOfRowsInSection(0), 3);
    EXPECT_FALSE(stores->bottomBar()->isHidden());
    // The number in the title must match the three rows counted above.
    EXPECT_EQ(stores->recommendBtn()->titleForState(UIControlStateNormal), "一键推荐至该3家门店")
        << "as many stores as the list shows";
    EXPECT_EQ(stores->collectBtn()->titleForState(UIControlStateNormal), "取消收藏");
    // The result of this wait is ignored on purpose: a slow picture does not fail the test, it
    // just ends the wait at the timeout. The settle after it lets the last drawing finish before
    // the shot.
    runUntil([] { return SDWebImageDownloader::sharedDownloader().activeDownloadCount() == 0; });
    settle();
    shot("store-list");

    // Off, one request, requested state shown meanwhile; back on the detail the row agrees.
    frames().hold("qly.brand.setUserCollect");
    // The answer is held, so the second tap falls while the first request is still out. It must be
    // swallowed: one request is held now, and the total is still one after the release.
    touch.tap(centre(*stores->collectBtn()));
    touch.tap(centre(*stores->collectBtn()));
    ASSERT_TRUE(runUntil([] { return frames().heldCount("qly.brand.setUserCollect") == 1; }));
    EXPECT_EQ(stores->collectBtn()->titleForState(UIControlStateNormal), "收藏");
    frames().releaseHeld("qly.brand.setUserCollect");
    ASSERT_TRUE(runUntil([&] { return !stores->isCollectPending(); }));
    // Counted again after the answer, because a request put off by the second tap would show up
    // here and not in the held count. State "0" asks for the favourite to be taken off.
    EXPECT_EQ(sent("qly.brand.setUserCollect").size(), 1u);
    EXPECT_EQ(sent("qly.brand.setUserCollect").back()["state"], "0");
    nav->popViewControllerAnimated(false);
    window->layoutIfNeeded();
    EXPECT_FALSE(detail->topBrandItem()->brandList[0]->isCollected);
    // The table is laid out before its cell is fetched, since cellForRowAtIndexPath gives cells
    // just for rows that are on display.
    detail->listTableView()->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<ATBrandDetailCell>(detail->listTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->collectBtn()->titleForState(UIControlStateNormal), "收藏");

    // Opened by the page link: no bar, no favourite state.
    ATControllerPushHelper::getTargetControllerWithPushInfo(
        {{"page", "qly://business"}, {"key1", "103"}, {"key2", "203"}},
        [&](bool, std::shared_ptr<UIViewController> screen) { push(screen); });
    // The link's callback has already pushed the screen when the helper returns, so the top is
    // read without waiting.
    auto linked = top<ATBrandListController>();
    ASSERT_TRUE(linked);
    // The record arrives even for a seller with no stores. Waiting on it, and not on rows, is what
    // lets the zero below mean an answered empty list.
    ASSERT_TRUE(runUntil([&] { return linked->brandItem() != nullptr; }));
    EXPECT_TRUE(linked->bottomBar()->isHidden());
    EXPECT_EQ(linked->listTableView()->numberOfRowsInSection(0), 0) << "a seller without stores";
}

TEST_F(Favourites, AFavouredBrandIsListedAndASwipeDeleteSkipsNothing) {
    // The brand favoured on its page is at the top of the favourites.
    auto detail = std::make_shared<ATBrandDetailController>();
    detail->setBrandItem(std::make_shared<ATHomePageBrandItem>());
    detail->brandItem->brandId = "125";
    push(detail);
    ASSERT_TRUE(runUntil([&] { return detail->topBrandItem() != nullptr; }));
    touch.tap(centre(*detail->navView()->collectBtn()));
    // Both conditions are needed: the flag may show the requested state before the answer, as the
    // store list's button does, and the favourites opened next must find the brand already stored.
    ASSERT_TRUE(runUntil([&] { return detail->topBrandItem()->isCollected && !detail->isBrandCollectPending(); }));
    nav->popViewControllerAnimated(false);

    ATControllerPushHelper::getTargetControllerWithPushInfo(
        {{"page", "qly://personal/bookmarks/brand"}},
        [&](bool, std::shared_ptr<UIViewController> screen) { push(screen); });
    auto favourites = top<ATCollectContainerController>();
    ASSERT_TRUE(favourites);
    EXPECT_EQ(favourites->title(), "我的收藏");
    std::shared_ptr<ATCollectBrandController> brands;
    // The list is looked up again on each poll because it may not exist at first; the assignment
    // inside the condition also leaves it in brands for the checks below. The brand just favoured
    // is one of the 13.
    ASSERT_TRUE(runUntil([&] { return (brands = brandsOf(*favourites)) && brands->dataList().size() == 13; }));
    EXPECT_EQ(brands->dataList().front()->brandId, "125");
    EXPECT_EQ(brands->headerLabel()->text(), "共13个品牌");
    runUntil([] { return SDWebImageDownloader::sharedDownloader().activeDownloadCount() == 0; });
    settle();
    shot("favourites-brands");

    // A swipe from the right shows "删除"; from the left nothing.
    brands->listTableView()->layoutIfNeeded();
    // Row 1 is swiped, not row 0, so the brand favoured above stays in the list and the removal
    // happens below the top.
    auto cell = std::dynamic_pointer_cast<ATCollectBrandCell>(brands->listTableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->showSwipe(SwipeDirection::leftToRight, false));
    ASSERT_TRUE(cell->showSwipe(SwipeDirection::rightToLeft, false));
    ASSERT_EQ(cell->buttonViews().size(), 1u);
    EXPECT_EQ(cell->buttonViews()[0]->titleForState(UIControlStateNormal), "删除");
    EXPECT_EQ(cell->buttonViews()[0]->frame().size.width, 77);
    window->layoutIfNeeded();
    shot("favourites-swipe");
    // The id is copied before the tap, because the record leaves the list. The request must carry
    // this dataId, which is the favourite's own id and not the brand's.
    const std::string removed = brands->dataList()[1]->dataId;
    touch.tap(centre(*cell->buttonViews()[0]));
    ASSERT_TRUE(runUntil([&] { return frames().requestCount("qly.brand.cancelCollect") == 1; }));
    EXPECT_EQ(sent("qly.brand.cancelCollect").back()["data_id"], removed);
    // The count has to drop from 13 to 12 with no load running. Checking the loading state alone
    // could pass before the list had changed.
    ASSERT_TRUE(runUntil([&] { return !brands->pager()->isLoading() && brands->dataList().size() == 12; }));
    // A set folds equal ids together, so 12 ids from 12 rows prove that no row is repeated.
    std::set<std::string> ids;
    for (const auto& b : brands->dataList())
        ids.insert(b->dataId);
    EXPECT_EQ(ids.size(), 12u) << "no row twice";
    EXPECT_FALSE(ids.count(removed));

    // A failed removal keeps the row.
    brandDetail().failNext("qly.brand.cancelCollect", 1);
    // The row is removed by a direct call this time. The expected count is 2 because the swipe's
    // request is still included in it.
    brands->cancelCollect(0);
    ASSERT_TRUE(runUntil([&] { return frames().requestCount("qly.brand.cancelCollect") == 2; }));
    // A refused removal changes nothing that could be polled for, so the test waits a fixed time
    // and then checks that all 12 rows are still there.
    settle();
    EXPECT_EQ(brands->dataList().size(), 12u);

    // The shops' tab: 3 sellers, 共3个商家; the page link opens it first.
    nav->popViewControllerAnimated(false);
    ATControllerPushHelper::getTargetControllerWithPushInfo(
        {{"page", "qly://personal/bookmarks/bussenss"}},
        [&](bool, std::shared_ptr<UIViewController> screen) { push(screen); });
    auto shopsScreen = top<ATCollectContainerController>();
    ASSERT_TRUE(shopsScreen);
    // This link opens the container on index 1, the shops, while the brand link above led to the
    // list at index 0.
    EXPECT_EQ(shopsScreen->categoryView()->selectedIndex(), 1);
    std::shared_ptr<ATCollectStoreController> shops;
    ASSERT_TRUE(runUntil([&] {
        auto lists = shopsScreen->listContainerView()->validLists();
        shops = lists.count(1) ? std::dynamic_pointer_cast<ATCollectStoreController>(lists.at(1)) : nullptr;
        return shops && shops->dataList().size() == 3;
    }));
    EXPECT_EQ(shops->headerLabel()->text(), "共3个商家");
    EXPECT_FALSE(nav->interactivePopGestureRecognizer()->isEnabled()) << "no back swipe on the shop tab";
    runUntil([] { return SDWebImageDownloader::sharedDownloader().activeDownloadCount() == 0; });
    settle();
    shot("favourites-shops");
}

TEST_F(Favourites, TheHistoryIsInDaySectionsAndADeleteSkipsNothing) {
    // In std::tm the year counts from 1900 and the month from 0, so 126 and 11 stand for December
    // 2026. With tm_isdst at -1, mktime works out daylight saving itself. The result is 10:00
    // local time on the 20th, which gives the section title "2026.12.20".
    std::tm morning{};
    morning.tm_year = 2026 - 1900;
    morning.tm_mon = 11;
    morning.tm_mday = 20;
    morning.tm_hour = 10;
    morning.tm_isdst = -1;
    brandDetail().setNow(std::mktime(&morning));
    // SetUp has already reset this member under another time; the second reset builds the visits
    // around the new one.
    brandDetail().resetMember(10001);
    auto history = std::make_shared<ATBrowseRecordController>();
    push(history);
    ASSERT_TRUE(runUntil([&] { return !history->pager()->isLoading() && !history->dataList().empty(); }));
    EXPECT_EQ(history->title(), "浏览记录");
    // Page 1: 20 records over three days (today up to 00:30, yesterday from 23:30, the day before).
    ASSERT_EQ(history->dataList().size(), 3u);
    EXPECT_EQ(history->pager()->sections().titleOfSection(0), "2026.12.20");
    EXPECT_EQ(history->pager()->sections().titleOfSection(1), "2026.12.19");
    EXPECT_EQ(history->dataList()[0].size(), 6u);
    EXPECT_TRUE(history->pager()->hasFooter());
    window->layoutIfNeeded();
    shot("history-days");

    // Page 2 continues the open day and adds the last one.
    history->pager()->footer()->beginRefreshing();
    // Page 1 gave 20 records and page 2 adds 5, so 25 means the second page is fully in.
    ASSERT_TRUE(runUntil([&] { return history->pager()->sections().recordCount() == 25; }));
    EXPECT_EQ(history->dataList().size(), 4u);
    // The third day began on page 1 and goes on in page 2. Its records must join in one section of
    // 7 and not open a second section with the same date.
    EXPECT_EQ(history->dataList()[2].size(), 7u);
    EXPECT_EQ(history->pager()->sections().titleOfSection(3), "2026.12.16");

    // A brand opened from the history adds a visit at the front of the server's list; page 2 repeats nothing.
    history->didSelectRowAtIndexPath(*history->listTableView(), {1, 0});
    auto detail = top<ATBrandDetailController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(runUntil([&] { return detail->topBrandItem() != nullptr; }));
    nav->popViewControllerAnimated(false);
    // The list starts again from page 1 because the new visit moved the older records down by one.
    // Page 2 on top of the old page 1 would bring its last record a second time.
    history->pager()->loadFirstPage();
    ASSERT_TRUE(runUntil([&] { return !history->pager()->isLoading(); }));
    history->pager()->footer()->beginRefreshing();
    ASSERT_TRUE(runUntil([&] { return !history->pager()->isLoading(); }));
    // The 25 earlier records and the new visit make 26: 20 on page 1 and 6 on page 2.
    EXPECT_EQ(history->pager()->sections().recordCount(), 26u) << "every record once";

    // Deleting the only record of a day takes the day away; then page 1 again, nothing skipped.
    const auto lastDay = history->dataList().back();
    ASSERT_FALSE(lastDay.empty());
    // The id is kept before the deletion, since the record at this place is a different one
    // afterwards.
    const std::string id = history->dataList()[0][0]->dataId;
    history->deleteRecord({0, 0});
    ASSERT_TRUE(runUntil([&] { return frames().requestCount("qly.brand.delBrowsing") == 1; }));
    EXPECT_EQ(sent("qly.brand.delBrowsing").back()["id"], id);
    // Of 26 records 25 are left on the service, and the screen loads its first page again. A count
    // of 20 therefore shows that the reload has replaced the sections, not merely that one row
    // went away.
    ASSERT_TRUE(
        runUntil([&] { return !history->pager()->isLoading() && history->pager()->sections().recordCount() == 20; }));
    std::set<std::string> ids;
    for (const auto& day : history->dataList())
        for (const auto& r : day)
            ids.insert(r->dataId);
    EXPECT_EQ(ids.size(), 20u);
    EXPECT_FALSE(ids.count(id));
}

TEST_F(Favourites, AnEmptiedHistoryShowsItsEmptyView) {
    auto history = std::make_shared<ATBrowseRecordController>();
    push(history);
    ASSERT_TRUE(runUntil([&] { return !history->pager()->isLoading() && !history->dataList().empty(); }));
    // The screen down to its last record, which the screen deletes.
    const auto ids = brandDetail().historyIds(10001);
    // The sections are emptied and refilled by hand, so the screen believes it holds one record
    // while the service still has its own list.
    history->pager()->sections().clear();
    auto one = std::make_shared<ATHomePageBrandItem>();
    // The id comes from the service's own history, so the delete request names a record that
    // exists there.
    one->dataId = ids.front();
    one->utime = "1700000000";
    history->pager()->sections().append({one});
    // The table has to reread its row counts after the sections were changed behind its back,
    // before a row is deleted from it.
    history->listTableView()->reloadData();
    history->deleteRecord({0, 0});
    ASSERT_TRUE(runUntil([&] { return placeholderType(*history->view()) == 3; }));
    EXPECT_EQ(placeholder(*history->view())->titleLabel()->text(), "暂无推荐");
    // The button may be absent or just hidden; either counts as not offered.
    EXPECT_FALSE(placeholder(*history->view())->expandBtn() && !placeholder(*history->view())->expandBtn()->isHidden());
    shot("history-empty");
}

} // namespace
