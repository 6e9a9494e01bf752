// The title tab bar, the paging container and the pinned pager, driven by touches on the manual clock: cell widths
// and the indicator, taps and swipes kept in step, pages made once, touches and swiping switched off, and the
// scroll hand-over between the main table and a list.
#include "packages/pager/PinnedPagerView.h"
#include "packages/pager/TitleTabBar.h"

#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controls/UITableView.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// A page: a table of `rows` rows, 50 high.
struct Page : PagingListViewDelegate, UITableViewDataSource, UITableViewDelegate {
    std::shared_ptr<UITableView> table = UITableView::create(CGRectZero);
    std::function<void(UIScrollView&)> callback;
    long rows;
    explicit Page(long n) : rows(n) { table->rowHeight = 50; }
    std::shared_ptr<UIView> listView() override { return table; }
    std::shared_ptr<UIScrollView> listScrollView() override { return table; }
    void listViewDidScrollCallback(std::function<void(UIScrollView&)> c) override { callback = std::move(c); }
    long numberOfRowsInSection(UITableView&, long) override { return rows; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath) override {
        return std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "");
    }
    void scrollViewDidScroll(UIScrollView& s) override {
        if (callback)
            callback(s);
    }
    void wire(const std::shared_ptr<Page>& self) {
        table->dataSource = self;
        table->setDelegate(self);
    }
};

struct Pages : PagingListContainerDataSource, PinnedPagerViewDelegate {
    long count = 3;
    int made = 0;
    std::vector<std::shared_ptr<Page>> pages;
    std::shared_ptr<UIView> header = UIView::create();
    std::shared_ptr<TitleTabBar> bar = TitleTabBar::create(CGRectMake(0, 0, 375, 48));
    double headerHeight = 200;
    std::shared_ptr<PagingListViewDelegate> make(long) {
        ++made;
        auto page = std::make_shared<Page>(40);
        page->wire(page);
        pages.push_back(page);
        return page;
    }
    long numberOfListsInListContainerView() override { return count; }
    std::shared_ptr<PagingListViewDelegate> initListForIndex(long i) override { return make(i); }
    std::shared_ptr<UIView> tableHeaderViewInPagerView() override { return header; }
    double tableHeaderViewHeightInPagerView() override { return headerHeight; }
    std::shared_ptr<UIView> viewForPinSectionHeaderInPagerView() override { return bar; }
    double heightForPinSectionHeaderInPagerView() override { return 48; }
    long numberOfListsInPagerView() override { return count; }
    std::shared_ptr<PagingListViewDelegate> initListAtIndex(long i) override { return make(i); }
};

