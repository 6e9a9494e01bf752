// The long-press menu as a view: its sizes and grid, placement against the bubble and the screen edges, and the
// ways it goes away (an item tap reports its kind first, a touch elsewhere or a scroll reports nothing).
#include "MainMudule/MessageModule/Chatting/ATMenuCtlView.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controls/UITextView.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Menus are shown straight on a window, without a conversation. The text, clock and screen scopes
// are declared before the window, so it is created under the fixed 375 point profile.
struct MenuView : ::testing::Test {
    FixedTextScope text;
    TestClock clock;
    ScopedScreen screen{ScreenProfile::phone(375, false)};
    std::shared_ptr<UIWindow> window = UIWindow::create();
    MenuView() {
        window->setFrame(UIScreen::mainScreen().bounds());
        window->makeKeyAndVisible();
    }
    // The items are set first, because placing the menu against the bubble depends on the size
    // that follows from their count.
    std::shared_ptr<ATMenuCtlView> show(std::vector<long> kinds, CGRect bubble) {
        auto menu = ATMenuCtlView::create();
        menu->setupItemTypes(kinds);
        menu->setSuperView(window, bubble);
        return menu;
    }
    void wait(double s) { TouchDriver(window).wait(s); }
};

} // namespace

TEST_F(MenuView, SizesFollowTheItemCountWithASeparatorPerExtraRow) {
    // A row holds up to five items of 56 points plus 8 for the edges: three give 176 and five give
    // 288. Seven items keep the width of 288 and add a row and a separator. Kinds 42 and -1 are
    // unknown, yet the last case is as wide as three items.
    struct Case {
        std::vector<long> kinds;
        double width, height;
        std::size_t separators;
    } cases[] = {{{0, 4, 6}, 176, 76, 0},
                 {{0, 1, 2, 3, 4}, 288, 77, 0},
                 {{0, 1, 2, 3, 4, 5, 6}, 288, 148, 1},
                 {{0, 42, -1}, 176, 76, 0}};
    for (const auto& c : cases) {
        auto menu = show(c.kinds, CGRectMake(100, 300, 120, 40));
        EXPECT_DOUBLE_EQ(menu->frame().size.width, c.width);
        EXPECT_DOUBLE_EQ(menu->frame().size.height, c.height);
        EXPECT_DOUBLE_EQ(menu->backgroundImageView()->frame().size.height, c.height - 6);
        EXPECT_EQ(menu->separators().size(), c.separators);
        // Hiding without animation takes effect at once, so the next case starts without a menu on
        // the window.
        menu->hideMenuCtlView(false);
    }
    // Unknown kinds count but place nothing; the second row starts under the separator.
    auto menu = ATMenuCtlView::create();
    // Kinds may also come as strings. "x" and "12" match no item, so the count is 4 while just the
    // items for "0" and "4" are placed.
    menu->setupItemTypes(std::vector<std::string>{"0", "x", "4", "12"});
    EXPECT_EQ(menu->itemCount(), 4);
    ASSERT_EQ(menu->items().size(), 2u);
    EXPECT_EQ(menu->items()[1]->nameLabel()->text(), "撤回");
    // Setting up the same menu again replaces its items. Index 5 is the first of the second row,
    // back at x = 4, and index 4 ends the first row at 4 + 4 * 56 = 228.
    menu->setupItemTypes(std::vector<long>{0, 1, 2, 3, 4, 5, 6});
    EXPECT_DOUBLE_EQ(menu->items()[5]->frame().origin.y, 72);
    EXPECT_DOUBLE_EQ(menu->items()[5]->frame().origin.x, 4);
    EXPECT_DOUBLE_EQ(menu->items()[4]->frame().origin.x, 4 + 4 * 56);
}

