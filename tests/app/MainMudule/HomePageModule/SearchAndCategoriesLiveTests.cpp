// Brand search and the categories screen against the fake service: the stored history read safely and per member,
// two quick searches, a history tag, blanks ignored, clearing the history; the three sorts with their keys, a held
// answer overtaken by two sort taps, and an empty category.
#include "app/MainMudule/HomePageModule/HomeFixture.h"

#include "MainMudule/HomePageModule/ATBrandCategoryContainerController.h"
#include "MainMudule/HomePageModule/ATSearchController.h"
#include "foundation/NSUserDefaults.h"
#include "uikit/controllers/UIViewController.h"

namespace {

// Drives the search screen through its text field. The controller is a member, so the helpers and
// the test bodies work on the screen that open made last.
class Search : public HomeFixture {
protected:
    void open(std::optional<std::string> word) {
        search = std::make_shared<ATSearchController>();
        search->setTextPlaceholder(std::move(word));
        show(search);
    }
    void type(const std::string& text) {
        search->searchField()->becomeFirstResponder();
        // The field is emptied first because insertText adds to what is there; the second word
        // would otherwise be joined to the first. The return key then starts the search.
        search->searchField()->setText("");
        search->searchField()->insertText(text);
        search->searchField()->pressReturnKey();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& b : search->searchDataList())
            out.push_back(b->brandName);
        return out;
    }
    std::shared_ptr<ATSearchController> search;
};

TEST_F(Search, HistoryIsReadSafelyPerMemberAndOnlyTheLatestSearchShows) {
    signIn(10001, 2);
    // Histories are stored under the member's id. This member's list mixes a number and a null
    // with one string, and the other member has an object instead of a list. It must be stored
    // before the screen opens and reads it.
    NSUserDefaults::standardUserDefaults().setObject({{"10001", {1, "瓷砖", nullptr}}, {"10002", {{"a", 1}}}},
                                                     ATUserDefaultsOfSearchRecordData);
    open("瓷砖");
    EXPECT_EQ(search->searchRecordList(), (std::vector<std::string>{"瓷砖"})) << "only the strings";
    EXPECT_TRUE(search->searchField()->isFirstResponder());
    shot("search-history");

    // Two quick searches: the first answer is held, the second word's rows are the ones shown.
    frames().hold("qly.indexBrand.searchBrand");
    type("木");
    // The first request has to be out before the second word is typed, so that two searches really
    // overlap.
    ASSERT_TRUE(runUntil([] { return frames().requestCount("qly.indexBrand.searchBrand") == 1; }));
    type("瓷砖");
    ASSERT_TRUE(runUntil([] { return frames().requestCount("qly.indexBrand.searchBrand") == 2; }));
    frames().releaseHeld("qly.indexBrand.searchBrand");
    ASSERT_TRUE(runUntil([&] { return !search->searchDataList().empty(); }));
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"皖韵瓷砖", "十五里河瓷砖"}));
    // "瓷砖" was already in the history. Searching it again moves it to the front instead of adding
    // it twice, with "木" behind it.
    EXPECT_EQ(search->searchRecordList(), (std::vector<std::string>{"瓷砖", "木"}));
    // Compares the whole request, so an extra key would fail too. Page and row count travel as
    // text.
    EXPECT_EQ(sent("qly.indexBrand.searchBrand").back(),
              (nlohmann::json{{"city_code", "340100"}, {"title", "瓷砖"}, {"current", "1"}, {"rowCount", "50"}}));
    // Waits for the pictures for the sake of the screenshot. The result is not checked, so a slow
    // download does not fail the test.
    runUntil([] { return SDWebImageDownloader::sharedDownloader().activeDownloadCount() == 0; });
    shot("search-results");

    // Nothing found, then the field's clear button shows the history again without the placeholder.
    type("没有这个牌子");
    ASSERT_TRUE(runUntil([&] { return placeholderType(*search->resultTableView()) == 1; }));
    EXPECT_EQ(placeholder(*search->resultTableView())->titleLabel()->text(), "暂无相关结果");
    shot("search-none");
    search->searchField()->pressClearButton();
    EXPECT_FALSE(search->showsResults());
    EXPECT_EQ(placeholderType(*search->resultTableView()), 0);

    // A history tag searches its word and moves it to the front.
    search->historyTableView()->layoutIfNeeded();
    auto cell =
        std::dynamic_pointer_cast<ATBrandsSearchTagCell>(search->historyTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell && cell->tagView());
    // The history now reads "没有这个牌子", "瓷砖", "木", so index 2 is "木", the oldest word, and its move
    // to the front can be seen.
    touch.tap(centre(*cell->tagView()->buttonArray().at(2)));
    EXPECT_EQ(search->searchField()->text(), "木");
    EXPECT_EQ(search->searchRecordList().front(), "木");
    ASSERT_TRUE(runUntil([&] { return search->searchkey() == "木" && !search->searchDataList().empty(); }));

    // Another member has a history of its own.
    const auto stored = NSUserDefaults::standardUserDefaults().objectForKey(ATUserDefaultsOfSearchRecordData);
    // The other member's entry has an unexpected shape, yet saving this member's searches must not
    // drop or rewrite it.
    EXPECT_EQ((*stored)["10002"], nlohmann::json({{"a", 1}})) << "left as it was";
    EXPECT_EQ((*stored)["10001"][0], "木");
}

