// The edit menu: a long press on a text view shows the items the responder chain can perform, a press performs one
// on the responder that answered, a touch elsewhere puts the menu away, and the strip stays by its target.
#include "UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIMenuController.h"
#include "uikit/controls/UITextView.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// A container that performs one action of its own, "lineFeed:", for the text view inside it.
class Performer : public UIView, public UIEditActionResponder {
public:
    using UIView::UIView;
    int performed = 0;
    bool canPerformAction(const std::string& action) const override { return action == "lineFeed:"; }
    bool performAction(const std::string& action) override {
        if (!canPerformAction(action))
            return false;
        ++performed;
        return true;
    }
};

struct EditMenu : ::testing::Test {
    ScopedApplication application;
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<Performer> bar = std::make_shared<Performer>(CGRectMake(0, 600, 375, 60));
    std::shared_ptr<UITextView> textView = UITextView::create(CGRectMake(20, 10, 300, 40));
    UIMenuController& menu = UIMenuController::sharedMenuController();
    int handled = 0;

    void SetUp() override {
        UIKeyboard::shared().reset();
        window->addSubview(bar);
        bar->addSubview(textView);
        menu.menuItems = {UIMenuItem("换行", std::string("lineFeed:")), UIMenuItem("全屏", std::string("fullScreen:")),
                          UIMenuItem("关于", [this] { ++handled; })};
    }
    void TearDown() override {
        menu.hideMenu();
        menu.menuItems.clear();
        textView->resignFirstResponder();
        UIKeyboard::shared().reset();
    }
    CGPoint textViewCentre() const {
        const CGRect r = textView->convertRectToView(textView->bounds(), nullptr);
        return {CGRectGetMidX(r), CGRectGetMidY(r)};
    }
    // The centre of the strip's button titled `title`, in window coordinates.
    CGPoint itemCentre(const std::string& title) const {
        auto strip = menu.menuView();
        std::function<std::shared_ptr<UIButton>(const UIView&)> find = [&](const UIView& v) {
            for (const auto& sub : v.subviews()) {
                if (auto b = std::dynamic_pointer_cast<UIButton>(sub);
                    b && b->titleForState(UIControlStateNormal) == title)
                    return b;
                if (auto b = find(*sub))
                    return b;
            }
            return std::shared_ptr<UIButton>();
        };
        auto button = strip ? find(*strip) : nullptr;
        if (!button)
            return {-1, -1};
        const CGRect r = button->convertRectToView(button->bounds(), nullptr);
        return {CGRectGetMidX(r), CGRectGetMidY(r)};
    }
};

TEST_F(EditMenu, ALongPressBeginsEditingAndShowsTheItemsTheChainCanPerform) {
    textView->setText("abcdef");
    TouchDriver touch(window);
    // 12-pt characters are 6 pt wide, and the text starts 5 pt in: the finger rests nearest the caret after "a".
    const CGRect box = textView->convertRectToView(textView->bounds(), nullptr);
    touch.longPress({CGRectGetMinX(box) + 5 + 7, CGRectGetMidY(box)});
    EXPECT_TRUE(textView->isFirstResponder());
    EXPECT_EQ(textView->selectedRange(), NSMakeRange(1, 0)) << "the caret goes where the finger was";
    ASSERT_TRUE(menu.isMenuVisible());
    // "全屏" has no responder that performs it; the handler item always shows.
    EXPECT_EQ(menu.visibleTitles(), (std::vector<std::string>{"换行", "关于"}));
    auto strip = menu.menuView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->superview().get(), window.get());
    EXPECT_NEAR(CGRectGetMaxY(strip->frame()), CGRectGetMinY(box) + textView->textContainerInset.top, 1)
        << "the strip stands on the caret's line";

    // A press on the strip performs the action on the responder that answered and puts the menu away.
    touch.tap(itemCentre("换行"));
    EXPECT_EQ(bar->performed, 1);
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_FALSE(strip->superview()) << "the strip left the window";

    touch.longPress(textViewCentre());
    touch.tap(itemCentre("关于"));
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(bar->performed, 1);
}

TEST_F(EditMenu, ATouchElsewhereHidesTheMenuAndStillReachesItsOwnView) {
    auto button = UIButton::buttonWithType(UIButtonType::custom);
    button->setFrame(CGRectMake(20, 200, 100, 44));
    int tapped = 0;
    button->addAction([&tapped](UIControl&) { ++tapped; }, UIControlEventTouchUpInside);
    window->addSubview(button);
    TouchDriver touch(window);
    touch.longPress(textViewCentre());
    ASSERT_TRUE(menu.isMenuVisible());
    touch.tap({70, 222});
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_EQ(tapped, 1);
    EXPECT_EQ(bar->performed, 0);
}

TEST_F(EditMenu, NothingShowsWithoutAnItemToPressOrOnATextViewThatCannotBeEdited) {
    TouchDriver touch(window);
    menu.menuItems = {UIMenuItem("全屏", std::string("fullScreen:"))};
    touch.longPress(textViewCentre());
    EXPECT_TRUE(textView->isFirstResponder());
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_FALSE(menu.menuView());

    textView->resignFirstResponder();
    textView->editable = false;
    menu.menuItems = {UIMenuItem("关于", [this] { ++handled; })};
    touch.longPress(textViewCentre());
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_FALSE(menu.pressItemWithTitle("关于"));
    EXPECT_EQ(handled, 0);
}

TEST_F(EditMenu, TheStripStaysBesideItsTargetAndWithinTheWindow) {
    menu.menuItems = {UIMenuItem("关于", [this] { ++handled; }), UIMenuItem("换行", std::string("lineFeed:"))};
    struct Case {
        CGRect target; // in the window
        bool above;
    };
    const Case cases[] = {
        {CGRectMake(100, 400, 100, 20), true}, // room above
        {CGRectMake(100, 50, 100, 20), false}, // the status strip above: below
        {CGRectMake(360, 400, 10, 20), true},  // at the right edge: pulled in
        {CGRectMake(0, 400, 10, 20), true},    // at the left edge
    };
    const double width = window->bounds().size.width;
    for (const auto& c : cases) {
        SCOPED_TRACE(NSStringFromCGRect(c.target));
        menu.showMenuFromView(window, c.target);
        auto strip = menu.menuView();
        ASSERT_TRUE(strip);
        const CGRect f = strip->frame();
        EXPECT_NEAR(f.size.height, UIMenuController::kBarHeight + UIMenuController::kArrowHeight, 1e-9);
        if (c.above)
            EXPECT_NEAR(CGRectGetMaxY(f), CGRectGetMinY(c.target), 1e-9);
        else
            EXPECT_NEAR(CGRectGetMinY(f), CGRectGetMaxY(c.target), 1e-9);
        EXPECT_GE(CGRectGetMinX(f), UIMenuController::kWindowMargin - 1e-9);
        EXPECT_LE(CGRectGetMaxX(f), width - UIMenuController::kWindowMargin + 1e-9);
        // Showing again moves the one strip: the window holds no second one.
        int strips = 0;
        for (const auto& sub : window->subviews())
            strips += sub == strip;
        EXPECT_EQ(strips, 1);
    }
    menu.hideMenu();
    ASSERT_EQ(window->subviews().size(), 1u);
    EXPECT_EQ(window->subviews().front(), bar);
}

} // namespace
