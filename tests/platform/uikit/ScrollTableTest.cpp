// Scroll views and tables driven by injected drags: delegate order with and without deceleration, paging, a
// 10,000-row table that makes cells only for rows on screen and reuses them, automatic heights, changes,
// selection and swipe actions.
#include "UikitTestSupport.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controls/RowHeights.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"
#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records delegate calls as strings in the order they arrive, so a test can compare a whole drag
// with one expected list. Selected rows are kept apart in their own vector and never enter that
// list.
struct ScrollLog : UITableViewDelegate {
    std::vector<std::string> calls;
    bool decelerateFlag = false;
    std::vector<NSIndexPath> selected;
    void note(const std::string& c) {
        // Only neighbouring didScroll calls merge. One that follows any other call gets a new
        // entry, which is why a fling shows didScroll twice: once for the finger, once after
        // willBeginDecelerating.
        if (c == "didScroll" && !calls.empty() && calls.back() == c)
            return; // one entry per run of scrolls
        calls.push_back(c);
    }
    void scrollViewDidScroll(UIScrollView&) override { note("didScroll"); }
    void scrollViewWillBeginDragging(UIScrollView&) override { note("willBeginDragging"); }
    void scrollViewWillEndDragging(UIScrollView&, CGPoint, CGPoint*) override { note("willEndDragging"); }
    void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override {
        decelerateFlag = decelerate;
        // The flag goes into the recorded name, so comparing the list checks the value the scroll
        // view passed as well as the order of the calls.
        note(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(UIScrollView&) override { note("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(UIScrollView&) override { note("didEndDecelerating"); }
    void didSelectRowAtIndexPath(UITableView&, NSIndexPath p) override { selected.push_back(p); }
};

// A cell that counts how often it was prepared for reuse and remembers the row it was last filled
// for. The row stays -1 until the data source sets it.
class CountingCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;
    int reuses = 0;
    long row = -1;
    void prepareForReuse() override { ++reuses; }
};

// A single section whose row count tests change in place. A test sets the count first and then
// tells the table, because the table asks here for the new number when it handles the change.
struct Rows : UITableViewDataSource {
    long count = 10000;
    long numberOfRowsInSection(UITableView&, long) override { return count; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& t, NSIndexPath p) override {
        // The cast is unchecked. It holds only because the fixture registers "row" with a factory
        // that makes CountingCell; registering another type under that identifier would make the
        // write to row undefined.
        auto cell = std::static_pointer_cast<CountingCell>(t.dequeueReusableCellWithIdentifier("row", p));
        cell->row = p.row;
        return cell;
    }
};

// Members are built in this order and destroyed in reverse, so the text and clock scopes are in
// place before the window and table exist and outlast them. The touch driver takes the window, so
// it must stay declared after it.
struct Tables : ::testing::Test {
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<UITableView> table = UITableView::create(CGRectMake(0, 0, 375, 812));
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<ScrollLog> log = std::make_shared<ScrollLog>();
    TouchDriver touch{window};
    void SetUp() override {
        // The identifier must be registered before the layout below, since that layout asks the
        // data source for the first cells and the data source dequeues "row". Each test therefore
        // starts with one screenful already made.
        table->registerCell("row", [](const std::string& id) {
            return std::make_shared<CountingCell>(UITableViewCellStyle::defaultStyle, id);
        });
        table->dataSource = rows;
        table->setDelegate(log);
        window->addSubview(table);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
};

} // namespace

// A fling holds the loop in the tracking mode until it ends; a scroll view that goes mid-fling, or an animated scroll
// that replaces the fling, must still give the default mode back (its timers would never fire again).
TEST_F(Tables, AFlingCutShortByAnAnimatedScrollOrTheViewGoingLeavesTheTrackingMode) {
    touch.pan({200, 600}, {200, 300}, 0.2, 10);
    // An ASSERT, because without a running fling the mode checks below would pass without testing
    // anything.
    ASSERT_TRUE(table->isDecelerating());
    table->setContentOffset({0, 0}, true);
    // Checked before any time passes: the mode has to change when the animated scroll takes over,
    // not when that scroll ends. The second check, after the wait, shows that nothing brings the
    // tracking mode back.
    EXPECT_EQ(RunLoop::main().currentMode(), NSDefaultRunLoopMode);
    touch.wait(2.1);
    EXPECT_EQ(RunLoop::main().currentMode(), NSDefaultRunLoopMode);

    touch.pan({200, 600}, {200, 300}, 0.2, 10);
    ASSERT_EQ(RunLoop::main().currentMode(), UITrackingRunLoopMode);
    table->removeFromSuperview();
    // Both references have to go: removal from the superview gives up the window's, reset gives up
    // the fixture's. The table goes while its fling is still running, with no wait in between.
    table.reset();
    EXPECT_EQ(RunLoop::main().currentMode(), NSDefaultRunLoopMode);
}

TEST_F(Tables, DragDelegateOrderWithAndWithoutDeceleration) {
    touch.pan({200, 600}, {200, 300}, 0.2, 10);
    EXPECT_EQ(log->calls,
              (std::vector<std::string>{"willBeginDragging", "didScroll", "willEndDragging",
                                        "didEndDragging(decelerate)", "willBeginDecelerating", "didScroll"}));
    EXPECT_TRUE(table->isDecelerating());
    EXPECT_EQ(RunLoop::main().currentMode(), UITrackingRunLoopMode);
    touch.wait(2.1);
    EXPECT_EQ(log->calls.back(), "didEndDecelerating");
    EXPECT_FALSE(table->isDecelerating());
    EXPECT_EQ(RunLoop::main().currentMode(), NSDefaultRunLoopMode);
    // The finger travelled 600 - 300 = 300 points, so anything beyond 300 was added by the
    // deceleration.
    EXPECT_GT(table->contentOffset().y, 300);

    // Cleared so that the second drag is compared on its own, without the fling's entries in
    // front.
    log->calls.clear();
    double before = table->contentOffset().y;
    // With the last argument true the drag ends without a fling, so the list stops at
    // didEndDragging. The finger moves 600 - 400 = 200 points, which is the distance checked
    // below.
    touch.pan({200, 600}, {200, 400}, 0.2, 10, true);
    EXPECT_EQ(log->calls,
              (std::vector<std::string>{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging"}));
    // The offset follows the finger exactly.
    EXPECT_NEAR(table->contentOffset().y, before + 200, 1e-9);
}

TEST_F(Tables, TenThousandRowsMakeCellsOnlyForTheScreenAndReuseThem) {
    // The full height of 440,000 points is known although only 19 cells exist, so it cannot come
    // from making a cell for each row.
    EXPECT_EQ(table->contentSize().height, 10000 * 44.0);
    // 812 / 44 = 18.45: 19 rows are on screen.
    EXPECT_EQ(table->visibleCells().size(), 19u);
    // Equal to the visible count: no cell was made ahead for rows below the screen.
    EXPECT_EQ(table->createdCellCount(), 19u);
    // Each drag moves 600 points without a fling, so 40 of them move 24,000 points. At 44 points a
    // row that is 545 rows, hence the check for a first row beyond 500.
    for (int i = 0; i < 40; ++i)
        touch.pan({200, 700}, {200, 100}, 0.2, 10, true);
    auto visible = table->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_GT(visible.front().row, 500);
    // Scrolling through hundreds of rows made at most one screenful plus one more cell.
    EXPECT_LE(table->createdCellCount(), 21u);
    auto cell = std::static_pointer_cast<CountingCell>(table->visibleCells().front());
    EXPECT_GT(cell->reuses, 0);
    // A reused cell must have been filled again for the row it now shows; a stale row number here
    // would mean the cell was moved without asking the data source.
    EXPECT_EQ(cell->row, visible.front().row);
    // This jump shares no row with the screen before it, so a whole screenful is replaced at once.
    // The bound below allows one more cell than after the drags, and no new screenful.
    table->scrollToRowAtIndexPath({0, 9999}, UITableViewScrollPosition::bottom, false);
    EXPECT_EQ(table->indexPathsForVisibleRows().back(), (NSIndexPath{0, 9999}));
    // Points are in content coordinates. 9999 * 44 + 1 = 439,957 lies one point inside the last
    // row, while 440,001 lies one point below all rows and has no index path.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 9999 * 44 + 1}), (NSIndexPath{0, 9999}));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 10000 * 44 + 1}), std::nullopt);
    EXPECT_LE(table->createdCellCount(), 22u);
}

TEST_F(Tables, ChangesAndCountsThatDoNotAddUp) {
    rows->count = 3;
    table->reloadData();
    EXPECT_EQ(table->visibleCells().size(), 3u);
    rows->count = 5;
    // The source already says 5, and the table's 3 rows plus the 2 inserted agree with it, so this
    // is the case where the counts add up.
    table->insertRowsAtIndexPaths({{0, 0}, {0, 1}}, UITableViewRowAnimation::automatic);
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);
    // Deleting one row while the source lost two is answered with a reload, not a crash.
    rows->count = 3;
    // The table had 5 rows and is told of one deletion, which would leave 4, but the source says
    // 3. The source's count wins.
    table->deleteRowsAtIndexPaths({{0, 4}}, UITableViewRowAnimation::automatic);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->contentSize().height, 3 * 44.0);
    auto old = std::static_pointer_cast<CountingCell>(table->cellForRowAtIndexPath({0, 1}));
    // Copied out as a number because the cell that comes back may be the same object; reading
    // old->reuses afterwards would then see the raised count.
    int reuses = old->reuses;
    table->reloadRowsAtIndexPaths({{0, 1}}, UITableViewRowAnimation::none);
    // The row's cell went back to the pool and was asked for again.
    auto now = std::static_pointer_cast<CountingCell>(table->cellForRowAtIndexPath({0, 1}));
    EXPECT_EQ(now->row, 1);
    EXPECT_EQ(now->reuses, reuses + 1);
    // An insertion into a section the table lacks, even one whose count happens to match, is a full reload.
    rows->count = 1;
    table->insertRowsAtIndexPaths({{-1, 0}}, UITableViewRowAnimation::automatic);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    // A negative count from the source is an empty section.
    rows->count = -7;
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(table->visibleCells().empty());
}

TEST_F(Tables, TapSelectsADragDoesNotAndSwipeActionsRun) {
    // Row 3 spans 132 to 176 points, so y = 142 is inside it. The table sits at the window's
    // origin and is not scrolled yet, so window and content coordinates agree.
    touch.tap({100, 44 * 3 + 10});
    EXPECT_EQ(log->selected, std::vector<NSIndexPath>{(NSIndexPath{0, 3})});
    EXPECT_EQ(table->indexPathForSelectedRow(), (NSIndexPath{0, 3}));
    // The finger goes down on a row here too. Were the drag also taken for a tap, the selected
    // list would hold a second entry.
    touch.pan({100, 300}, {100, 200});
    EXPECT_EQ(log->selected.size(), 1u);

    struct Swipes : ScrollLog {
        std::vector<long> deleted;
        std::shared_ptr<UISwipeActionsConfiguration>
        trailingSwipeActionsConfigurationForRowAtIndexPath(UITableView&, NSIndexPath p) override {
            auto del = UIContextualAction::contextualActionWithStyle(
                UIContextualActionStyle::destructive, "删除",
                [this, p](UIContextualAction&, UIView&, std::function<void(bool)> done) {
                    deleted.push_back(p.row);
                    // Reports the action as done, after which the table is expected to close the
                    // swiped row: the last check finds no swiped row left.
                    done(true);
                });
            return UISwipeActionsConfiguration::configurationWithActions({del});
        }
    };
    auto swipes = std::make_shared<Swipes>();
    table->setDelegate(swipes);
    // The drag above scrolled the table. Back at offset 0, y = 44 * 2 + 20 = 108 falls in row 2,
    // which spans 88 to 132.
    table->setContentOffset({0, 0});
    touch.swipe({300, 44 * 2 + 20}, {150, 44 * 2 + 20});
    EXPECT_EQ(table->indexPathForSwipedRow(), (NSIndexPath{0, 2}));
    EXPECT_TRUE(table->pressSwipeActionAtIndex(0));
    EXPECT_EQ(swipes->deleted, std::vector<long>{2});
    EXPECT_EQ(table->indexPathForSwipedRow(), std::nullopt);
}

TEST(UITableViewHeights, AutomaticHeightsComeFromTheCellsConstraints) {
    FixedTextScope text;
    TestClock clock;
    // Makes a new cell for each request instead of dequeuing one, so a cell's constraints are
    // added once and never pile up.
    struct Texts : UITableViewDataSource {
        std::vector<std::string> texts{"one line", std::string(200, 'x')};
        long numberOfRowsInSection(UITableView&, long) override { return long(texts.size()); }
        std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath p) override {
            auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "");
            auto label = UILabel::create();
            // Zero lifts the limit on lines, so the 200 characters of the second text wrap and its
            // row has to grow.
            label->setNumberOfLines(0);
            label->setText(texts[std::size_t(p.row)]);
            cell->contentView()->addSubview(label);
            // Pinning all four edges ties the content view's height to the label's: the label's
            // height plus 10 above and 10 below. Without the bottom edge nothing would give the
            // row a height.
            label->mas_makeConstraints([&](ConstraintMaker& make) {
                make.edges().equalTo(cell->contentView()).insets({10, 15, 10, 15});
            });
            return cell;
        }
    };
    auto source = std::make_shared<Texts>();
    auto table = UITableView::create(CGRectMake(0, 0, 320, 600));
    table->rowHeight = UITableViewAutomaticDimension;
    table->estimatedRowHeight = 100;
    table->dataSource = source;
    table->layoutIfNeeded();
    double one = table->rectForRowAtIndexPath({0, 0}).size.height;
    double many = table->rectForRowAtIndexPath({0, 1}).size.height;
    auto label = std::static_pointer_cast<UILabel>(table->cellForRowAtIndexPath({0, 0})->contentView()->subviews()[0]);
    // The width left for text is 320 - 15 - 15 = 290, and the 20 is the top and bottom insets
    // together.
    EXPECT_DOUBLE_EQ(one, label->intrinsicContentSizeForWidth(290).height + 20);
    EXPECT_GT(many, 2 * one);
    // The second row starts exactly where the measured first one ends, so nothing of the 100-point
    // estimate remains in the positions or in the content size.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).origin.y, one);
    EXPECT_EQ(table->contentSize().height, one + many);
}

TEST(RowHeights, SumsAndRowsAtADepthMatchALinearWalk) {
    // Odd sizes, zero-height rows, and heights changed one at a time: each row's top and the row found at every
    // depth (row edges and between them) must be what walking the rows in order gives.
    for (std::vector<double> heights :
         {std::vector<double>{}, {44}, {0, 0, 30}, {30, 0, 0, 12.5, 60, 0, 7, 44, 44}, {10, 20, 30, 40, 50, 60, 70}}) {
        RowHeights tree;
        tree.assign(heights);
        // Captures the tree and the heights by reference, so each call compares the tree with the
        // vector as it stands then. Every change below must be made to both.
        auto check = [&](const char* step) {
            double top = 0;
            // Runs one past the last row, where before() gives the total height. Exact comparison
            // works because every height is a whole or half number, which doubles add without
            // rounding.
            for (std::size_t r = 0; r <= heights.size(); ++r) {
                EXPECT_EQ(tree.before(r), top) << step << ", row " << r;
                if (r < heights.size())
                    top += heights[r];
            }
            // Starts above the first row and goes on past the last. For {44} the depth 44 is
            // reached exactly, and the expected row is 1, the row count, meaning that no row ends
            // below it.
            for (double depth = -1; depth <= top + 1; depth += 2.5) {
                std::size_t expected = 0;
                // Skips rows whose bottom is at or above the depth, zero-height ones included. For
                // {0, 0, 30} a depth of 1.5 passes both empty rows and gives row 2, while -1 gives
                // row 0.
                for (double end = 0; expected < heights.size() && end + heights[expected] <= depth; ++expected)
                    end += heights[expected];
                EXPECT_EQ(tree.rowEndingAfter(depth), expected) << step << ", depth " << depth;
            }
        };
        check("assigned");
        for (std::size_t r = 0; r < heights.size(); r += 2) {
            // Empty rows gain a height and the others lose theirs, so both directions are covered:
            // {0, 0, 30} becomes {17.5, 0, 0}.
            heights[r] = heights[r] == 0 ? 17.5 : 0;
            tree.set(r, heights[r]);
        }
        check("changed");
        if (!heights.empty()) {
            tree.set(0, -5); // kept as 0
            heights[0] = 0;
            check("negative");
        }
    }
}

TEST(UITableViewHeights, RowTopsFollowInsertsDeletesAndHeightChanges) {
    // Three sections of rows whose heights the delegate gives (row 2 of section 1 is automatic, measured when
    // shown). After each change every row's rectangle must be the running sum of the heights above it.
    FixedTextScope text;
    TestClock clock;
    struct Model : UITableViewDataSource, UITableViewDelegate {
        // A negative entry marks an automatic row. The checks expect 77 points for it, the height
        // of the box in each cell.
        std::vector<std::vector<double>> heights{{30, 40, 50}, {20, 25, -1, 35}, {60}};
        long numberOfSectionsInTableView(UITableView&) override { return long(heights.size()); }
        long numberOfRowsInSection(UITableView&, long s) override { return long(heights[std::size_t(s)].size()); }
        std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath) override {
            auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "");
            auto box = UIView::create();
            cell->contentView()->addSubview(box);
            box->mas_makeConstraints([&](ConstraintMaker& make) {
                make.edges().equalTo(cell->contentView());
                make.height().mas_equalTo(77);
            });
            return cell;
        }
        std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath p) override {
            double h = heights[std::size_t(p.section)][std::size_t(p.row)];
            // Returning no value leaves the row to the table's rowHeight, which is automatic here,
            // so the cell is measured instead.
            return h < 0 ? std::nullopt : std::optional<double>(h);
        }
        std::optional<double> heightForHeaderInSection(UITableView&, long) override { return 10; }
        std::optional<double> heightForFooterInSection(UITableView&, long) override { return 5; }
    };
    auto model = std::make_shared<Model>();
    // Tall enough for all the content, 382 points at first, so the automatic row is on screen and
    // measured in the first layout instead of staying at its estimate of 44.
    auto table = UITableView::create(CGRectMake(0, 0, 320, 2000));
    table->rowHeight = UITableViewAutomaticDimension;
    table->estimatedRowHeight = 44;
    table->dataSource = model;
    table->setDelegate(model);
    // Reads the model afresh on each call and walks header, rows and footer in order, so a wrong
    // height anywhere shows in every position after it. No layout is forced between a change and
    // its check.
    auto expectRunningSums = [&](const char* step) {
        double y = 0;
        for (std::size_t s = 0; s < model->heights.size(); ++s) {
            EXPECT_EQ(table->rectForHeaderInSection(long(s)).origin.y, y) << step << ", section " << s;
            y += 10;
            for (std::size_t r = 0; r < model->heights[s].size(); ++r) {
                double h = model->heights[s][r] < 0 ? 77 : model->heights[s][r];
                EXPECT_EQ(table->rectForRowAtIndexPath({long(s), long(r)}), CGRectMake(0, y, 320, h))
                    << step << ", row " << s << "." << r;
                y += h;
            }
            y += 5;
        }
        EXPECT_EQ(table->contentSize().height, y) << step;
    };
    table->layoutIfNeeded();
    expectRunningSums("first layout");
    // The model changes first, then the table is told, as the table asks the model for counts and
    // heights while it handles the change.
    model->heights[0].insert(model->heights[0].begin() + 1, 15);
    table->insertRowsAtIndexPaths({{0, 1}}, UITableViewRowAnimation::none);
    expectRunningSums("insert");
    model->heights[1].erase(model->heights[1].begin());
    // The automatic row moves from row 2 to row 1 of its section, and its measured 77 points must
    // move with it.
    table->deleteRowsAtIndexPaths({{1, 0}}, UITableViewRowAnimation::none);
    expectRunningSums("delete");
    model->heights[0][0] = 90;
    model->heights[2][0] = 12;
    // Two sections in one call: the first row grows from 30 to 90, pushing everything after it
    // down by 60, and the last shrinks from 60 to 12.
    table->reloadRowsAtIndexPaths({{0, 0}, {2, 0}}, UITableViewRowAnimation::none);
    expectRunningSums("height changes");
}

