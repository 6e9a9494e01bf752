// The app's navigation container and bars: back buttons and the tab bar across push and set, the presentation
// rule, orientation with an alert, the preloading rule, the custom and large-title bars, and a rendering of a
// navigation container with a table and a HUD for a person to look at.
#include "Shared/ATBigTitleNavigationView.h"
#include "Shared/ATCustomNavigationView.h"
#include "Shared/ATNavigationController.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIViewController+ATAdditions.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UIDocumentPickerViewController.h"
#include "uikit/controllers/UIImagePickerController.h"
#include "uikit/controllers/UITabBarController.h"
#include "uikit/controls/UITableView.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {
// Members are built in this order and destroyed in reverse, so the text engine, screen and clock
// are in place before the window is created and outlast it.
struct Navigation : ::testing::Test {
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    // Runs what is already queued, moves the clock on by 1 so that waiting timers and animations
    // can come due, then runs whatever that queued in turn. Checks on the result of an animated
    // step belong after this call.
    void settle() {
        while (RunLoop::main().runOnce()) {}
        clock.advance(1);
        while (RunLoop::main().runOnce()) {}
    }
};

std::shared_ptr<UIViewController> page(const std::string& title) {
    auto p = std::make_shared<UIViewController>();
    p->setTitle(title);
    return p;
}

// Null means either that the page has no left bar item or that the item has no custom view; the
// tests treat both as "no back button".
std::shared_ptr<UIView> backView(UIViewController& c) {
    auto item = c.navigationItem().leftBarButtonItem();
    return item ? item->customView : nullptr;
}
} // namespace

TEST_F(Navigation, BackButtonsAndTheTabBar) {
    auto root = page("root");
    auto nav = ATNavigationController::create(root);
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({nav});
    window->setRootViewController(tabs);
    // The page a container is created with gets no back button and keeps the tab bar, since there
    // is nothing beneath it to return to.
    EXPECT_EQ(backView(*root), nullptr);
    EXPECT_FALSE(root->hidesBottomBarWhenPushed);
    EXPECT_FALSE(tabs->tabBar()->isHidden());

    auto second = page("second");
    nav->pushViewController(second, false);
    auto back = backView(*second);
    // Stops the test here if the button is missing, because the lines below dereference it.
    ASSERT_TRUE(back);
    // 40 x 44, placed by the bar 4 points from its edge.
    EXPECT_EQ(back->frame(), CGRectMake(4, 0, 40, 44));
    // The button sits directly in the bar, so the frame checked above is in the bar's own
    // coordinates.
    EXPECT_EQ(back->superview(), nav->navigationBar());
    EXPECT_TRUE(second->hidesBottomBarWhenPushed);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    // The back button pops with animation.
    std::static_pointer_cast<UIControl>(back)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // The pop is animated, so the stack and the tab bar are checked only once the queue and the
    // clock have moved on.
    settle();
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_FALSE(tabs->tabBar()->isHidden());

    // Setting the stack dresses only the pages that are new to it, wherever they stand in the list.
    nav->pushViewController(second, false);
    auto third = page("third");
    // Here root was already in the stack and stays without a button, while third replaces second
    // and gets one.
    nav->setViewControllers({root, third}, false);
    EXPECT_TRUE(backView(*third));
    EXPECT_EQ(backView(*root), nullptr);
    auto fresh = page("fresh");
    // This time the new page stands first in the list and still gets a back button, unlike the
    // root page the container was created with.
    nav->setViewControllers({fresh, third}, false);
    EXPECT_TRUE(backView(*fresh));
    // The bar's theme.
    auto bar = nav->navigationBar();
    EXPECT_FALSE(bar->translucent);
    EXPECT_EQ(bar->barTintColor(), UIColor::whiteColor());
    EXPECT_EQ(bar->titleTextAttributes().font->pointSize(), 18);
    EXPECT_EQ(bar->itemEdgeSpacing(), 4);
}

