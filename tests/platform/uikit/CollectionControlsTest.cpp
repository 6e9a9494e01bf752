// Flow layout geometry (vertical and horizontal, headers and insets), collection reuse and selection, paging,
// page turning, the small controls under injected touches, and the application's state notifications and URLs.
#include "UikitTestSupport.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UIPageViewController.h"
#include "uikit/controls/UICollectionView.h"
#include "uikit/controls/UIPageControl.h"
#include "uikit/controls/UIPasteboard.h"
#include "uikit/controls/UISlider.h"
#include "uikit/controls/UISwitch.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Data source and delegate in one object. The collection view asks it for counts, cells and
// headers during layout, and it answers by dequeuing under the identifiers that Collections::make
// registers, so the two sets of names must match.
struct Items : UICollectionViewDataSource, UICollectionViewDelegateFlowLayout {
    long count = 1000;
    // Grows by one for each selection, so a test can also see that a drag selected nothing.
    std::vector<NSIndexPath> selected;
    long numberOfItemsInSection(UICollectionView&, long) override { return count; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& c, NSIndexPath p) override {
        return c.dequeueReusableCellWithReuseIdentifier("item", p);
    }
    std::shared_ptr<UICollectionReusableView>
    viewForSupplementaryElementOfKind(UICollectionView& c, const std::string& kind, NSIndexPath p) override {
        return c.dequeueReusableSupplementaryViewOfKind(kind, "head", p);
    }
    void didSelectItemAtIndexPath(UICollectionView&, NSIndexPath p) override { selected.push_back(p); }
};

// Fixed text metrics and a clock the test moves by hand. Both are declared before the window, so
// they are constructed before it and destroyed after it.
struct Collections : ::testing::Test {
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<Items> items = std::make_shared<Items>();
    // Returns a collection view that is already laid out and on the window. Registration comes
    // before layoutIfNeeded because that layout dequeues cells and headers by identifier. Each
    // view made here shares the one items object.
    std::shared_ptr<UICollectionView> make(std::shared_ptr<UICollectionViewFlowLayout> layout, CGRect frame) {
        auto c = UICollectionView::create(frame, layout);
        c->registerCell("item", [](const std::string& id) { return std::make_shared<UICollectionViewCell>(id); });
        c->registerSupplementaryView(UICollectionElementKindSectionHeader, "head", [](const std::string& id) {
            return std::make_shared<UICollectionReusableView>(id);
        });
        c->dataSource = items;
        c->setDelegate(items);
        window->addSubview(c);
        window->layoutIfNeeded();
        return c;
    }
};

} // namespace

TEST_F(Collections, FlowLayoutPlacesItemsInLines) {
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->itemSize = {100, 80};
    layout->minimumInteritemSpacing = 10;
    layout->minimumLineSpacing = 20;
    // The order is top, left, bottom, right.
    layout->sectionInset = {5, 15, 5, 15};
    // For vertical scrolling only the height of 40 matters; the width of 0 does not hide the
    // header.
    layout->headerReferenceSize = {0, 40};
    auto c = make(layout, CGRectMake(0, 0, 350, 600));
    // 350 - 30 of insets fits three items of 100 with two gaps of 10, exactly.
    EXPECT_EQ(c->layoutAttributesForItemAtIndexPath({0, 0})->frame, CGRectMake(15, 45, 100, 80));
    // 15 + 2 * (100 + 10) = 235, and the item ends at 335, exactly where the right inset starts.
    EXPECT_EQ(c->layoutAttributesForItemAtIndexPath({0, 2})->frame, CGRectMake(235, 45, 100, 80));
    // The fourth item opens the second line: 45 + 80 + 20 = 145.
    EXPECT_EQ(c->layoutAttributesForItemAtIndexPath({0, 3})->frame, CGRectMake(15, 145, 100, 80));
    // Rounds up: 1000 items in threes make 334 lines, the last with a single item. The height has
    // one line gap fewer than it has lines.
    long lines = (1000 + 2) / 3;
    EXPECT_EQ(c->contentSize().height, 40 + 5 + lines * 80 + (lines - 1) * 20 + 5);
    // Only what is on screen has a view: 6 lines of 3 (the sixth just reaching in) and the header.
    EXPECT_EQ(c->visibleCells().size(), 18u);
    c->setContentOffset({0, 20000});
    // A jump far down the content must reuse cells: 1000 items stay within 40 created cells.
    EXPECT_LE(c->createdCellCount(), 40u);
    EXPECT_EQ(c->indexPathForItemAtPoint({20, 20000 + 10}), (NSIndexPath{0, 199 * 3}));
    EXPECT_EQ(c->indexPathForItemAtPoint({20, 20000 + 35}), std::nullopt) << "between lines";

    auto horizontal = std::make_shared<UICollectionViewFlowLayout>();
    horizontal->scrollDirection = UICollectionViewScrollDirection::horizontal;
    horizontal->itemSize = {375, 200};
    // A gap would push the items off the page boundaries; without one, item n starts at n * 375.
    horizontal->minimumLineSpacing = 0;
    // Set before make, because the new view reads the count while it is laid out.
    items->count = 4;
    auto pages = make(horizontal, CGRectMake(0, 0, 375, 200));
    // A page is as wide as the frame, 375, so each item fills one page and the halfway point is
    // 187.5.
    pages->pagingEnabled = true;
    EXPECT_EQ(pages->contentSize(), CGSizeMake(4 * 375, 200));
    EXPECT_EQ(pages->layoutAttributesForItemAtIndexPath({0, 2})->frame, CGRectMake(750, 0, 375, 200));
    TouchDriver touch(window);
    // The finger travels 150, short of 187.5.
    touch.pan({300, 100}, {150, 100}, 0.3, 10, true); // less than half a page, no fling: back to page 0
    touch.wait(2.5);
    EXPECT_EQ(pages->contentOffset().x, 0);
    // This one travels 200, past the halfway point, so the view settles on the next page.
    touch.pan({300, 100}, {100, 100}, 0.3, 10, true); // more than half: page 1
    touch.wait(2.5);
    EXPECT_EQ(pages->contentOffset().x, 375);
    // The view is scrolled by 375, so x 100 is 475 in the content, inside item 1. The list holds
    // just this entry, so neither pan counted as a selection.
    touch.tap({100, 100});
    EXPECT_EQ(items->selected, std::vector<NSIndexPath>{(NSIndexPath{0, 1})});
}

