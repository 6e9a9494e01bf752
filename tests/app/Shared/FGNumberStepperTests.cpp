// The number stepper driven by taps and the number pad: stepping, the minimum, typed digits (saturating beyond
// the 64-bit range), the begin and end of editing and the Done item.
#include "Shared/FGNumberStepper.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controls/UIToolbar.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Drives the number stepper by taps at window positions and by text put into its field, and checks
// the field, the buttons and the numbers reported. The callback set up in make appends to reports,
// so the tests can compare the exact sequence and notice a report too many. make has to run before
// the tap helpers, because their points match the frame it sets. The shared keyboard is reset
// around each fixture test.
struct Stepper : ::testing::Test {
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::vector<int64_t> reports;
    std::shared_ptr<FGNumberStepper> stepper;
    void SetUp() override {
        UIKeyboard::shared().reset();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window->endEditing(true);
        UIKeyboard::shared().reset();
    }
    void make(int64_t start, int64_t minimum) {
        stepper = FGNumberStepper::initWithNumber(start, minimum,
                                                  [this](FGNumberStepper&, int64_t n) { reports.push_back(n); });
        stepper->setFrame(CGRectMake(100, 300, 156, 44));
        window->addSubview(stepper);
    }
    // The stepper covers x 100 to 256 and y 300 to 344. The taps land 22 points in from the left
    // end, 22 points in from the right end and in the middle.
    void tapMinus() { TouchDriver(window).tap({122, 322}); }
    void tapPlus() { TouchDriver(window).tap({234, 322}); }
    void focus() { TouchDriver(window).tap({178, 322}); }
};

} // namespace

// Leading spaces are skipped and reading stops at the first character that is no digit, so " 12 3"
// gives 12 and "abc" gives 0. One past either 64-bit limit gives the limit itself instead of
// wrapping round.
TEST(FGNumberStepperValue, LeadingDigitsSaturate) {
    constexpr int64_t max = std::numeric_limits<int64_t>::max(), min = std::numeric_limits<int64_t>::min();
    struct Case {
        const char* text;
        int64_t value;
    };
    for (auto c :
         {Case{"", 0}, Case{"12", 12}, Case{" 12 3", 12}, Case{"abc", 0}, Case{"-7", -7},
          Case{"9223372036854775807", max}, Case{"9223372036854775808", max}, Case{"99999999999999999999999999", max},
          Case{"-9223372036854775808", min}, Case{"-9223372036854775809", min}})
        EXPECT_EQ(FGNumberStepper::integerValue(c.text), c.value) << c.text;
}

TEST_F(Stepper, ButtonsStepAndTheMinimumHolds) {
    make(1, 1);
    EXPECT_EQ(stepper->numField()->text(), "1");
    EXPECT_FALSE(stepper->leftBtn()->isEnabled());
    tapPlus();
    EXPECT_EQ(stepper->numField()->text(), "2");
    EXPECT_TRUE(stepper->leftBtn()->isEnabled());
    tapMinus();
    EXPECT_EQ(stepper->numField()->text(), "1");
    EXPECT_FALSE(stepper->leftBtn()->isEnabled());
    stepper->leftBtn()->setEnabled(true); // even when reachable, "-" at the minimum does nothing
    tapMinus();
    // Two entries for three effective or attempted steps: the last tap at the minimum reports
    // nothing.
    EXPECT_EQ(reports, (std::vector<int64_t>{2, 1}));
    EXPECT_EQ(stepper->numField()->text(), "1");
}

TEST_F(Stepper, AStartBelowTheMinimumShowsTheMinimum) {
    make(0, 1);
    EXPECT_EQ(stepper->numField()->text(), "1");
    tapPlus();
    // Raising the start from 0 to 1 is not reported; the first report is the step to 2.
    EXPECT_EQ(reports, std::vector<int64_t>{2});
}

TEST_F(Stepper, NegativeSteppingGoesDownToOne) {
    make(3, 3);
    stepper->setNegativeSupported(true);
    EXPECT_FALSE(stepper->leftBtn()->isEnabled());
    tapPlus();
    // With negative stepping on, the number passes the minimum of 3 and stops at 1. From 4, three
    // taps give 3, 2 and 1, and the fourth adds no report.
    for (int i = 0; i < 4; ++i)
        tapMinus();
    EXPECT_EQ(reports, (std::vector<int64_t>{4, 3, 2, 1}));
    EXPECT_FALSE(stepper->leftBtn()->isEnabled());
}

TEST_F(Stepper, TypedDigitsFollowThePadRules) {
    make(1, 1);
    focus();
    ASSERT_TRUE(stepper->numField()->isEditing());
    EXPECT_EQ(reports, std::vector<int64_t>{1}); // the start of editing reports the number
    auto& field = *stepper->numField();
    field.deleteBackward();
    EXPECT_EQ(reports.back(), 1); // emptied: the minimum at once, the field stays empty
    EXPECT_EQ(field.text(), "");
    field.insertText("0");
    EXPECT_EQ(field.text(), ""); // no leading 0
    // The space and "56" are taken, while "x" and "65" are refused. The reported value is 20
    // because reading stops at the space.
    for (const char* key : {"2", "0", " ", "x", "56", "65"})
        field.insertText(key);
    EXPECT_EQ(field.text(), "20 56");
    EXPECT_EQ(reports.back(), 20);
    field.setText("");
    for (int i = 0; i < 25; ++i) // far beyond the 19 digits a 64-bit number holds
        field.insertText("9");
    EXPECT_EQ(field.text(), std::string(25, '9'));
    EXPECT_EQ(reports.back(), std::numeric_limits<int64_t>::max());
    stepper->endInputAction();
    tapPlus(); // stepping past the limit stays on it
    EXPECT_EQ(reports.back(), std::numeric_limits<int64_t>::max());
}

TEST_F(Stepper, EndOfEditingCorrectsTheFieldAndDoneEndsIt) {
    make(5, 1);
    focus();
    stepper->numField()->setText("");
    auto bar = std::dynamic_pointer_cast<UIToolbar>(stepper->numField()->inputAccessoryView);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->frame().size, CGSizeMake(375, 40));
    ASSERT_EQ(bar->items().size(), 2u);
    // Drops the report made when editing began, so what follows counts the end of editing alone.
    reports.clear();
    // The second toolbar item is the one that ends editing. The empty field is then filled with
    // the minimum, which is reported once.
    bar->buttonForItem(*bar->items()[1])->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(stepper->numField()->isEditing());
    EXPECT_EQ(stepper->numField()->text(), "1");
    EXPECT_EQ(reports, std::vector<int64_t>{1});

    stepper->setCanInput(false);
    focus();
    EXPECT_FALSE(stepper->numField()->isEditing());
    // With input switched off, a tap on the field still reports the number but does not start
    // editing.
    EXPECT_EQ(reports, (std::vector<int64_t>{1, 1}));
}
