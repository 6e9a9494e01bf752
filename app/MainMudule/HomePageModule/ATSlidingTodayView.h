// ATSlidingTodayView: the home header's news ticker. A list of 3N rows (row r shows title r mod N) stepped by a timer
// so that the N titles roll by without end: forward steps scroll one row down and, past the third copy, jump without
// animation to the same title in the second copy; backward steps mirror that. Any vertical offset at or above the
// first copy's top or past the third copy is moved to the same titles in the second copy. A tap on any row calls
// `clickTableIndexBlock` (no row is told). With no titles a step does nothing.
//
// ATSlidingTodayCell: one row, its title label filling the content view.
//
// Main thread only. The timer (ATSafeTimer) lives exactly as long as the ticker: releasing the ticker stops it.
#pragma once

#include "Shared/ATSafeTimer.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ATSlidingTodayCell : public UITableViewCell {
public:
    ATSlidingTodayCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATSlidingTodayCell"; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> titleLabel_;
};

class ATSlidingTodayView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
public:
    static std::shared_ptr<ATSlidingTodayView> initWithFrame(CGRect frame, long showingLinesCount, double timerInterval,
                                                             long direction, std::vector<std::string> titlesArray);
    explicit ATSlidingTodayView(CGRect frame) : UIView(frame) {}
    const char* className() const override { return "ATSlidingTodayView"; }

    long direction = 0;
    std::function<void()> clickTableIndexBlock;

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    double cellHeight() const { return cellHeight_; }
    const std::vector<std::string>& titlesArray() const { return titles_; }
    long showingLinesCount() const { return lines_; }
    long currentIndex() const { return currentIndex_; }
    const std::shared_ptr<ATSafeTimer>& timer() const { return timer_; }

    // One step of the timer.
    void timeCount();

    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    void scrollViewDidScroll(UIScrollView& scroll) override;

private:
    void scrollTo(long row, bool animated);

    std::shared_ptr<UITableView> tableView_;
    double cellHeight_ = 0;
    std::vector<std::string> titles_;
    long lines_ = 1;
    std::shared_ptr<ATSafeTimer> timer_;
    long currentIndex_ = 0;
};