TEST_F(Collections, PagesTurnBySwipeAndInCode) {
    // Serves three pages from a list. The pager asks for the neighbour of the page it shows, and a
    // null answer marks the end in that direction.
    struct Source : UIPageViewControllerDataSource, UIPageViewControllerDelegate {
        std::vector<std::shared_ptr<UIViewController>> pages;
        int finished = 0;
        // Compares addresses, not contents, and gives -1 for a controller that is not in the list.
        long indexOf(UIViewController& c) {
            for (std::size_t i = 0; i < pages.size(); ++i)
                if (pages[i].get() == &c)
                    return long(i);
            return -1;
        }
        std::shared_ptr<UIViewController> viewControllerBeforeViewController(UIPageViewController&,
                                                                             UIViewController& c) override {
            long i = indexOf(c);
            // The test for i > 0 yields null both for the first page and for an index of -1.
            return i > 0 ? pages[std::size_t(i - 1)] : nullptr;
        }
        std::shared_ptr<UIViewController> viewControllerAfterViewController(UIPageViewController&,
                                                                            UIViewController& c) override {
            long i = indexOf(c);
            return i + 1 < long(pages.size()) ? pages[std::size_t(i + 1)] : nullptr;
        }
        void didFinishAnimating(UIPageViewController&, bool, const std::vector<std::shared_ptr<UIViewController>>&,
                                bool completed) override {
            // completed adds 1 or 0, so a turn that is given up does not count.
            finished += completed;
        }
    };
    auto source = std::make_shared<Source>();
    for (int i = 0; i < 3; ++i)
        source->pages.push_back(std::make_shared<UIViewController>());
    auto pager = std::make_shared<UIPageViewController>();
    pager->dataSource = source;
    pager->delegate = source;
    // Gives the pager its first page before it goes on screen. Without animation this does not
    // count as a finished turn, as the count of 1 after the swipe shows.
    pager->setViewControllers({source->pages[0]}, UIPageViewControllerNavigationDirection::forward, false);
    window->setRootViewController(pager);
    EXPECT_TRUE(source->pages[0]->isVisible());
    TouchDriver touch(window);
    // A leftward drag turns forward, to page 1.
    touch.swipe({300, 400}, {50, 400});
    touch.wait(0.5);
    EXPECT_EQ(pager->viewControllers().front(), source->pages[1]);
    EXPECT_TRUE(source->pages[1]->isVisible());
    EXPECT_FALSE(source->pages[0]->isVisible());
    EXPECT_EQ(source->finished, 1);
    // Returns whether there is a page to turn to. The turn itself still needs clock time, hence
    // the wait before the page is compared.
    EXPECT_TRUE(pager->turnPage(UIPageViewControllerNavigationDirection::reverse));
    touch.wait(0.5);
    EXPECT_EQ(pager->viewControllers().front(), source->pages[0]);
    EXPECT_FALSE(pager->turnPage(UIPageViewControllerNavigationDirection::reverse)) << "no page before the first";
}

