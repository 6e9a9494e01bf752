// The wheel date picker: rows per wheel, snapping, and the choice.
#include "packages/datepicker/WheelDatePicker.h"

#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/UIFont.h"

#include <algorithm>
#include <cmath>

// An unknown month gives 0 days. February gains a day in leap years: 2024 and 2000 have 29, while
// 1900 has 28, being divisible by 100 but not by 400.
int WheelDate::daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

int WheelDate::weekday() const {
    // Days since 1970-01-01 (a Thursday) by the civil-calendar rule.
    const int y = year - (month <= 2 ? 1 : 0);
    // The year is counted from March, so January and February belong to the year before and the
    // leap day falls at its end. Taking off 399 makes the division round down for negative years.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = unsigned((153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = long(era) * 146097 + long(doe) - 719468;
    // For 1970-01-01 the day count is 0, so w is 4 and the result 5, Thursday. Adding 7 before the
    // second % keeps dates before 1970 from giving a negative remainder.
    const long w = ((days + 4) % 7 + 7) % 7; // 0 Sunday
    return int(w) + 1;
}

WheelDatePicker::WheelDatePicker() {
    // The custom style leaves the presenting screen in place, so it shows through the clear root
    // and the dimmed button.
    modalPresentationStyle = UIModalPresentationStyle::custom;
}

void WheelDatePicker::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<WheelDatePicker> weak = strongSelf(this);
    dim_ = UIButton::buttonWithType(UIButtonType::custom);
    dim_->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    dim_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->close(false);
        },
        UIControlEventTouchUpInside);
    root.addSubview(dim_);
    sheet_ = std::make_shared<UIView>();
    sheet_->setBackgroundColor(UIColor::whiteColor());
    root.addSubview(sheet_);
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, 0, 50));
    header->setBackgroundColor(headerColor);
    // The tags let viewDidLayoutSubviews() find views that have no field of their own: 1 is the
    // header, 2 a separator line.
    header->setTag(1);
    sheet_->addSubview(header);
    auto button = [&](const char* title, UIColor colour, bool chosen) {
        auto b = UIButton::buttonWithType(UIButtonType::custom);
        b->setTitle(std::string(title), UIControlStateNormal);
        b->setTitleColor(colour, UIControlStateNormal);
        b->titleLabel()->setFont(UIFont::systemFontOfSize(16));
        b->addAction(
            [weak, chosen](UIControl&) {
                if (auto self = weak.lock())
                    self->close(chosen);
            },
            UIControlEventTouchUpInside);
        header->addSubview(b);
        return b;
    };
    cancel_ = button("取消", UIColor::colorWithWhite(0.6, 1), false);
    confirm_ = button("确定", confirmColor, true);
    // Must be set before fillRows(), which picks the rows and the chosen row from it. Without a
    // preset the wheels start at the earliest date.
    current_ = std::max(selectedDate.value_or(minimumDate), minimumDate);
    buildWheels();
    fillRows();
}

void WheelDatePicker::buildWheels() {
    for (int i = 0; i < 3; ++i) {
        auto wheel = UIScrollView::create();
        wheel->showsVerticalScrollIndicator = false;
        wheel->alwaysBounceVertical = true;
        // A weak reference: the picker owns the wheels, so a strong one would form a cycle.
        wheel->delegate = weakSelf(this);
        sheet_->addSubview(wheel);
        wheels_[i] = wheel;
    }
    // The lines frame the middle row: with rows of 44 under a 50 point header they sit at 138 and
    // 182. Layout later keeps these y values and sets only x, width and thickness.
    for (double y : {50 + kRowHeight * kBandRows, 50 + kRowHeight * (kBandRows + 1)}) {
        auto line = std::make_shared<UIView>(CGRectMake(0, y, 0, 1));
        line->setBackgroundColor(lineColor);
        line->setTag(2);
        // The lines lie above the wheels, so they must let touches through to them.
        line->setUserInteractionEnabled(false);
        sheet_->addSubview(line);
    }
}