TEST_F(Navigation, ScreenWideRulesComeFromTheStartUpCallAlone) {
    // The hook and the defaults are static and outlive a test, so whatever an earlier test
    // installed is cleared first. Without this the checks before the start-up call would depend on
    // the order of the tests.
    UIViewController::setPresentationHook(nullptr);
    UIViewController::setScreenDefaults({});
    auto root = page("root");
    auto nav = ATNavigationController::create(root);
    window->setRootViewController(nav);
    // Making a navigation container installs nothing.
    EXPECT_TRUE(root->shouldAutorotate());
    auto sheet = page("sheet");
    // A style other than fullScreen is chosen so that a rewrite by the presentation rule would
    // show.
    sheet->modalPresentationStyle = UIModalPresentationStyle::pageSheet;
    root->presentViewController(sheet, false);
    EXPECT_EQ(sheet->modalPresentationStyle, UIModalPresentationStyle::pageSheet);
    sheet->dismissViewControllerAnimated(false);

    // From here on the same root page answers differently, so the defaults also reach controllers
    // made before the call.
    at_installScreenWideDefaults();
    EXPECT_FALSE(root->shouldAutorotate());
    EXPECT_EQ(root->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskPortrait));
    auto again = page("again");
    again->modalPresentationStyle = UIModalPresentationStyle::pageSheet;
    root->presentViewController(again, false);
    EXPECT_EQ(again->modalPresentationStyle, UIModalPresentationStyle::fullScreen);
    again->dismissViewControllerAnimated(false);

    // Pickers keep their own style, and so do their subclasses.
    struct AppDocumentPicker : UIDocumentPickerViewController {
        // Only the reported class name changes. Together with AppImagePicker, which has no
        // override, this covers a subclass with a name of its own and one without.
        const char* className() const override { return "ATDocumentPickerViewController"; }
    };
    struct AppImagePicker : UIImagePickerController {};
    const std::shared_ptr<UIViewController> pickers[] = {
        std::make_shared<UIImagePickerController>(), std::make_shared<UIDocumentPickerViewController>(),
        std::make_shared<AppDocumentPicker>(), std::make_shared<AppImagePicker>()};
    for (const auto& picker : pickers) {
        // Nothing in the test has set this flag, so false is what the pickers start with.
        EXPECT_FALSE(at_automaticallySetModalPresentationStyle(*picker)) << picker->className();
        picker->modalPresentationStyle = UIModalPresentationStyle::formSheet;
        root->presentViewController(picker, false);
        EXPECT_EQ(picker->modalPresentationStyle, UIModalPresentationStyle::formSheet) << picker->className();
        picker->dismissViewControllerAnimated(false);
    }
}

TEST_F(Navigation, PresentationRuleAndOrientation) {
    // Installed here as well, so that this test does not rely on another one having run before it.
    at_installScreenWideDefaults();
    auto root = page("root");
    auto nav = ATNavigationController::create(root);
    window->setRootViewController(nav);
    auto plain = page("plain");
    plain->modalPresentationStyle = UIModalPresentationStyle::pageSheet;
    root->presentViewController(plain, false);
    EXPECT_EQ(plain->modalPresentationStyle, UIModalPresentationStyle::fullScreen);
    // A page presented full screen covers the whole window, not just the area below the navigation
    // bar.
    EXPECT_EQ(plain->view()->frame(), window->bounds());
    plain->dismissViewControllerAnimated(false);

    auto optedOut = page("dialog");
    // Cleared before presenting, because the rule takes effect during the presentation; the style
    // set on the next line then survives.
    setAt_automaticallySetModalPresentationStyle(*optedOut, false);
    optedOut->modalPresentationStyle = UIModalPresentationStyle::overFullScreen;
    root->presentViewController(optedOut, false);
    EXPECT_EQ(optedOut->modalPresentationStyle, UIModalPresentationStyle::overFullScreen);
    optedOut->dismissViewControllerAnimated(false);

    auto alert = UIAlertController::alertControllerWithTitle("t", "m", UIAlertControllerStyle::alert);
    EXPECT_FALSE(at_automaticallySetModalPresentationStyle(*alert));
    bool pressed = false;
    alert->addAction(UIAlertAction::actionWithTitle("好", UIAlertActionStyle::defaultStyle,
                                                    [&](UIAlertAction&) { pressed = true; }));
    nav->presentViewController(alert, false);
    // The test never sets this style: it is the alert's own, and the rule leaves it alone because
    // the alert's flag is false.
    EXPECT_EQ(alert->modalPresentationStyle, UIModalPresentationStyle::custom);
    EXPECT_EQ(nav->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskPortrait));
    // Plain screens answer the app-wide defaults.
    EXPECT_FALSE(root->shouldAutorotate());
    EXPECT_EQ(root->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskPortrait));
    // Finds the action by its title. Its handler and the dismissal are both checked after
    // settling.
    EXPECT_TRUE(alert->pressActionWithTitle("好"));
    settle();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
}

