// The home tab's records and views on their own: key tables with bad input, the ticker's steps, the header's
// layout, height and earnings text, the brand rows, the sort menu, the top bar and the page scroller's rule.
#include "MainMudule/HomePageModule/ATBrandChooseSortMenuView.h"
#include "MainMudule/HomePageModule/ATBrandChooseStoreListCell.h"
#include "MainMudule/HomePageModule/ATBrandChooseSubListCell.h"
#include "MainMudule/HomePageModule/ATCollectionView.h"
#include "MainMudule/HomePageModule/ATHomePageHeader.h"
#include "MainMudule/HomePageModule/ATHomePageListCell.h"
#include "MainMudule/HomePageModule/ATHomePageNavView.h"
#include "MainMudule/HomePageModule/ATSlidingTodayView.h"
#include "MainMudule/HomePageModule/Model/ATBrandCategoryItem.h"
#include "MainMudule/HomePageModule/Model/ATDetailTotalBrandItem.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "LoginModule/ATAccountManager.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/views/UIScreenEdgePanGestureRecognizer.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string_view>

namespace {

// A complete brand in the service's form. update() replaces whole top-level values, so passing a
// null price removes both the number and the unit and does not merge with them.
nlohmann::json brandJson(const nlohmann::json& extra = nlohmann::json::object()) {
    nlohmann::json b = {{"brand_id", "101"},        {"brand_name", "皖韵瓷砖"}, {"keep_ratio", "95"},
                        {"keep_min_ratio", "3"},    {"keep_max_ratio", "8"},    {"price", {"128", "平米"}},
                        {"give_money", "25,600.00"}};
    b.update(extra);
    return b;
}

// The record is read through the real key table, so these tests cover the reading as well. The
// result is dereferenced unchecked, which holds because brandJson gives an object.
ATHomePageBrandItem brand(const nlohmann::json& extra = nlohmann::json::object()) {
    return *ATHomePageBrandItem::keyTable().fromJson(brandJson(extra));
}

class HomeViews : public ::testing::Test {
protected:
    // Without a brokerage the key is left out altogether, which is a different input from an empty
    // or zero text.
    void signIn(std::int64_t uid, int status, const std::optional<std::string>& brokerage) {
        nlohmann::json info = {{"profession_state", status}};
        if (brokerage)
            info["brokerage"] = *brokerage;
        ASSERT_TRUE(ATAccountManager::setupAccountInfo({{"uid", uid}, {"session_token", "t"}, {"user_info", info}}));
    }
    // The current account is reached through static calls and would outlive the test, so it is
    // signed out here. TearDown runs before the members are destroyed, so the sandbox still exists
    // then.
    void TearDown() override {
        if (ATAccountManager::currentAccount())
            ATAccountManager::exitAccount();
    }
    TestSandbox sandbox;
    FixedTextScope text;
    TestClock clock;
};

TEST_F(HomeViews, RecordsReadTheirKeysAndSurviveBadInput) {
    // Both id keys are given: "data_id" wins with "7", and "id" is used when it stands alone, as
    // the check with "8" shows.
    const ATHomePageBrandItem b =
        brand({{"data_id", "7"}, {"id", "8"}, {"info", {"环保", nlohmann::json::object(), "包安装"}}});
    EXPECT_EQ(b.dataId, "7");
    EXPECT_EQ(b.tagList, (std::vector<std::string>{"环保", "包安装"})) << "elements of another kind are skipped";
    EXPECT_EQ(brand({{"id", "8"}}).dataId, "8");
    EXPECT_EQ(brand().pricePrice(), "128");
    EXPECT_EQ(brand().priceUnit(), "平米");
    // With a single element the price's unit is that same element. A null price gives no value at
    // all, not an empty text.
    EXPECT_EQ(brand({{"price", {"99"}}}).priceUnit(), "99");
    EXPECT_FALSE(brand({{"price", nullptr}}).pricePrice());

    // Some keys differ from their fields: "name" fills ownerName and "process" fills
    // processStatus. "address" is given as a decoy beside "owner_address" and must not end up in
    // the record.
    const auto report = ATRecommendListItem::keyTable().fromJson({{"name", "陈女士"},
                                                                  {"owner_address", "滨湖世纪城"},
                                                                  {"address", "x"},
                                                                  {"process", "18446744073709551615"},
                                                                  {"state", 2},
                                                                  {"owner_floor", "3栋"},
                                                                  {"last_time", nullptr}});
    ASSERT_TRUE(report);
    EXPECT_EQ(report->ownerName, "陈女士");
    EXPECT_EQ(report->ownerAddress, "滨湖世纪城");
    // The number comes as text and is the largest value of 64 bits; a signed or floating-point
    // reading would lose it.
    EXPECT_EQ(report->processStatus, 18446744073709551615ull) << "the progress code is 64-bit unsigned";
    EXPECT_EQ(report->status, 2u);
    EXPECT_EQ(report->floor, "3栋");
    EXPECT_TRUE(report->lastTime.empty());

    // Home content with nulls, a missing "good_news", a "list"-shaped object where a list belongs.
    const auto home = ATHomeComplexInfoItem::keyTable().fromJson(
        {{"search_info", nullptr}, {"ico_list", {{"title", "x"}}}, {"report_list", nullptr}});
    // The doubled braces around "title" build a JSON object and not an array, which is the wrong
    // shape for the grid. It has to give an empty list and leave the record itself valid.
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->indexSearchList.empty() && home->goodNewsList.empty() && home->gridList.empty());
    EXPECT_FALSE(home->firstSearchWord());
    // Input that is no object gives no record, in contrast to an object whose values are bad.
    EXPECT_FALSE(ATHomeComplexInfoItem::keyTable().fromJson("not an object"));
    EXPECT_EQ(ATBrandCategoryItem::keyTable().fromJson({{"cate_id", 5}})->tabTitle(), "未命名");