// Rebuilds all three wheels from current_, since the year decides which months are offered, and
// year and month decide the days. It also moves each wheel to its chosen row. wheels_ must exist
// already.
void WheelDatePicker::fillRows() {
    const WheelDate& min = minimumDate;
    values_[0].clear();
    for (int y = min.year; y < min.year + kYears; ++y)
        values_[0].push_back(y);
    values_[1].clear();
    // With an earliest date of 2024-05-20, the year 2024 offers months 5 to 12 and May 2024 days
    // 20 to 31; June 2024 has days 1 to 30.
    for (int m = current_.year == min.year ? min.month : 1; m <= 12; ++m)
        values_[1].push_back(m);
    values_[2].clear();
    const bool firstMonth = current_.year == min.year && current_.month == min.month;
    for (int d = firstMonth ? min.day : 1; d <= WheelDate::daysInMonth(current_.year, current_.month); ++d)
        values_[2].push_back(d);
    static constexpr const char* kUnits[] = {"年", "月", "日"};
    const int chosen[] = {current_.year, current_.month, current_.day};
    for (int i = 0; i < 3; ++i) {
        rows_[i].clear();
        // Labels are taken off the wheel before they are dropped, or the old rows would stay on
        // screen under the new ones.
        for (auto* l = &labels_[i]; !l->empty(); l->pop_back())
            l->back()->removeFromSuperview();
        int row = 0;
        for (std::size_t r = 0; r < values_[i].size(); ++r) {
            rows_[i].push_back(std::to_string(values_[i][r]) + kUnits[i]);
            if (values_[i][r] == chosen[i])
                row = int(r);
            auto label = std::make_shared<UILabel>();
            label->setText(rows_[i].back());
            label->setTextAlignment(NSTextAlignment::center);
            label->setFont(UIFont::systemFontOfSize(17));
            wheels_[i]->addSubview(label);
            labels_[i].push_back(label);
        }
        for (std::size_t r = 0; r < labels_[i].size(); ++r)
            labels_[i][r]->setTextColor(int(r) == row ? selectedRowColor : UIColor::colorWithWhite(0.4, 1));
        // Lowers the row into the band by the two rows above it: row 0 gives an offset of -88, row
        // 3 gives 44.
        wheels_[i]->setContentOffset(CGPointMake(0, row * kRowHeight - kBandRows * kRowHeight));
    }
    // The new labels have no frames and the row counts may have changed; layout sets both the
    // frames and the content size.
    view()->setNeedsLayout();
}

void WheelDatePicker::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    dim_->setFrame(CGRectMake(0, 0, size.width, size.height));
    const double h = sheetHeight();
    sheet_->setFrame(CGRectMake(0, size.height - h, size.width, h));
    for (const auto& sub : sheet_->subviews()) {
        if (sub->tag() == 1)
            sub->setFrame(CGRectMake(0, 0, size.width, 50));
        if (sub->tag() == 2)
            sub->setFrame(CGRectMake(16, sub->frame().origin.y, size.width - 32, 0.5));
    }
    cancel_->setFrame(CGRectMake(8, 0, 64, 50));
    confirm_->setFrame(CGRectMake(size.width - 72, 0, 64, 50));
    const double w = size.width / 3;
    for (int i = 0; i < 3; ++i) {
        wheels_[i]->setFrame(CGRectMake(i * w, 50, w, kRowHeight * kVisibleRows));
        // Two empty rows above and below let the first and last row reach the middle band.
        wheels_[i]->setContentInset(UIEdgeInsetsMake(kRowHeight * kBandRows, 0, kRowHeight * kBandRows, 0));
        wheels_[i]->setContentSize(CGSizeMake(w, kRowHeight * double(labels_[i].size())));
        for (std::size_t r = 0; r < labels_[i].size(); ++r)
            labels_[i][r]->setFrame(CGRectMake(0, double(r) * kRowHeight, w, kRowHeight));
    }
}

// Compares by identity; a scroll view that is not one of the wheels gives -1, which snap()
// ignores.
int WheelDatePicker::wheelIndex(const UIScrollView& scroll) const {
    for (int i = 0; i < 3; ++i)
        if (wheels_[i].get() == &scroll)
            return i;
    return -1;
}

void WheelDatePicker::scrollViewDidEndDragging(UIScrollView& scroll, bool decelerate) {
    // A wheel still rolling is snapped when it comes to rest, not here.
    if (!decelerate)
        snap(scroll);
}

void WheelDatePicker::scrollViewDidEndDecelerating(UIScrollView& scroll) {
    snap(scroll);
}

void WheelDatePicker::snap(UIScrollView& scroll) {
    const int wheel = wheelIndex(scroll);
    if (wheel < 0)
        return;
    // The top inset of kBandRows rows lets row 0 come down into the band: the row in the band is the offset's
    // row plus those.
    selectRow(wheel, int(std::lround(scroll.contentOffset().y / kRowHeight)) + kBandRows);
}

// Changes one part of the date, then repairs the whole. Rows outside the wheel go to the nearest
// end, and the refill runs even when the date stays the same, as that is what lines the wheel up
// with its row.
void WheelDatePicker::selectRow(int wheel, int row) {
    if (wheel < 0 || wheel > 2 || values_[wheel].empty())
        return;
    row = std::clamp(row, 0, int(values_[wheel].size()) - 1);
    const int value = values_[wheel][std::size_t(row)];
    WheelDate next = current_;
    (wheel == 0 ? next.year : wheel == 1 ? next.month : next.day) = value;
    // A day the new month lacks moves to its last one: 31 January 2024 turned to February becomes
    // the 29th.
    next.day = std::min(next.day, WheelDate::daysInMonth(next.year, next.month));
    // Turning the year back can land before the earliest date. With 2024-05-20 as the earliest,
    // 2025-03-10 turned to 2024 becomes 2024-05-20.
    current_ = std::max(next, minimumDate);
    fillRows();
}

void WheelDatePicker::close(bool chosen) {
    // The callback and date are copied, so the completion does not need the picker itself.
    // didChooseDate runs from the dismissal's completion, and only for the confirm button.
    auto done = didChooseDate;
    const WheelDate date = current_;
    dismissViewControllerAnimated(false, [done, date, chosen] {
        if (chosen && done)
            done(date.year, date.month, date.day, date.weekday());
    });
}