TEST_F(Navigation, PreloadingRule) {
    // The flag is set on the first match and never cleared here, so loads can reach 1 at most. A
    // real screen has to clear it once its page has arrived, or it would not preload again.
    struct Screen : ATPreloadingScreen {
        int loads = 0;
        void didMatchPreLoadingState() override {
            if (isScrollPreloading)
                return;
            isScrollPreloading = true;
            ++loads;
        }
    };
    auto scroll = UIScrollView::create(CGRectMake(0, 0, 100, 100));
    Screen s;
    // At offset 40 the view is at the very end, 140 - 40 - 100 = 0 points left, so distance alone
    // would call for a load. The short content is what prevents it.
    scroll->setContentSize({100, 140});
    scroll->setContentOffset({0, 40});
    preloadingScrollViewDidScroll(s, scroll.get());
    EXPECT_EQ(s.loads, 0) << "content of 1.4 heights never preloads";
    scroll->setContentSize({100, 300});
    // Content is now three view heights, and 300 - 120 - 100 = 80 points remain below the visible
    // part.
    scroll->setContentOffset({0, 120}); // 80 left: not yet
    preloadingScrollViewDidScroll(s, scroll.get());
    EXPECT_EQ(s.loads, 0);
    // 300 - 130 - 100 = 70 points remain, so these two offsets place the limit between 70 and 80
    // for a view 100 points high.
    scroll->setContentOffset({0, 130}); // 70 left
    preloadingScrollViewDidScroll(s, scroll.get());
    // A second call at the same offset meets the raised flag, so the count stays at 1.
    preloadingScrollViewDidScroll(s, scroll.get());
    EXPECT_EQ(s.loads, 1);
    auto notScroll = UIView::create();
    preloadingScrollViewDidScroll(s, notScroll.get());
    EXPECT_EQ(s.loads, 1);
}

TEST_F(Navigation, CustomAndLargeTitleBars) {
    struct Row {
        long style;
        bool white;
    };
    // Style 1 alone gives a white title here; 7 stands for a value with no special meaning and
    // must look no whiter than 0.
    for (Row row : {Row{1, true}, Row{0, false}, Row{7, false}}) {
        auto bar = ATCustomNavigationView::initWithTitle("标题", row.style);
        EXPECT_EQ(bar->titleLabel()->textColor() == UIColor::whiteColor(), row.white) << row.style;
        EXPECT_TRUE(bar->rightBtn()->isHidden());
    }
    auto bar = ATCustomNavigationView::initWithTitle("标题", 0);
    bar->setFrame(CGRectMake(0, 0, 375, 88));
    bar->layoutIfNeeded();
    // The button fills the lowest 44 points of the 88-point bar, leaving the 44 above it free.
    EXPECT_EQ(bar->backBtn()->frame(), CGRectMake(5, 44, 44, 44));
    // The title leaves 54 points at either side, 5 + 44 for the back button and 5 more, so it is
    // 267 wide. It is centred in the lower 44 points: 44 + (44 - 25) / 2 = 53.5.
    EXPECT_EQ(bar->titleLabel()->frame(), CGRectMake(54, 53.5, 375 - 54 - 54, 25));
    int backs = 0;
    bar->backBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside); // no block: nothing
    bar->setDidClickBackBtnBlock([&] { ++backs; });
    bar->backBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(backs, 1);
    // The right button starts hidden, as checked in the loop above, and giving it images is what
    // shows it.
    bar->setupRightBtnWithNormalImage("a", "b");
    EXPECT_FALSE(bar->rightBtn()->isHidden());

    struct Kind {
        unsigned long type;
        bool scan, search;
    };
    // Types 0 and 2 have both buttons, 1 has only search and 3 has neither. A button that a type
    // lacks is a null pointer, not a hidden view, so callers must test for it.
    for (Kind k : {Kind{0, true, true}, Kind{1, false, true}, Kind{2, true, true}, Kind{3, false, false}}) {
        auto big = ATBigTitleNavigationView::initWithTitle("消息", k.type);
        EXPECT_EQ(big->scanBtn() != nullptr, k.scan) << k.type;
        EXPECT_EQ(big->searchBtn() != nullptr, k.search) << k.type;
        EXPECT_TRUE(big->clearBtn());
        // With false as the second argument the large label keeps the title given at creation.
        big->configTitle("连接中...", false);
        EXPECT_EQ(big->bigTitleLabel()->text(), "消息");
    }
}