TEST(UITableViewHeights, AContentViewWithItsOwnHeightStaysInItsCell) {
    // Rows that give their content view a height constraint: the first row's height comes from the delegate (never
    // measured), the second is measured. Both content views fill their cell, so their contents show.
    FixedTextScope text;
    TestClock clock;
    struct Model : UITableViewDataSource, UITableViewDelegate {
        long numberOfRowsInSection(UITableView&, long) override { return 2; }
        std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath) override {
            auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "");
            // The height is set on the content view itself, not on something inside it, so it has
            // to agree with the frame the cell gives that view.
            cell->contentView()->mas_makeConstraints([](ConstraintMaker& make) { make.height().equalTo(90.0); });
            return cell;
        }
        std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath p) override {
            return p.row == 0 ? std::optional<double>(90) : std::nullopt;
        }
    };
    auto model = std::make_shared<Model>();
    auto window = UIWindow::create();
    auto table = UITableView::create(CGRectMake(0, 42, 375, 600));
    table->rowHeight = UITableViewAutomaticDimension;
    table->dataSource = model;
    table->setDelegate(model);
    window->addSubview(table);
    window->layoutIfNeeded();
    for (long row : {0L, 1L}) {
        auto cell = table->cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell) << row;
        // Cell frames are in the table's content coordinates, so the table's own offset of 42 in
        // the window does not appear in them.
        EXPECT_EQ(cell->frame(), CGRectMake(0, 90.0 * double(row), 375, 90)) << row;
        EXPECT_EQ(cell->contentView()->frame(), CGRectMake(0, 0, 375, 90)) << row;
    }
}