class Pager : public ::testing::Test {
protected:
    void show(const std::shared_ptr<UIView>& view) {
        window->addSubview(view);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    TouchDriver touch{window};
};

TEST_F(Pager, TabBarWidthsIndicatorAndSelectionStyles) {
    auto bar = TitleTabBar::create(CGRectMake(0, 0, 375, 48));
    bar->titleSelectedFont = UIFont::boldSystemFontOfSize(17);
    bar->titleSelectedColor = UIColor::blackColor();
    bar->titleColor = UIColor::whiteColor();
    bar->indicator = {34, 4, 2, 2, UIColor::yellowColor()};
    bar->setTitles({"推荐品牌", "瓷砖"});
    bar->reloadData();
    show(bar);
    // Spread: two short titles share the width.
    ASSERT_EQ(bar->cellFrames().size(), 2u);
    EXPECT_DOUBLE_EQ(bar->cellFrames()[0].size.width, 187.5);
    EXPECT_EQ(bar->indicatorView()->frame(), CGRectMake(93.75 - 17, 48 - 2 - 4, 34, 4));
    EXPECT_EQ(bar->titleLabels()[0]->font().pointSize(), 17);
    EXPECT_EQ(bar->titleLabels()[1]->font().pointSize(), 15);

    // Fixed widths: each title's own width, cellSpacing apart, from the left inset.
    bar->averageCellSpacing = false;
    bar->contentEdgeInsetLeft = 10;
    bar->reloadData();
    EXPECT_DOUBLE_EQ(bar->cellFrames()[0].origin.x, 10);
    EXPECT_LT(bar->cellFrames()[0].size.width, 187.5);
    EXPECT_DOUBLE_EQ(bar->cellFrames()[1].origin.x, CGRectGetMaxX(bar->cellFrames()[0]) + 20);

    // Half way through a swipe the colours blend and the indicator is between the cells.
    bar->titleColorGradientEnabled = true;
    bar->contentScrollViewDidScroll(0.5);
    EXPECT_EQ(bar->titleLabels()[0]->textColor(), UIColor::colorWithWhite(0.5, 1));
    const double mid = (CGRectGetMidX(bar->cellFrames()[0]) + CGRectGetMidX(bar->cellFrames()[1])) / 2;
    EXPECT_DOUBLE_EQ(CGRectGetMidX(bar->indicatorView()->frame()), mid);
}

// A reload (the home tab's pull-down) starts on the first tab and shows it whole, however far the row was scrolled.
TEST_F(Pager, AReloadShowsTheTabItStartsOnWhole) {
    auto bar = TitleTabBar::create(CGRectMake(0, 0, 375, 48));
    bar->averageCellSpacing = false;
    bar->contentEdgeInsetLeft = 10;
    bar->setTitles({"推荐品牌", "瓷砖", "地板", "橱柜", "卫浴", "门窗", "灯具", "涂料", "吊顶"});
    bar->reloadData();
    show(bar);
    auto& scroll = *bar->collectionScrollView();
    ASSERT_GT(scroll.contentSize().width, 375);
    scroll.setContentOffset(CGPointMake(scroll.contentSize().width - 375, 0));
    bar->setDefaultSelectedIndex(0);
    bar->reloadData();
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_GE(bar->cellFrames()[0].origin.x - scroll.contentOffset().x, 0) << "the first tab is not cut";
}

TEST_F(Pager, TapsPageTheContainerSwipesMoveTheTabAndPagesAreMadeOnce) {
    auto pages = std::make_shared<Pages>();
    auto container = PagingListContainer::create(pages);
    container->setFrame(CGRectMake(0, 48, 375, 600));
    auto bar = TitleTabBar::create(CGRectMake(0, 0, 375, 48));
    bar->setTitles({"A", "B", "C"});
    std::vector<long> selected;
    bar->didSelectedItemAtIndex = [&](long i) { selected.push_back(i); };
    bar->setListContainer(container);
    bar->reloadData();
    show(bar);
    show(container);
    EXPECT_EQ(pages->made, 1) << "only the page shown is made";

    touch.tap(CGPointMake(CGRectGetMidX(bar->cellFrames()[2]), 24));
    EXPECT_EQ(bar->selectedIndex(), 2);
    EXPECT_EQ(container->currentIndex(), 2);
    EXPECT_DOUBLE_EQ(container->collectionView()->contentOffset().x, 750);

    touch.pan(CGPointMake(300, 300), CGPointMake(60, 320), 0.3, 10, true);
    touch.wait(1);
    EXPECT_EQ(container->currentIndex(), 2) << "the last page";
    touch.pan(CGPointMake(60, 300), CGPointMake(300, 310), 0.3, 10, true);
    touch.wait(1);
    EXPECT_EQ(container->currentIndex(), 1);
    EXPECT_EQ(bar->selectedIndex(), 1);
    EXPECT_EQ(selected, (std::vector<long>{2, 1}));
    touch.tap(CGPointMake(CGRectGetMidX(bar->cellFrames()[2]), 24));
    EXPECT_EQ(pages->made, 3) << "page 2 was kept";

    // Touches off on the bar, swiping off on the container.
    bar->touchesEnabled = false;
    touch.tap(CGPointMake(CGRectGetMidX(bar->cellFrames()[0]), 24));
    EXPECT_EQ(bar->selectedIndex(), 2);
    container->setScrollEnabled(false);
    touch.pan(CGPointMake(60, 300), CGPointMake(300, 300), 0.3, 10, true);
    touch.wait(1);
    EXPECT_EQ(container->currentIndex(), 2);

    bar->setDefaultSelectedIndex(0);
    bar->reloadData();
    EXPECT_EQ(container->currentIndex(), 0);
    EXPECT_TRUE(container->validLists().count(0) && container->validLists().size() == 1) << "reload drops the pages";
}

TEST_F(Pager, MainTableAndListHandTheScrollingOver) {
    auto pages = std::make_shared<Pages>();
    auto pager = PinnedPagerView::create(CGRectMake(0, 0, 375, 700), pages);
    pages->bar->setTitles({"A", "B", "C"});
    pages->bar->setListContainer(pager->listContainer());
    pager->reloadData();
    show(pager);
    EXPECT_DOUBLE_EQ(pager->maxContentOffsetY(), 200);
    auto& main = *pager->mainTableView();
    auto& list = *pages->pages.at(0)->table;
    EXPECT_EQ(pager->listContainer()->frame().size.height, 700 - 48);

    // Up by 150: the header moves, the list stays at its top.
    touch.pan(CGPointMake(187, 500), CGPointMake(187, 350), 0.3, 10, true);
    touch.wait(1);
    EXPECT_NEAR(main.contentOffset().y, 150, 1);
    EXPECT_DOUBLE_EQ(list.contentOffset().y, 0);
    // Up by 300 more: the header goes (the tab bar pins) and the rest scrolls the list.
    touch.pan(CGPointMake(187, 600), CGPointMake(187, 300), 0.3, 10, true);
    touch.wait(1);
    EXPECT_DOUBLE_EQ(main.contentOffset().y, 200);
    EXPECT_GT(list.contentOffset().y, 150);
    EXPECT_DOUBLE_EQ(main.rectForHeaderInSection(0).origin.y - main.contentOffset().y, 0) << "pinned at the top";
    // Down: the list comes back to its top first, then the header.
    touch.pan(CGPointMake(187, 200), CGPointMake(187, 650), 0.3, 10, true);
    touch.wait(1);
    EXPECT_DOUBLE_EQ(list.contentOffset().y, 0);
    touch.pan(CGPointMake(187, 200), CGPointMake(187, 650), 0.3, 10, true);
    touch.wait(1);
    EXPECT_DOUBLE_EQ(main.contentOffset().y, 0);

    // A new header height is asked for and applied.
    pages->headerHeight = 120;
    pager->resizeTableHeaderViewHeight();
    EXPECT_DOUBLE_EQ(main.tableHeaderView()->frame().size.height, 120);
    EXPECT_DOUBLE_EQ(pager->maxContentOffsetY(), 120);
}

} // namespace