TEST_F(Collections, ControlsUnderTouches) {
    // The frame has no size, yet the tap at (30, 25) lands: the switch brings its own.
    auto sw = std::make_shared<UISwitch>(CGRectMake(10, 10, 0, 0));
    auto slider = std::make_shared<UISlider>(CGRectMake(10, 100, 200, 30));
    auto dots = std::make_shared<UIPageControl>(CGRectMake(10, 200, 200, 37));
    dots->setNumberOfPages(3);
    for (auto v : std::vector<std::shared_ptr<UIView>>{sw, slider, dots})
        window->addSubview(v);
    int switched = 0, slid = 0, paged = 0;
    sw->addAction([&](UIControl&) { ++switched; }, UIControlEventValueChanged);
    slider->addAction([&](UIControl&) { ++slid; }, UIControlEventValueChanged);
    dots->addAction([&](UIControl&) { ++paged; }, UIControlEventValueChanged);
    TouchDriver touch(window);
    touch.tap({30, 25});
    EXPECT_TRUE(sw->isOn());
    // Setting the value in code sends no event, so the count stays at the one from the tap.
    sw->setOn(false);
    EXPECT_EQ(switched, 1);
    // The track runs from x 10 to 210, so ending at 160 gives 150 / 200 = 0.75.
    touch.pan({10, 115}, {160, 115});
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    // The slider reports while the finger moves, not just once at the end.
    EXPECT_GT(slid, 1);
    // A tap steps by one page in the direction of the tapped side and does not jump to the dot
    // under it: near the right end it goes to page 1, not to page 2.
    touch.tap({190, 218});
    EXPECT_EQ(dots->currentPage(), 1);
    touch.tap({20, 218});
    EXPECT_EQ(dots->currentPage(), 0);
    EXPECT_EQ(paged, 2);

    auto& board = UIPasteboard::generalPasteboard();
    // The general pasteboard is shared, so the test compares with the count it found.
    long before = board.changeCount();
    board.setString("复制的文字");
    EXPECT_EQ(board.string(), "复制的文字");
    EXPECT_EQ(board.changeCount(), before + 1);
}

TEST(UIApplicationState, NotificationsURLsBadgeAndExit) {
    TestClock clock;
    auto& app = UIApplication::sharedApplication();
    // Only an identity for the observers. The handlers capture seen by reference, so they are
    // removed through this owner before the test ends.
    auto owner = std::make_shared<int>(0);
    std::vector<std::string> seen;
    for (const auto& n : {UIApplicationWillResignActiveNotification, UIApplicationDidEnterBackgroundNotification,
                          UIApplicationWillEnterForegroundNotification, UIApplicationDidBecomeActiveNotification})
        NSNotificationCenter::defaultCenter().addObserver(owner, n,
                                                          [&](const NSNotification& x) { seen.push_back(x.name); });
    // Brings the application to a known state first; what this posts is cleared, so the list holds
    // just the round trip.
    app.becomeActive();
    seen.clear();
    // Each of the two calls posts two notifications: resigning comes before the background, the
    // foreground before becoming active.
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(seen, (std::vector<std::string>{
                        UIApplicationWillResignActiveNotification, UIApplicationDidEnterBackgroundNotification,
                        UIApplicationWillEnterForegroundNotification, UIApplicationDidBecomeActiveNotification}));
    // canOpenURL compares the scheme of the URL with this list, so a scheme that is not in it is
    // refused.
    app.setInstalledSchemes({"weixin"});
    EXPECT_TRUE(app.canOpenURL("weixin://"));
    EXPECT_FALSE(app.canOpenURL("iosamap://navi"));
    // Left empty to tell a completion that never ran from one that reported false.
    std::optional<bool> opened;
    app.openURL("iosamap://navi", {}, [&](bool ok) { opened = ok; });
    // Gives the completion its turn on the run loop before the result is read.
    RunLoop::main().runOnce();
    EXPECT_EQ(opened, false);
    app.openURL("weixin://x");
    EXPECT_EQ(app.openedURLs().back(), "weixin://x");
    // A negative badge is stored as 0.
    app.setApplicationIconBadgeNumber(-3);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    int code = -1;
    // The hook receives the exit code in place of ending the test process. It captures a local by
    // reference, so it is cleared before the test returns.
    UIApplication::setExitHook([&](int c) { code = c; });
    app.exitProcess(0);
    EXPECT_EQ(code, 0);
    UIApplication::setExitHook(nullptr);
    NSNotificationCenter::defaultCenter().removeObserver(owner);
}