    const auto detail = ATDetailTotalBrandItem::keyTable().fromJson(
        {{"store_list",
          {{{"seller_id", "9"},
            {"store_total", 5},
            {"store", {{{"store_name", "a"}}, nlohmann::json::object(), nlohmann::json::object()}}}}}});
    // The total of 5 is kept apart from the three stores listed; neither is worked out from the
    // other. Stores without a single key still count as entries.
    ASSERT_TRUE(detail && detail->brandList.size() == 1);
    EXPECT_EQ(detail->brandList[0]->storeTotal, 5);
    EXPECT_EQ(detail->brandList[0]->storeList.size(), 3u);
    EXPECT_FALSE(detail->isCollected);
    EXPECT_TRUE(detail->picList.empty());
}

TEST_F(HomeViews, TickerStepsLoopForwardAndBackwardAndStopWithTheView) {
    auto ticker = ATSlidingTodayView::initWithFrame(CGRectMake(80, 100, 225, 42), 1, 2.0, 0, {"A", "B", "C"});
    ticker->layoutIfNeeded();
    // Rows are 42 high. Adding 0.5 before cutting off the fraction rounds to the nearest row, so
    // an offset of 83.9 counts as row 2 and not 1.
    auto top = [&] { return long(ticker->tableView()->contentOffset().y / 42 + 0.5); };
    std::vector<long> rows;
    for (int i = 0; i < 9; ++i) {
        // The clock moves by exactly one interval. The run loop is then turned without waiting, so
        // that the timer that came due can fire before the row is read.
        clock.advance(2.0);
        RunLoop::main().runUntil([] { return false; }, 0.0);
        rows.push_back(top());
    }
    // After row 8 the ticker goes to 6, not 9. With three titles, 8 leaves a remainder of 2, which
    // is C, and 6 leaves 0, which is A, so the jump keeps the order A, B, C.
    EXPECT_EQ(rows, (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8, 6}));
    EXPECT_EQ(ticker->currentIndex(), 6);
    int taps = 0;
    ticker->clickTableIndexBlock = [&] { ++taps; };
    // Row 7 lies past the three titles, in the repeated part, and a tap there must still count.
    ticker->didSelectRowAtIndexPath(*ticker->tableView(), NSIndexPath::indexPathForRow(7, 0));
    EXPECT_EQ(taps, 1);

    // The fourth argument is the direction: 0 above ran forward, 1 runs backward. The first step
    // back from index 0 wraps to 2, the last title. timeCount is called directly, so no clock is
    // needed.
    auto back = ATSlidingTodayView::initWithFrame(CGRectMake(0, 0, 200, 42), 1, 2.0, 1, {"A", "B", "C"});
    back->timeCount();
    EXPECT_EQ(back->currentIndex(), 2);
    EXPECT_EQ(long(back->tableView()->contentOffset().y / 42 + 0.5), 2);

    // No titles: steps do nothing; a released ticker steps no more.
    auto empty = ATSlidingTodayView::initWithFrame(CGRectMake(0, 0, 200, 42), 1, 2.0, 0, {});
    empty->timeCount();
    EXPECT_EQ(empty->currentIndex(), 0);
    // The weak pointer shows that the timer does not keep the view alive. The clock then passes
    // five more intervals, in which a timer left running would have called into the released view.
    std::weak_ptr<ATSlidingTodayView> gone = ticker;
    ticker.reset();
    EXPECT_TRUE(gone.expired());
    clock.advance(10);
    RunLoop::main().runUntil([] { return false; }, 0.0);
}