TEST_F(Search, BlanksAreIgnoredOddWordsAreSafeAndClearingEmptiesTheHistory) {
    signIn(10001, 2);
    open(std::nullopt);
    type("   ");
    // These bytes are the ideographic space U+3000, which counts as blank like the ordinary spaces
    // above. Neither may send a request or enter the history.
    type("\xe3\x80\x80");
    settle();
    EXPECT_TRUE(sent("qly.indexBrand.searchBrand").empty()) << "nothing to search";
    EXPECT_TRUE(search->searchRecordList().empty());
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults().objectForKey(ATUserDefaultsOfSearchRecordData));

    std::string thousand;
    for (int i = 0; i < 1000; ++i)
        thousand += "砖";
    // One word is a single emoji outside the basic plane, the other is 1000 characters or 3000
    // bytes. Both must go through as ordinary searches that find nothing.
    for (const std::string& word : {std::string("😀"), thousand}) {
        type(word);
        ASSERT_TRUE(runUntil([&] { return placeholderType(*search->resultTableView()) == 1; })) << word.size();
    }
    EXPECT_EQ(search->searchRecordList().size(), 2u);
    search->historyTableView()->layoutIfNeeded();
    auto cell =
        std::dynamic_pointer_cast<ATBrandsSearchTagCell>(search->historyTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    cell->clearButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    search->historyTableView()->layoutIfNeeded();
    // The cell is fetched again after layout, since the table may have replaced the row when the
    // history was cleared.
    cell = std::dynamic_pointer_cast<ATBrandsSearchTagCell>(search->historyTableView()->cellForRowAtIndexPath({0, 0}));
    EXPECT_TRUE(search->searchRecordList().empty());
    ASSERT_TRUE(cell && cell->emptyLabel());
    EXPECT_EQ(cell->emptyLabel()->text(), "暂无搜索记录");
    EXPECT_TRUE(cell->clearButton()->isHidden());
    // Clearing removes the stored entry itself; it does not leave an empty list behind.
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults().objectForKey(ATUserDefaultsOfSearchRecordData));
}

class Categories : public HomeFixture {
protected:
    // Returns once the nine category titles are there and the first list has rows, so the tests
    // can use first() without a null check.
    void open() {
        screenCtl = std::make_shared<ATBrandCategoryContainerController>();
        show(screenCtl);
        ASSERT_TRUE(
            runUntil([&] { return screenCtl->titles().size() == 9 && first() && !first()->dataList().empty(); }));
    }
    std::shared_ptr<ATBrandListControllerBase> first() const { return screenCtl->firstListCtl(); }
    // Writes each brand request as key/value/page, with "-" for a missing sort key or value. The
    // unsorted first load therefore reads "-/-/1".
    std::vector<std::string> sortKeys() {
        std::vector<std::string> out;
        for (const auto& p : sent("qly.indexBrand.getRecommendBrand"))
            out.push_back(p.value("sort_key", "-") + "/" + p.value("sort_val", "-") + "/" + p.value("current", ""));
        return out;
    }
    std::shared_ptr<ATBrandCategoryContainerController> screenCtl;
};