TEST(UITableViewHeights, RowsTallerThanTheEstimateAreAskedForOnlyWhenOnScreen) {
    // Rows of 95 points estimated at 30, in two sections with headers: each screenful asks the data source for the
    // rows it shows (and none that a measured row pushed below the screen), and every row sits below the last.
    FixedTextScope text;
    TestClock clock;
    struct Model : UITableViewDataSource, UITableViewDelegate {
        std::vector<NSIndexPath> asked;
        long numberOfSectionsInTableView(UITableView&) override { return 2; }
        long numberOfRowsInSection(UITableView&, long s) override { return s == 0 ? 3 : 200; }
        std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& t, NSIndexPath p) override {
            // Logs every request, for new and reused cells alike, so the test sees which rows were
            // asked for and not only which ended up visible.
            asked.push_back(p);
            auto cell = t.dequeueReusableCellWithIdentifier("row", p);
            cell->contentView()->mas_makeConstraints([](ConstraintMaker& make) { make.height().equalTo(95.0); });
            return cell;
        }
        std::optional<double> heightForHeaderInSection(UITableView&, long) override { return 20; }
    };
    auto model = std::make_shared<Model>();
    auto window = UIWindow::create();
    auto table = UITableView::create(CGRectMake(0, 0, 375, 600));
    table->rowHeight = UITableViewAutomaticDimension;
    // Far below the real 95, so a table that trusted it would take about three times too many rows
    // to be on screen. At offset 0 only six rows fit: three in each section.
    table->estimatedRowHeight = 30;
    table->registerCell("row", [](const std::string& id) {
        return std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, id);
    });
    table->dataSource = model;
    table->setDelegate(model);
    window->addSubview(table);
    const double top1 = 20 + 3 * 95 + 20; // section 1's first row
    // Each step down is one screen height, so every row is shown and measured on the way and the
    // expected tops can count 95 for each row above. The last step goes back up to rows already
    // measured.
    for (double offset : {0.0, 600.0, 1200.0, 100.0}) {
        model->asked.clear();
        table->setContentOffset({0, offset});
        window->layoutIfNeeded();
        std::vector<NSIndexPath> expected;
        for (long r = 0; r < 3; ++r)
            if (20 + 95.0 * double(r) < offset + 600 && 20 + 95.0 * double(r + 1) > offset)
                expected.push_back({0, r});
        for (long r = 0; r < 200; ++r)
            if (top1 + 95.0 * double(r) < offset + 600 && top1 + 95.0 * double(r + 1) > offset)
                expected.push_back({1, r});
        EXPECT_EQ(table->indexPathsForVisibleRows(), expected) << offset;
        // Checked one way only: a row still on screen from the step before need not be asked for
        // again, but none outside the screen may be.
        for (const NSIndexPath& p : model->asked)
            EXPECT_NE(std::find(expected.begin(), expected.end(), p), expected.end())
                << offset << ": asked for " << p.description();
        for (const NSIndexPath& p : expected) {
            const double y = p.section == 0 ? 20 + 95.0 * double(p.row) : top1 + 95.0 * double(p.row);
            EXPECT_EQ(table->rectForRowAtIndexPath(p), CGRectMake(0, y, 375, 95)) << p.description();
            EXPECT_EQ(table->cellForRowAtIndexPath(p)->frame(), CGRectMake(0, y, 375, 95)) << p.description();
        }
    }
}