TEST_F(MenuView, PlacementAgainstTheBubbleAndTheScreenEdges) {
    const double S = 375, T = UIScreen::mainScreen().bounds().size.height;
    // The menu measures 176 by 76. In the middle, a bubble centred at 200 gives x = 200 - 88 =
    // 112, and with a gap of 6 above it y = 218. A centre at 30 would give x = -58, so the left
    // edge is held at 8. A bubble at y = 30 leaves no room above, so the menu goes below at 76
    // with the arrow up.
    struct Case {
        const char* name;
        CGRect bubble;
        double x, y;
        const char* arrow;
    } cases[] = {
        {"centre 30 from the left", CGRectMake(10, 300, 40, 40), 8, 300 - 76 - 6, "icon_menu_ctl_arrow_down"},
        {"centre 30 from the right", CGRectMake(S - 50, 300, 40, 40), S - 8 - 176, 300 - 76 - 6,
         "icon_menu_ctl_arrow_down"},
        {"in the middle", CGRectMake(150, 300, 100, 40), 200 - 88, 300 - 76 - 6, "icon_menu_ctl_arrow_down"},
        {"near the top", CGRectMake(150, 30, 100, 40), 200 - 88, 30 + 40 + 6, "icon_menu_ctl_arrow_up"},
        {"too tall for above or below", CGRectMake(150, 40, 100, T - 60), 200 - 88, T / 2, "icon_menu_ctl_arrow_up"},
    };
    for (const auto& c : cases) {
        auto menu = show({0, 4, 6}, c.bubble);
        EXPECT_DOUBLE_EQ(menu->frame().origin.x, c.x) << c.name;
        EXPECT_DOUBLE_EQ(menu->frame().origin.y, c.y) << c.name;
        EXPECT_EQ(menu->arrowImageName(), c.arrow) << c.name;
        // The arrow's centre is over the bubble's centre.
        const CGRect arrow = menu->arrowImageView()->convertRectToView(menu->arrowImageView()->bounds(), nullptr);
        // The arrow is 13 points wide, so 6.5 is its middle. Near an edge it leaves the menu's
        // centre: in the first case the menu is centred at 96 while the arrow points at 30.
        EXPECT_DOUBLE_EQ(arrow.origin.x + 6.5, c.bubble.origin.x + c.bubble.size.width / 2) << c.name;
        menu->hideMenuCtlView(false);
    }
    EXPECT_FALSE(ATMenuCtlView::isMenuCtlShown());
}

TEST_F(MenuView, AnItemReportsItsKindBeforeFadingAndATouchElsewhereOrAScrollHidesIt) {
    std::vector<long> chosen;
    auto menu = show({0, 4}, CGRectMake(100, 300, 120, 40));
    // The menu is captured by reference, so the block adds no ownership and the menu doesn't keep
    // itself alive.
    menu->setMenuCtlClickItemBlock([&](long kind) {
        chosen.push_back(kind);
        EXPECT_DOUBLE_EQ(menu->alpha(), 1) << "reported before the fade";
    });
    wait(0.2);
    EXPECT_TRUE(ATMenuCtlView::isMenuCtlShown());
    TouchDriver touch(window);
    auto revoke = menu->items()[1];
    touch.tap(CGPointMake(CGRectGetMidX(revoke->convertRectToView(revoke->bounds(), nullptr)),
                          CGRectGetMidY(revoke->convertRectToView(revoke->bounds(), nullptr))));
    // Index 1 is the second item placed, and its kind 4 is reported, not its position.
    EXPECT_EQ(chosen, std::vector<long>{4});
    wait(0.2);
    EXPECT_FALSE(menu->superview());
    EXPECT_FALSE(ATMenuCtlView::isMenuCtlShown());

    // A touch elsewhere reaches the button under it and hides the menu without a kind.
    int taps = 0;
    // The button lies well below the bubble, so the touch at y = 530 lands outside the menu.
    auto under = std::make_shared<UIButton>(CGRectMake(0, 500, 375, 60));
    under->addAction([&](UIControl&) { ++taps; }, UIControlEventTouchUpInside);
    window->addSubview(under);
    menu = show({0}, CGRectMake(100, 300, 120, 40));
    menu->setMenuCtlClickItemBlock([&](long kind) { chosen.push_back(kind); });
    wait(0.2);
    touch.tap(CGPointMake(100, 530));
    wait(0.2);
    // Hiding must not swallow the touch: the button gets its tap although a menu was open.
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(menu->superview());
    // The count is still the one from the first menu, so the second went away without calling its
    // block.
    EXPECT_EQ(chosen.size(), 1u);

    // The conversation's scroll notice, the keyboard and typing hide it too.
    for (const auto& name : {ATMenuCtlViewShouldHideWhenScrollViewDidScrollNoti, UIKeyboardWillChangeFrameNotification,
                             UITextViewTextDidChangeNotification}) {
        // A new menu is shown for each notice, since the one before has been hidden by the
        // previous round.
        menu = show({0}, CGRectMake(100, 300, 120, 40));
        NSNotificationCenter::defaultCenter().postNotificationName(name);
        wait(0.2);
        EXPECT_FALSE(menu->superview()) << name;
    }
    // A second menu on the same view replaces the first, and the flag stays up while the second is shown.
    auto first = show({0}, CGRectMake(100, 300, 120, 40));
    // Both menus share one shown flag. The first one going away must not lower it while the second
    // is still on screen, which is checked after the fade has had time to finish.
    auto second = show({4}, CGRectMake(100, 400, 120, 40));
    wait(0.2);
    EXPECT_FALSE(first->superview());
    EXPECT_TRUE(second->superview());
    EXPECT_TRUE(ATMenuCtlView::isMenuCtlShown());
    second->hideMenuCtlView(false);
    EXPECT_FALSE(ATMenuCtlView::isMenuCtlShown());
}