TEST_F(HomeViews, HeaderHeightFollowsTheGridAndReportsAndTheEarningsTextItsRule) {
    struct Case {
        std::size_t grid, reports;
        double height;
    };
    // The height is 254, plus 100 for each started row of five entries, plus 48 if there are
    // reports. Seven entries with reports give 254 + 200 + 48 = 502, and eleven without give 254 +
    // 300 = 554.
    for (const Case& c : {Case{0, 0, 254}, Case{5, 4, 402}, Case{5, 0, 354}, Case{7, 4, 502}, Case{11, 0, 554}})
        EXPECT_DOUBLE_EQ(ATHomePageHeader::contentHeight(c.grid, c.reports), c.height) << c.grid << "/" << c.reports;

    auto header = ATHomePageHeader::initWithFrame(CGRectMake(0, 0, 375, 402));
    auto content = std::make_shared<ATHomeComplexInfoItem>();
    for (int i = 0; i < 3; ++i)
        content->gridList.push_back(ATHomeGridItem{"入口" + std::to_string(i), "", nlohmann::json::object()});
    header->configComplexInfoItem(content);
    // The same content is applied twice, as a refresh would do. The second time must replace the
    // buttons and the ticker, which the counts below check.
    header->configComplexInfoItem(content);
    const auto buttons = header->gridButtons();
    ASSERT_EQ(buttons.size(), 3u);
    // Five columns share the width of 375, so a button is 75 wide and the third starts at 2 × 75 =
    // 150.
    EXPECT_DOUBLE_EQ(buttons[2]->frame().origin.x, 150);
    EXPECT_DOUBLE_EQ(buttons[2]->frame().size.width, 75);
    int tickers = 0;
    for (const auto& sub : header->gridContainerView()->subviews())
        tickers += std::dynamic_pointer_cast<ATSlidingTodayView>(sub) != nullptr;
    EXPECT_EQ(tickers, 1) << "one ticker after two applications";
    // The strip's 48 is missing here: 120 against the 168 checked further down with a report.
    EXPECT_DOUBLE_EQ(header->operateContainerView()->frame().size.height, 120) << "no reports";
    EXPECT_TRUE(header->reportCollectView()->isHidden());

    struct Earn {
        bool signedIn;
        std::optional<std::string> brokerage;
        std::string text;
    };
    // The limit lies at 0.5: that amount is shown and 0.49 is not. A shown amount keeps its own
    // spelling, so "12.30" does not become 12.3. Text that is no number, an infinite value, a
    // missing amount and a signed-out member all get the general text.
    for (const Earn& e : {Earn{true, "0.5", "已赚¥0.5"}, Earn{true, "12.30", "已赚¥12.30"},
                          Earn{true, "0.49", "轻松赚钱"}, Earn{true, "abc", "轻松赚钱"}, Earn{true, "inf", "轻松赚钱"},
                          Earn{true, std::nullopt, "轻松赚钱"}, Earn{false, "99", "轻松赚钱"}}) {
        // The account of the round before is removed first; otherwise the signed-out case would
        // still find it.
        if (ATAccountManager::currentAccount())
            ATAccountManager::exitAccount();
        if (e.signedIn)
            signIn(10001, 2, e.brokerage);
        // The earnings text is worked out when content is applied, so the content is applied again
        // after the account has changed.
        header->configComplexInfoItem(content);
        EXPECT_EQ(header->reportInfoLabel()->text(), e.text) << e.brokerage.value_or("none");
    }

    // Reports bring the strip back at full height; a tag tap and a strip tap reach their callbacks.
    auto report = std::make_shared<ATRecommendListItem>();
    report->ownerName = "陈女士";
    report->ownerAddress = "滨湖世纪城";
    content->reportList.push_back(report);
    // The header was given this same content object, but adding a report to it does not move the
    // layout; it has to be applied again.
    header->configComplexInfoItem(content);
    EXPECT_DOUBLE_EQ(header->operateContainerView()->frame().size.height, 168);
    EXPECT_FALSE(header->reportCollectView()->isHidden());
    const CGSize item = *header->sizeForItemAtIndexPath(*header->reportCollectView(), {0, 0});
    EXPECT_DOUBLE_EQ(item.height, 42);
    EXPECT_GT(item.width, 40);
    // Index 5 is past the single report. The layout still gets a width, the fixed 125, and no
    // element is read.
    EXPECT_DOUBLE_EQ(header->sizeForItemAtIndexPath(*header->reportCollectView(), {0, 5})->width, 125);
    std::shared_ptr<ATRecommendListItem> opened;
    header->clickReportUserBlock = [&](const std::shared_ptr<ATRecommendListItem>& r) { opened = r; };
    // A tap past the end is dropped without calling back, and the tap on item 0 then hands over
    // the report itself.
    header->didSelectItemAtIndexPath(*header->reportCollectView(), {0, 3});
    EXPECT_FALSE(opened);
    header->didSelectItemAtIndexPath(*header->reportCollectView(), {0, 0});
    EXPECT_EQ(opened, report);
}