TEST(UITableViewHeights, AReusedCellIsMeasuredAgainForItsNewRow) {
    // Reused cells remake their content's height for each row (40, 80 or 120 points): after scrolling through the
    // rows, every row measured is as tall as its own content, whichever cell measured it before.
    FixedTextScope text;
    TestClock clock;
    struct Model : UITableViewDataSource {
        // Heights repeat as 40, 80, 120, so three rows take 240 points and neighbouring rows
        // always differ.
        static double heightOf(long row) { return 40.0 * double(1 + row % 3); }
        long numberOfRowsInSection(UITableView&, long) override { return 300; }
        std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& t, NSIndexPath p) override {
            auto cell = t.dequeueReusableCellWithIdentifier("row", p);
            // Remaking drops the height set for the cell's previous row. Merely adding one would
            // leave, say, 40 and 120 on the same view.
            cell->contentView()->mas_remakeConstraints(
                [&](ConstraintMaker& make) { make.height().equalTo(heightOf(p.row)); });
            return cell;
        }
    };
    auto model = std::make_shared<Model>();
    auto window = UIWindow::create();
    auto table = UITableView::create(CGRectMake(0, 0, 375, 600));
    table->rowHeight = UITableViewAutomaticDimension;
    // Matches none of the three heights, so a row left at its estimate fails the check at the end.
    table->estimatedRowHeight = 60;
    table->registerCell("row", [](const std::string& id) {
        return std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, id);
    });
    table->dataSource = model;
    window->addSubview(table);
    window->layoutIfNeeded();
    // Steps of 450 on a 600-point screen overlap by 150, so no row is passed without being shown
    // and measured. The last offset is 5850, whose screen ends at 6450, inside row 80.
    for (double offset = 0; offset < 6000; offset += 450) {
        table->setContentOffset({0, offset});
        window->layoutIfNeeded();
    }
    const long last = table->indexPathsForVisibleRows().back().row;
    ASSERT_GT(last, 60);
    // Some 80 rows went through at most 20 cells, so cells did measure several rows of different
    // heights, which the test depends on.
    EXPECT_LE(table->createdCellCount(), 20u);
    double y = 0;
    // Starts again from row 0: rows that scrolled away long ago must keep the height measured for
    // them, even though their cells have since shown other rows.
    for (long r = 0; r <= last; ++r) {
        EXPECT_EQ(table->rectForRowAtIndexPath({0, r}), CGRectMake(0, y, 375, Model::heightOf(r))) << r;
        y += Model::heightOf(r);
    }
}
