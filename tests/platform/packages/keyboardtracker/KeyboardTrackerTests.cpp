// The keyboard tracker: reports in the attached view's coordinates, synchronous with focus changes, one closing
// report per hide, none when focus moves between inputs, none after removal or release, and forged notifications
// survived.
#include "packages/keyboardtracker/KeyboardTracker.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITextField.h"
#include "uikit/controls/UITextView.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Records what the keyboard tracker tells a view's handler and checks it against focus changes
// made directly on a text view and a text field. The fixture puts both inputs in an offset panel,
// registers a handler there and appends each call to a list, so the tests read order and number
// from that list. Settling the clock and the run loop afterwards shows whether anything arrives
// late. The tracker and keyboard are shared between tests, so the fixture resets the keyboard
// before and after.
struct Report {
    CGRect frame;
    bool opening, closing;
};

// Members are built in the order written: the text engine, screen and clock stand before the first
// view is made.
struct KeyboardTrackerTest : ::testing::Test {
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    // A view that does not start at the window's origin, so coordinates must be converted.
    std::shared_ptr<UIView> panel = UIView::create(CGRectMake(0, 100, 375, 600));
    std::shared_ptr<UITextView> text = std::make_shared<UITextView>(CGRectMake(10, 500, 300, 40));
    std::shared_ptr<UITextField> field = std::make_shared<UITextField>(CGRectMake(10, 20, 300, 40));
    std::vector<Report> reports;

    KeyboardTrackerTest() {
        UIKeyboard::shared().reset();
        window->setFrame(UIScreen::mainScreen().bounds());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        root->view()->addSubview(panel);
        panel->addSubview(text);
        panel->addSubview(field);
        // The handler captures the fixture itself, so it has to be removed before the fixture
        // goes; the destructor does that first.
        KeyboardTracker::addKeyboardNonpanningWithActionHandler(*panel, [this](CGRect f, bool opening, bool closing) {
            reports.push_back({f, opening, closing});
        });
    }
    ~KeyboardTrackerTest() override {
        // Removed before the resigns below, so that closing the keyboard no longer calls into a
        // fixture being torn down.
        KeyboardTracker::removeKeyboardControl(*panel);
        text->resignFirstResponder();
        field->resignFirstResponder();
        settle();
        UIKeyboard::shared().reset();
    }
    // Moves the clock one second on, then runs the loop until a turn finds nothing to do, so work
    // that queues more work is finished too.
    void settle() {
        clock.advance(1);
        while (RunLoop::main().runOnce()) {}
    }
};

} // namespace

TEST_F(KeyboardTrackerTest, ReportsOpeningAndClosingInTheViewsCoordinatesWhileFocusChanges) {
    ASSERT_TRUE(text->becomeFirstResponder());
    // Reported before becomeFirstResponder returned, with no run-loop turn in between.
    ASSERT_EQ(reports.size(), 1u);
    // The panel starts 100 points down the window, so every expected top is the keyboard's own top
    // less 100; heights stay the same.
    const CGRect shown = UIKeyboard::shownFrame();
    EXPECT_TRUE(reports[0].opening);
    EXPECT_FALSE(reports[0].closing);
    EXPECT_DOUBLE_EQ(reports[0].frame.origin.y, shown.origin.y - 100);
    EXPECT_DOUBLE_EQ(reports[0].frame.size.height, shown.size.height);
    EXPECT_DOUBLE_EQ(KeyboardTracker::keyboardFrameInView(*panel).origin.y, shown.origin.y - 100);
    settle();
    ASSERT_EQ(reports.size(), 1u) << "the keyboard's did-show is no new frame";

    ASSERT_TRUE(text->resignFirstResponder());
    ASSERT_EQ(reports.size(), 2u) << "the closing report comes during the resign";
    EXPECT_FALSE(reports[1].opening);
    EXPECT_TRUE(reports[1].closing);
    // A closed keyboard is reported with its top at the screen's bottom edge, again less the
    // panel's 100.
    EXPECT_DOUBLE_EQ(reports[1].frame.origin.y, UIScreen::mainScreen().bounds().size.height - 100);
    settle();
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    EXPECT_EQ(reports.size(), 2u) << "the keyboard's own later hide is not reported a second time";
}

TEST_F(KeyboardTrackerTest, FocusMovingBetweenInputsNeverReportsAClosing) {
    ASSERT_TRUE(text->becomeFirstResponder());
    ASSERT_TRUE(field->becomeFirstResponder());
    settle();
    ASSERT_TRUE(text->becomeFirstResponder());
    settle();
    // Three focus changes, three reports: text, field, text. Each is an opening, although an input
    // lost focus in two of them.
    ASSERT_EQ(reports.size(), 3u);
    for (const auto& r : reports)
        EXPECT_TRUE(r.opening && !r.closing);
    // Hiding by the panel takes the focus from the input inside it, which gives the one closing
    // report.
    KeyboardTracker::hideKeyboard(*panel);
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_TRUE(reports.back().closing);
    EXPECT_FALSE(text->isFirstResponder());
}

TEST_F(KeyboardTrackerTest, RemovedReleasedAndSelfRemovingHandlersAndForgedNotifications) {
    // Forged notifications of the keyboard's name without a usable frame report nothing.
    auto& center = NSNotificationCenter::defaultCenter();
    // Three unusable shapes: no user info, an array instead of an object, and a frame that is a
    // string.
    center.postNotificationName(UIKeyboardWillChangeFrameNotification, nullptr);
    center.postNotificationName(UIKeyboardWillChangeFrameNotification, nullptr, nlohmann::json::array({1}));
    center.postNotificationName(UIKeyboardWillChangeFrameNotification, nullptr,
                                nlohmann::json{{UIKeyboardFrameEndUserInfoKey, "tall"}});
    EXPECT_TRUE(reports.empty());

    // A second view whose handler removes itself on its first report, and one that is released.
    auto other = UIView::create(CGRectMake(0, 0, 375, 812));
    root->view()->addSubview(other);
    int otherReports = 0;
    // Removing the registration from inside its own call means the tracker must cope with its set
    // of handlers changing while it reports.
    KeyboardTracker::addKeyboardNonpanningWithActionHandler(*other, [&](CGRect, bool, bool) {
        ++otherReports;
        KeyboardTracker::removeKeyboardControl(*other);
    });
    {
        // The view dies at the end of this block without being unregistered; a later call to its
        // handler would fail the test.
        auto gone = UIView::create(CGRectMake(0, 0, 10, 10));
        KeyboardTracker::addKeyboardNonpanningWithActionHandler(*gone, [](CGRect, bool, bool) { FAIL(); });
    }
    // One focus change reaches both live views: the panel's handler, and the other view's for its
    // first and only time.
    ASSERT_TRUE(text->becomeFirstResponder());
    EXPECT_EQ(otherReports, 1);
    EXPECT_FALSE(KeyboardTracker::hasKeyboardControl(*other));
    EXPECT_EQ(reports.size(), 1u);

    KeyboardTracker::removeKeyboardControl(*panel);
    EXPECT_FALSE(KeyboardTracker::hasKeyboardControl(*panel));
    // Closing the keyboard would normally add a report; with both registrations gone the two
    // counts stay at 1.
    text->resignFirstResponder();
    settle();
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(otherReports, 1);
}
