// The paged-list helper against a scripted request line that answers when the test says: pages, footer and empty
// states, and the overlaps that used to go wrong: two page-1 answers, a slow sort answer after a newer one, a pull on
// the footer during a preload, a failed further page.
#include "Shared/ATPagedListLoader.h"

#include "Shared/ATPlaceholderView.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "Shared/YFPlaceholderContainer.h"
#include "support/TestClock.h"
#include "uikit/controls/UITableView.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    std::string id;
    static const JsonMapper<Row>& keyTable() {
        static const JsonMapper<Row> table{{&Row::id, {"id"}}};
        return table;
    }
};

// Requests wait here until answered, in any order.
struct Line {
    struct Call {
        std::string method;
        nlohmann::json parameters;
        ATPagedListLoader::Completion done;
    };
    std::vector<Call> calls;
    ATPagedListLoader::Sender sender() {
        return [this](const std::string& m, const nlohmann::json& p, ATPagedListLoader::Completion d) {
            calls.push_back({m, p, std::move(d)});
        };
    }
    // Answers call `i` with `count` rows named after `tag`.
    void page(std::size_t i, int count, const std::string& tag = "r") {
        nlohmann::json list = nlohmann::json::array();
        for (int n = 0; n < count; ++n)
            list.push_back({{"id", tag + std::to_string(n)}});
        calls.at(i).done(0, 0, std::nullopt, nlohmann::json{{"list", list}});
    }
    void fail(std::size_t i, const std::string& message) { calls.at(i).done(3, 500, message, std::nullopt); }
    std::string current(std::size_t i) const { return calls.at(i).parameters.value("current", ""); }
};

class PagedList : public ::testing::Test {
protected:
    void SetUp() override {
        host->addSubview(table);
        table->setContentSize(CGSizeMake(375, 2000));
        list->bind(table, host);
        list->setParameter("cate_id", "7");
    }
    long placeholderType() const {
        auto container = yf_placeholderContainer(*host);
        auto view = container ? std::dynamic_pointer_cast<ATPlaceholderView>(container->placeHolderView()) : nullptr;
        return view ? view->type() : 0;
    }
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    TestClock clock;
    Line line;
    std::shared_ptr<UIView> host = UIView::create(CGRectMake(0, 0, 375, 600));
    std::shared_ptr<UITableView> table = UITableView::create(CGRectMake(0, 0, 375, 600));
    std::shared_ptr<ATPagedList<Row>> list = std::make_shared<ATPagedList<Row>>("m.list", line.sender());
};

TEST_F(PagedList, PagesAppendUntilAShortPageAndTheParametersStay) {
    list->loadFirstPage();
    ASSERT_EQ(line.calls.size(), 1u);
    EXPECT_EQ(line.calls[0].parameters, (nlohmann::json{{"rowCount", "20"}, {"current", "1"}, {"cate_id", "7"}}));
    line.page(0, 20);
    EXPECT_TRUE(list->hasFooter());
    EXPECT_EQ(list->nextPage(), 2);
    list->footer()->beginRefreshing();
    ASSERT_EQ(line.calls.size(), 2u);
    EXPECT_EQ(line.current(1), "2");
    line.page(1, 0);
    EXPECT_EQ(list->dataList().size(), 20u) << "an empty second page keeps the rows";
    EXPECT_FALSE(list->hasFooter());
    EXPECT_EQ(list->nextPage(), 0);
}

TEST_F(PagedList, TwoOverlappingFirstPagesNeverSkipPageTwo) {
    list->loadFirstPage();
    list->loadFirstPage(); // a pull-down while the first load is out
    line.page(0, 20, "old");
    EXPECT_TRUE(list->dataList().empty()) << "the superseded answer is dropped";
    line.page(1, 20, "new");
    EXPECT_EQ(list->dataList().front()->id, "new0");
    list->footer()->beginRefreshing();
    EXPECT_EQ(line.current(2), "2");
}

TEST_F(PagedList, ASlowSortAnswerCannotReplaceTheNewerOne) {
    list->loadFirstPage();
    line.page(0, 20);
    list->setParameter("sort_key", "1");
    list->loadFirstPage(); // "奖金", held
    list->setParameter("sort_key", "2");
    list->loadFirstPage(); // "守约率"
    EXPECT_EQ(line.calls[1].parameters["sort_key"], "1");
    EXPECT_EQ(line.calls[2].parameters["sort_key"], "2");
    line.page(2, 5, "score");
    line.page(1, 20, "earn");
    EXPECT_EQ(list->dataList().size(), 5u);
    EXPECT_EQ(list->dataList().front()->id, "score0");
    EXPECT_FALSE(list->hasFooter());

    // A next page asked for before a new first page is dropped as well.
    list->loadFirstPage();
    line.page(3, 20, "a");
    list->footer()->beginRefreshing();
    list->loadFirstPage();
    line.page(4, 20, "late");
    line.page(5, 20, "b");
    EXPECT_EQ(list->dataList().size(), 20u);
    EXPECT_EQ(list->dataList().front()->id, "b0");
}

TEST_F(PagedList, FooterPullAndPreloadFetchAPageOnceAndAFailedPageIsAskedAgain) {
    list->loadFirstPage();
    line.page(0, 20);
    // Near the end: content 2000, view 600, offset 1000 leaves 400 below (< 450).
    table->setContentSize(CGSizeMake(375, 2000));
    table->setContentOffset(CGPointMake(0, 1000));
    list->scrollViewDidScroll(*table);
    EXPECT_TRUE(list->isScrollPreloading);
    list->scrollViewDidScroll(*table);
    list->footer()->beginRefreshing(); // the user pulls the footer as well
    ASSERT_EQ(line.calls.size(), 2u) << "one request for page 2";
    line.fail(1, "busy");
    EXPECT_FALSE(list->isScrollPreloading);
    EXPECT_EQ(placeholderType(), 0) << "a failed further page shows nothing";
    EXPECT_TRUE(list->hasFooter());
    list->footer()->beginRefreshing();
    ASSERT_EQ(line.calls.size(), 3u);
    EXPECT_EQ(line.current(2), "2") << "the same page again";
}

TEST_F(PagedList, EmptyStatesComeAndGoWithTheFirstPage) {
    list->loadFirstPage();
    line.fail(0, "网络不给力");
    EXPECT_EQ(placeholderType(), 6);
    // Its button loads page 1 again.
    auto container = yf_placeholderContainer(*host);
    std::dynamic_pointer_cast<ATPlaceholderView>(container->placeHolderView())
        ->expandBtn()
        ->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_EQ(line.calls.size(), 2u);
    EXPECT_EQ(placeholderType(), 0);
    line.page(1, 0);
    EXPECT_EQ(placeholderType(), 1) << "暂无数据";
    list->loadFirstPage();
    line.page(2, 3);
    EXPECT_EQ(placeholderType(), 0) << "a non-empty first page removes the empty state";

    // "list" of the wrong shape counts as an empty page.
    list->loadFirstPage();
    line.calls[3].done(0, 0, std::nullopt, nlohmann::json{{"list", {{"id", "x"}}}});
    EXPECT_TRUE(list->dataList().empty());
    EXPECT_EQ(placeholderType(), 1);
}

} // namespace