TEST_F(HomeViews, BrandRowLinesHeightsAndTheApprovedFigures) {
    auto cell = std::make_shared<ATHomePageListCell>(UITableViewCellStyle::defaultStyle, "ATHomePageListCell");
    cell->setFrame(CGRectMake(0, 0, 375, 200));
    cell->configList(brand({{"info", {"环保", "包安装"}}, {"pro_label", "瓷砖地砖"}, {"style_label", "现代简约"}}));
    // The optional lines add 79 to the bare height of 105.
    EXPECT_DOUBLE_EQ(
        ATHomePageListCell::rowHeightFor(brand({{"info", {"环保"}}, {"pro_label", "a"}, {"style_label", "b"}})), 184);
    EXPECT_EQ(cell->tagLabel()->text(), "环保 包安装");
    EXPECT_EQ(cell->scoreLabel()->text(), "守约率95%");
    EXPECT_EQ(cell->priceTagView()->label()->attributedText().string(), "均价:¥128/平米");
    EXPECT_EQ(cell->earnTagView()->label()->attributedText().string(), "已发奖金:¥25,600.00");
    EXPECT_EQ(cell->commissionLabel()->attributedText().string(), "3%~8%");
    // The amounts checked above are written into the labels even for a signed-out reader. What
    // keeps them from being seen is the hiding of their views, so this check is as important as
    // the texts.
    EXPECT_TRUE(cell->earnTagView()->isHidden()) << "signed out: no bonus figures";

    // Reused for a brand without the optional lines: 105 high, the price pill 7 below the name.
    signIn(10001, 2, "1");
    // The account is read when the row is configured, so the same cell shows the bonus after the
    // sign-in. Equal lower and upper ratios give "5%" and not "5%~5%".
    cell->configList(brand({{"keep_min_ratio", "5"}, {"keep_max_ratio", "5"}, {"pro_label", "木门"}}));
    cell->layoutIfNeeded();
    EXPECT_TRUE(cell->tagLabel()->isHidden());
    // The text is cleared as well as hidden, so nothing of the last brand stays in a reused row.
    EXPECT_TRUE(cell->tagLabel()->text().empty());
    EXPECT_FALSE(cell->typeLabel()->isHidden());
    EXPECT_TRUE(cell->styleLabel()->isHidden());
    // The sum is the top margin of 15, the name of 20, a gap of 7, the type line of 20 and another
    // gap of 7, which is 69. The tag and style lines are hidden and must leave no space behind.
    EXPECT_DOUBLE_EQ(cell->priceTagView()->frame().origin.y, 15 + 20 + 7 + 20 + 7);
    EXPECT_EQ(cell->commissionLabel()->attributedText().string(), "5%");
    EXPECT_FALSE(cell->earnTagView()->isHidden()) << "approved";
    EXPECT_DOUBLE_EQ(ATHomePageListCell::rowHeightFor(brand()), 105);

    ATAccountManager::exitAccount();
    signIn(10002, 1, "1");
    // The row was last configured for an approved member. Status 1 must hide the commission and
    // the score again, not just leave them unset.
    cell->configList(brand());
    EXPECT_TRUE(cell->commissionView()->isHidden() && cell->scoreView()->isHidden()) << "under review";

    auto store = ATBrandChooseStoreListCell::create("ATBrandChooseStoreListCell");
    // One ratio comes as a number and the other as text; both have to be read, and 5.5 keeps its
    // fraction.
    auto record = std::make_shared<ATBrandChooseStoreListItem>(*ATBrandChooseStoreListItem::keyTable().fromJson(
        {{"seller_id", "77"}, {"title", "皖韵瓷砖包河店"}, {"keep_ratio", 96}, {"keep_money_ratio", "5.5"}}));
    store->configList(record);
    EXPECT_EQ(store->scoreLabel()->attributedText().string(), "守约率:96%");
    EXPECT_EQ(store->earnLabel()->attributedText().string(), "奖金:5.5%");
    std::shared_ptr<ATBrandChooseStoreListItem> more;
    store->moreStoreListBlock = [&](const std::shared_ptr<ATBrandChooseStoreListItem>& r) { more = r; };
    // The event goes through the button, so this also checks that its action is connected. The
    // callback must receive the record given to configList, not a copy.
    store->moreBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(more, record);

    ATBrandChooseSubListCell chooser(UITableViewCellStyle::defaultStyle, "ATBrandChooseSubListCell");
    chooser.configList(brand({{"keep_min_ratio", "3"}, {"keep_max_ratio", "3"}, {"keep_ratio", "98"}}));
    EXPECT_EQ(chooser.earnLabel()->attributedText().string(), "奖金:3%");
    EXPECT_EQ(chooser.scoreLabel()->attributedText().string(), "守约率:98%");
}