TEST_F(Categories, SortsSendTheirKeysAndAHeldAnswerIsOvertaken) {
    signIn(10001, 2);
    open();
    EXPECT_EQ(screenCtl->title(), "类别");
    auto menu = first()->sortMenuView();
    ASSERT_TRUE(menu);
    // Waiting for the pager after every tap lets each sort finish before the next, so the three
    // taps leave three requests in a known order.
    for (int i = 0; i < 3; ++i) {
        touch.tap(centre(*menu->scoreBtn()));
        ASSERT_TRUE(runUntil([&] { return !first()->pager()->isLoading(); }));
    }
    // The first tap on a column sends value 2, and further taps switch between 2 and 1. Each
    // change of sort starts again at page 1.
    EXPECT_EQ(sortKeys(), (std::vector<std::string>{"-/-/1", "2/2/1", "2/1/1", "2/2/1"}));
    const auto rows = first()->dataList();
    ASSERT_EQ(rows.size(), 20u);
    // The ratios are text, so they are compared as integers; as strings "9" would sort above "10".
    EXPECT_GE(std::stoi(rows.front()->keepRatio), std::stoi(rows.back()->keepRatio)) << "descending";
    runUntil([] { return SDWebImageDownloader::sharedDownloader().activeDownloadCount() == 0; });
    settle();
    shot("categories-sorted");

    // "奖金" is held; two taps on "门店数" follow; the held answer arrives last and is dropped.
    frames().hold("qly.indexBrand.getRecommendBrand");
    touch.tap(centre(*menu->earnBtn()));
    ASSERT_TRUE(runUntil([] { return frames().heldCount("qly.indexBrand.getRecommendBrand") == 1; }));
    // Lets later requests be answered at once while the one already held stays out. That makes the
    // older answer arrive after the newer ones.
    frames().answerNow("qly.indexBrand.getRecommendBrand");
    touch.tap(centre(*menu->countBtn()));
    touch.tap(centre(*menu->countBtn()));
    // Four requests came before, one is the held sort and two belong to the taps on the store
    // count: seven in all.
    ASSERT_TRUE(runUntil([&] { return frames().requestCount("qly.indexBrand.getRecommendBrand") == 7; }));
    ASSERT_TRUE(runUntil([&] { return first()->pager()->pendingRequests() == 1; })) << "only the held one is out";
    EXPECT_EQ(sortKeys().back(), "3/1/1");
    // Taken while the old answer is still held and the newer ones are in, so it is the row that
    // must survive the release.
    const std::string shownFirst = first()->dataList().front()->brandId;
    frames().releaseHeld("qly.indexBrand.getRecommendBrand");
    ASSERT_TRUE(runUntil([&] { return !first()->pager()->isLoading(); }));
    settle();
    EXPECT_EQ(sortKeys().back(), "3/1/1");
    EXPECT_EQ(first()->dataList().front()->brandId, shownFirst) << "the late \"奖金\" answer was dropped";
    // Two taps leave this button in state 2. The other button is back at 0 although its request
    // was the last to be answered, so the late answer does not touch the menu either.
    EXPECT_EQ(menu->countBtn()->sortType(), 2u);
    EXPECT_EQ(menu->earnBtn()->sortType(), 0u);
}

TEST_F(Categories, AnEmptyCategoryOffersToLoadAgain) {
    signIn(10001, 2);
    open();
    auto bar = screenCtl->categoryView();
    // Index 8 is the last of the nine categories, the one the test expects to be empty.
    bar->selectItemAtIndex(8);
    std::shared_ptr<ATBrandListControllerBase> empty;
    ASSERT_TRUE(runUntil([&] {
        // A page gets an entry in validLists once it has been made, so the lookup may find nothing
        // in the first rounds and has to be repeated.
        auto it = screenCtl->listContainerView()->validLists().find(8);
        empty = it == screenCtl->listContainerView()->validLists().end()
                    ? nullptr
                    : std::dynamic_pointer_cast<ATBrandListControllerBase>(it->second);
        return empty && placeholderType(*empty->view()) == 1;
    }));
    auto view = placeholder(*empty->view());
    EXPECT_EQ(view->titleLabel()->text(), "暂无数据");
    ASSERT_TRUE(view->expandBtn());
    shot("categories-empty");
    // The count is taken before the tap, so that exactly one further request, for category "8",
    // proves the button loads again.
    const std::size_t before = frames().requestCount("qly.indexBrand.getCateForBrand");
    touch.tap(centre(*view->expandBtn()));
    ASSERT_TRUE(runUntil([&] { return frames().requestCount("qly.indexBrand.getCateForBrand") == before + 1; }));
    EXPECT_EQ(sent("qly.indexBrand.getCateForBrand").back()["cate_id"], "8");
    EXPECT_TRUE(first() == screenCtl->firstListCtl()) << "the first page was made once";
}

} // namespace