TEST_F(Navigation, RendersAContainerWithATableAndAHUD) {
    struct Rows : UITableViewDataSource {
        long numberOfRowsInSection(UITableView&, long) override { return 30; }
        std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& t, NSIndexPath p) override {
            auto cell = t.dequeueReusableCellWithIdentifier("row");
            // The label is added only to a newly made cell. Adding it on every call would stack a
            // further label onto each reused one.
            if (!cell) {
                cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "row");
                auto label = UILabel::create(CGRectMake(15, 0, 300, 44));
                label->setTag(1);
                cell->contentView()->addSubview(label);
            }
            // The cast relies on tag 1 belonging to the label added above. The text is set on
            // every call because a reused cell still shows its former row; row 0 reads "第 1 行".
            std::static_pointer_cast<UILabel>(cell->contentView()->viewWithTag(1))
                ->setText("第 " + std::to_string(p.row + 1) + " 行");
            return cell;
        }
    };
    // Takes over from the fixture's fixed engine within this test, so that the picture shows real
    // glyphs.
    ScopedTextEngine pango{TextEngine::pango()};
    auto rows = std::make_shared<Rows>();
    auto list = page("列表");
    auto nav = ATNavigationController::create(list);
    window->setBackgroundColor(UIColor::whiteColor());
    window->setRootViewController(nav);
    // These bounds are taken before the window has been laid out, so the frame is set again after
    // the first layout.
    auto table = UITableView::create(list->view()->bounds());
    table->dataSource = rows;
    list->view()->addSubview(table);
    window->layoutIfNeeded();
    table->setFrame(list->view()->bounds());
    // Shown on the container's view, so it lies over the bar as well as the table. The layout on
    // the next line places it before the picture is drawn.
    at_showMessage(nav->view(), "已保存", 2);
    window->layoutIfNeeded();
    // The page starts below the 44 points at the top of the screen and the 44 of the bar, at 88.
    EXPECT_EQ(list->view()->frame().origin.y, 44 + 44);
    // (812 - 88) / 44 is about 16.45, so 17 cells are on screen, the last one cut off. The other
    // 13 of the 30 rows have no visible cell.
    EXPECT_EQ(table->visibleCells().size(), std::size_t(std::ceil((812 - 88) / 44.0)));
    // An empty variable counts as unset, and the picture then goes to a folder under the system's
    // temporary directory.
    const char* env = std::getenv("QUILLORY_SCREENSHOT_DIR");
    std::filesystem::path dir = env && *env ? env : std::filesystem::temp_directory_path() / "quillory-screens";
    std::filesystem::create_directories(dir);
    auto path = (dir / "navigation-table-hud.png").string();
    ASSERT_TRUE(LayerRenderer::writePNG(window->layer(), path)) << path;
    // Only a rough check that something was drawn and written; whether it looks right is left to
    // the person opening the picture.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}