// A row reused for a brand of another height is laid out in the frame the table gave it for the last one, before
// the table resizes it: no constraint of the row conflicts then, whatever the width and the lines.
TEST_F(HomeViews, ABrandRowReusedForAnotherHeightHasNoConflictingConstraint) {
    // A logger that collects the lines in memory. Writing and the final reading take the same
    // lock, so that log lines written from another thread do not collide with the check.
    struct Lines : Logger {
        std::mutex mutex;
        std::string text;
        void writeLines(std::string_view lines) override {
            std::lock_guard lock(mutex);
            text += lines;
        }
    };
    auto lines = std::make_shared<Lines>();
    // The logger is added before the cell is made, so a conflict among the cell's first
    // constraints is caught too.
    Log::addLogger(lines);
    auto cell = std::make_shared<ATHomePageListCell>(UITableViewCellStyle::defaultStyle, "ATHomePageListCell");
    const auto tall = brand({{"info", {"环保"}}, {"pro_label", "a"}, {"style_label", "b"}}), plain = brand();
    // The order tall, plain, tall makes the row shrink and then grow again at each width: 184,
    // 105, 184.
    for (double width : {320.0, 375.0, 414.0})
        for (const auto* record : {&tall, &plain, &tall}) {
            cell->configList(*record);
            // This is the layout the test is about: the cell already holds the new brand but still
            // has the frame of the last one. The frame is corrected after it, followed by a second
            // layout at the right height.
            cell->layoutIfNeeded();
            cell->setFrame(CGRectMake(0, 0, width, ATHomePageListCell::rowHeightFor(*record)));
            cell->layoutIfNeeded();
        }
    // Lines still on their way are delivered by the flush. Reading without it could miss a
    // conflict and pass wrongly, and so could removing the logger first.
    Log::flush();
    Log::removeLogger(lines);
    std::lock_guard lock(lines->mutex);
    EXPECT_EQ(lines->text.find("unsatisfiable"), std::string::npos) << lines->text;
}

