// The wheel date picker: weekdays, the earliest date bounding the wheels, a preset, snapping after a drag, and the
// one callback of "确定".
#include "packages/datepicker/WheelDatePicker.h"

#include "foundation/RunLoop.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the calendar arithmetic on its own and then the picker built on it, presented in a window
// and driven by row selection or by touch. The bounds and the preset are set before the picker is
// shown. After that the tests compare the date it reports with the text that is visible in the
// selection band, since the two could drift apart. The drag test continues to the confirm button
// and the values handed to the callback.
TEST(WheelDate, WeekdaysAndMonthLengths) {
    struct Case {
        WheelDate date;
        int weekday;
    };
    // Weekdays count from Sunday as 1 to Saturday as 7, so Thursday 1 January 1970 is 5 and Sunday
    // 3 March 2024 is 1.
    for (const Case& c : {Case{{1970, 1, 1}, 5}, Case{{2026, 12, 28}, 2}, Case{{2000, 2, 29}, 3},
                          Case{{2038, 1, 19}, 3}, Case{{2024, 3, 3}, 1}})
        EXPECT_EQ(c.date.weekday(), c.weekday) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    EXPECT_EQ(WheelDate::daysInMonth(2024, 2), 29);
    // A century year is a leap year just when 400 divides it, hence 28 days for 1900 and 29 for
    // 2000. A month outside the calendar gives 0.
    EXPECT_EQ(WheelDate::daysInMonth(1900, 2), 28);
    EXPECT_EQ(WheelDate::daysInMonth(2000, 2), 29);
    EXPECT_EQ(WheelDate::daysInMonth(2026, 13), 0);
}

class Picker : public ::testing::Test {
protected:
    // Each call makes a new host, so a test can show a second picker in the same window. The
    // layout at the end gives the wheels their frames before anything is read or touched.
    void show() {
        window->makeKeyAndVisible();
        host = std::make_shared<UIViewController>();
        window->setRootViewController(host);
        host->presentViewController(picker, false);
        window->layoutIfNeeded();
    }
    // The text of the wheel's row drawn in the selection band between the two lines ("" when none is).
    std::string rowInBand(int wheel) const {
        auto scroll = picker->wheel(wheel);
        // The band lies kBandRows rows below the top of the wheel, and half a row more reaches its
        // middle. With 2 rows of 40 points, that would be 100.
        const double bandMid = (WheelDatePicker::kBandRows + 0.5) * WheelDatePicker::kRowHeight;
        for (const auto& sub : scroll->subviews()) {
            auto* label = dynamic_cast<UILabel*>(sub.get());
            const CGRect r = sub->frame(); // in the wheel's content
            const double top = r.origin.y - scroll->contentOffset().y;
            // The top edge counts as inside and the bottom edge does not, so a middle that falls
            // exactly on a border belongs to one row only.
            if (label && top <= bandMid && bandMid < top + r.size.height)
                return label->text();
        }
        return "";
    }
    TestClock clock;
    ScopedScreen screen{ScreenProfile{}};
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<UIViewController> host;
    std::shared_ptr<WheelDatePicker> picker = std::make_shared<WheelDatePicker>();
    // Members are initialised in the order they are declared, so this has to stay below the window
    // it takes.
    TouchDriver touch{window};
};

TEST_F(Picker, EarliestDateBoundsTheWheelsAndAPresetStartsThem) {
    picker->minimumDate = {2026, 12, 28};
    picker->selectedDate = WheelDate{2026, 5, 1}; // before the earliest date: clamped
    show();
    EXPECT_EQ(picker->currentDate(), (WheelDate{2026, 12, 28}));
    EXPECT_EQ(picker->rowsOf(1), (std::vector<std::string>{"12月"}));
    EXPECT_EQ(picker->rowsOf(2).front(), "28日");
    // The 28th to the 31st of December make four rows.
    EXPECT_EQ(picker->rowsOf(2).size(), 4u);
    // The next year offers every month and day; moving back to the first year clamps to the earliest date.
    picker->selectRow(0, 1);
    EXPECT_EQ(picker->rowsOf(1).size(), 12u);
    picker->selectRow(1, 1); // February 2027
    // Rows count from 0, so row 27 is the 28th, the last day of February 2027.
    picker->selectRow(2, 27);
    EXPECT_EQ(picker->currentDate(), (WheelDate{2027, 2, 28}));
    picker->selectRow(0, 0);
    EXPECT_EQ(picker->currentDate(), (WheelDate{2026, 12, 28}));

    auto preset = std::make_shared<WheelDatePicker>();
    preset->minimumDate = {2026, 12, 28};
    preset->selectedDate = WheelDate{2027, 5, 7};
    picker = preset;
    host.reset();
    show();
    EXPECT_EQ(picker->currentDate(), (WheelDate{2027, 5, 7}));
    // The wheels start in 2026, so showing the preset year means the wheel itself has scrolled,
    // not just the stored date.
    EXPECT_EQ(rowInBand(0), "2027年");
    EXPECT_EQ(rowInBand(1), "5月");
    EXPECT_EQ(rowInBand(2), "7日");
}

TEST_F(Picker, ADragSnapsToARowAndConfirmCallsBackOnce) {
    picker->minimumDate = {2027, 1, 1};
    std::vector<std::vector<int>> chosen;
    picker->didChooseDate = [&](int y, int m, int d, int w) { chosen.push_back({y, m, d, w}); };
    show();
    auto day = picker->wheel(2);
    const CGRect r = day->convertRectToView(day->bounds(), nullptr);
    const CGPoint start = CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2 + 40);
    // The finger moves up by three rows and 10 points. The test doesn't fix the day this lands on,
    // just that it is later than the 1st and sits on a whole row.
    touch.pan(start, CGPointMake(start.x, start.y - 3 * WheelDatePicker::kRowHeight - 10), 0.6);
    clock.advance(3);
    RunLoop::main().runUntil([] { return false; }, 0.0);
    const int day0 = picker->currentDate().day;
    EXPECT_GT(day0, 1);
    EXPECT_DOUBLE_EQ(std::fmod(day->contentOffset().y, WheelDatePicker::kRowHeight), 0.0);
    EXPECT_EQ(rowInBand(2), std::to_string(day0) + "日") << "the band shows the chosen day";

    auto confirm = picker->confirmButton();
    // The point is given inside the button and converted to window coordinates, which the touch
    // driver works in.
    touch.tap(confirm->convertPointToView(CGPointMake(20, 20), nullptr));
    clock.advance(1);
    RunLoop::main().runUntil([] { return false; }, 0.0);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0][0], 2027);
    EXPECT_EQ(chosen[0][2], day0);
    // The weekday is worked out afresh for January, because the month wheel was never touched.
    EXPECT_EQ(chosen[0][3], (WheelDate{2027, 1, day0}).weekday());
    EXPECT_FALSE(host->presentedViewController());
}

} // namespace
