// WheelDatePicker: a bottom sheet with three wheels (year, month, day) over scroll views that snap to a row, a
// header with "取消" and "确定", and a dimmed background. The earliest date (`minimumDate`) bounds the wheels: years
// from its year, months and days before it are not offered; a preset (`selectedDate`) starts the wheels there
// (clamped to the earliest date). "确定" calls `didChooseDate` once with year, month, day and the weekday (1 Sunday
// to 7 Saturday) and closes the sheet; "取消" and a tap on the dimmed area only close it. Colours of the header,
// the confirm text, the selected rows and the separator lines are settings.
//
// Dates are plain calendar days (no time zone). Main thread only; present it without the platform's transition.
#pragma once

#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIColor.h"
#include "uikit/views/UIScrollView.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct WheelDate {
    int year = 1970, month = 1, day = 1;
    bool operator==(const WheelDate&) const = default;
    bool operator<(const WheelDate& o) const {
        return year != o.year ? year < o.year : month != o.month ? month < o.month : day < o.day;
    }
    // 1 Sunday ... 7 Saturday.
    int weekday() const;
    static int daysInMonth(int year, int month);
};

class WheelDatePicker : public UIViewController, public UIScrollViewDelegate {
public:
    static constexpr double kRowHeight = 44;
    static constexpr int kVisibleRows = 5;
    static constexpr int kBandRows = 2; // rows above the selection band (the chosen row is the middle one)
    static constexpr int kYears = 10;   // years offered from the earliest date's year

    WheelDatePicker();
    const char* className() const override { return "WheelDatePicker"; }

    WheelDate minimumDate;
    std::optional<WheelDate> selectedDate;
    UIColor headerColor = UIColor::whiteColor();
    UIColor confirmColor = UIColor::blackColor();
    UIColor selectedRowColor = UIColor::redColor();
    UIColor lineColor = UIColor::redColor();
    std::function<void(int year, int month, int day, int weekday)> didChooseDate;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // The date the wheels show now.
    WheelDate currentDate() const { return current_; }
    // Turns the wheel (0 year, 1 month, 2 day) to the row, as a drag that settles there would.
    void selectRow(int wheel, int row);
    const std::vector<std::string>& rowsOf(int wheel) const { return rows_[wheel]; }
    std::shared_ptr<UIScrollView> wheel(int index) const { return wheels_[index]; }
    std::shared_ptr<UIButton> confirmButton() const { return confirm_; }
    std::shared_ptr<UIButton> cancelButton() const { return cancel_; }
    // Where a wheel's rows sit on screen (the middle row is the chosen one).
    double sheetHeight() const { return 50 + kRowHeight * kVisibleRows; }

    void scrollViewDidEndDragging(UIScrollView& scroll, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scroll) override;

private:
    void buildWheels();
    void fillRows();
    void snap(UIScrollView& scroll);
    void close(bool chosen);
    int wheelIndex(const UIScrollView& scroll) const;

    WheelDate current_;
    std::vector<std::string> rows_[3];
    std::vector<int> values_[3];
    std::shared_ptr<UIScrollView> wheels_[3];
    std::vector<std::shared_ptr<UILabel>> labels_[3];
    std::shared_ptr<UIView> sheet_;
    std::shared_ptr<UIButton> confirm_, cancel_, dim_;
};