TEST_F(HomeViews, SortMenuCyclesAndResetsAndGivesTheRequestKeys) {
    auto menu = ATBrandChooseSortMenuView::create(CGRectMake(0, 0, 375, 42));
    menu->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(menu->earnBtn()->frame().size.width, 105);
    std::vector<std::pair<std::string, std::string>> sent;
    // The parameters are read inside the callback, so what is recorded is the state at the moment
    // of the click.
    menu->clickSortMenuScoreBlock = [&](ATBrandChooseSortBtn& b) { sent.push_back(menu->sortParameters(b)); };
    for (int i = 0; i < 3; ++i)
        menu->scoreBtnClick();
    // The first value names the column and stays "2" for the score. The second alternates "2",
    // "1", "2": further clicks swap the direction and do not return to unsorted.
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::string>>{{"2", "2"}, {"2", "1"}, {"2", "2"}}));
    menu->countBtnClick();
    menu->countBtnClick();
    menu->earnBtnClick(); // no callback set: only the states change
    // A click on one column puts the others back to 0, so one column sorts at a time, although the
    // count button had been clicked twice. The state is not the number sent: one click leaves
    // sortType at 1 here, while the score's first click sent "2".
    EXPECT_EQ(menu->countBtn()->sortType(), 0u);
    EXPECT_EQ(menu->scoreBtn()->sortType(), 0u);
    EXPECT_EQ(menu->earnBtn()->sortType(), 1u);
    EXPECT_EQ(menu->earnBtn()->titleLabel()->font().pointSize(), 15);
}

TEST_F(HomeViews, TopBarAndPageScroller) {
    // The two heights show that the search button hangs from the bottom edge: its middle lies 24.5
    // above it, at 63.5 in the bar of 88 and at 39.5 in the bar of 64.
    for (double height : {88.0, 64.0}) {
        auto bar = ATHomePageNavView::create(CGRectMake(0, 0, 375, height));
        bar->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(CGRectGetMidY(bar->searchBtn()->frame()), height - 24.5);
        EXPECT_TRUE(bar->navScannerBtn()->isHidden());
        EXPECT_EQ(bar->cityTitleLabel()->text(), "合肥");
        int searches = 0;
        bar->navSearchClickBlock = [&] { ++searches; };
        bar->searchBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        bar->cityButton()->sendActionsForControlEvents(UIControlEventTouchUpInside); // no callback: nothing
        EXPECT_EQ(searches, 1);
        // No search word clears the title and does not leave an old one standing.
        bar->updateSearchPlaceholderText(std::nullopt);
        EXPECT_FALSE(bar->searchBtn()->titleForState(UIControlStateNormal));
    }

    auto pager = ATCollectionView::create(CGRectMake(0, 0, 375, 600), std::make_shared<UICollectionViewFlowLayout>());
    // The content is three pages of 375 wide, so the scroller can stand on a page other than the
    // first.
    pager->setContentSize(CGSizeMake(1125, 600));
    UIScreenEdgePanGestureRecognizer back;
    UIPanGestureRecognizer other;
    // On the first page the screen-edge gesture may run together with the scroller's own pan, so
    // that going back works there. An ordinary pan is refused at the same place.
    EXPECT_TRUE(pager->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        *pager->panGestureRecognizer(), back));
    EXPECT_FALSE(pager->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        *pager->panGestureRecognizer(), other));
    // One page further the edge gesture is refused too, because the swipe then has to lead to the
    // page before.
    pager->setContentOffset(CGPointMake(375, 0));
    EXPECT_FALSE(pager->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        *pager->panGestureRecognizer(), back));
}

} // namespace
