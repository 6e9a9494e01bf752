// The news ticker's rows, steps and edge corrections.
#include "MainMudule/HomePageModule/ATSlidingTodayView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"

#include <algorithm>

// Shows a short list of titles as an endless ticker. The table holds the titles three times over;
// timeCount moves currentIndex_, the row at the top, and scrollTo brings the table there. Near
// either end the position jumps to rows with the same titles, which the eye can't tell apart.
// scrollViewDidScroll corrects the offset alone and leaves currentIndex_ as it is.
ATSlidingTodayCell::ATSlidingTodayCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(UIFont::systemFontOfSize(14));
    titleLabel_->setTextColor(UIColor_textBlackColor());
    contentView()->addSubview(titleLabel_);
}

void ATSlidingTodayCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    titleLabel_->setFrame(contentView()->bounds());
}

std::shared_ptr<ATSlidingTodayView> ATSlidingTodayView::initWithFrame(CGRect frame, long showingLinesCount,
                                                                      double timerInterval, long direction,
                                                                      std::vector<std::string> titlesArray) {
    // The shared pointer must exist before the wiring below, since the table and the timer are
    // both handed the view; the constructor alone makes neither.
    auto view = std::make_shared<ATSlidingTodayView>(frame);
    view->titles_ = std::move(titlesArray);
    // At least one line, so the division below never meets zero: a height of 60 over 2 lines gives
    // rows of 30.
    view->lines_ = std::max(1L, showingLinesCount);
    view->direction = direction;
    view->cellHeight_ = frame.size.height / double(view->lines_);
    auto table = UITableView::create(CGRectMake(0, 0, frame.size.width, frame.size.height));
    table->setBackgroundColor(UIColor::redColor());
    table->showsHorizontalScrollIndicator = false;
    table->showsVerticalScrollIndicator = false;
    table->separatorStyle = UITableViewCellSeparatorStyle::none;
    table->setScrollEnabled(false);
    table->rowHeight = view->cellHeight_;
    table->estimatedRowHeight = view->cellHeight_;
    table->dataSource = view;
    table->setDelegate(view);
    view->addSubview(table);
    view->tableView_ = table;
    // The view owns the timer, so the timer gets a weak pointer; a strong one would keep both
    // alive for good. The common modes let it fire during touch tracking too.
    view->timer_ =
        ATSafeTimer::at_scheduledTimerWithTimeInterval(timerInterval, std::weak_ptr<ATSlidingTodayView>(view),
                                                       &ATSlidingTodayView::timeCount, {}, true, NSRunLoopCommonModes);
    return view;
}

long ATSlidingTodayView::numberOfRowsInSection(UITableView&, long) {
    return 3 * long(titles_.size());
}

std::shared_ptr<UITableViewCell> ATSlidingTodayView::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ATSlidingTodayCell>(table.dequeueReusableCellWithIdentifier("CellId"));
    if (!cell)
        cell = std::make_shared<ATSlidingTodayCell>(UITableViewCellStyle::defaultStyle, "CellId");
    const std::size_t n = titles_.size();
    // With 3 titles row 7 shows title 1. The test for 0 keeps the remainder from dividing by zero.
    cell->titleLabel()->setText(n == 0 ? std::string() : titles_[std::size_t(path.row) % n]);
    return cell;
}

void ATSlidingTodayView::scrollTo(long row, bool animated) {
    tableView_->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0), UITableViewScrollPosition::top, animated);
}

void ATSlidingTodayView::timeCount() {
    const long n = long(titles_.size());
    if (n == 0)
        return; // no rows to step to
    const long rows = 3 * n;
    if (direction == 0) {
        ++currentIndex_;
        // The last row that can stand at the top with all lines filled is rows - lines_: row 8 for
        // 3 titles and 1 line.
        if (currentIndex_ < rows - lines_ + 1) {
            scrollTo(currentIndex_, true);
            return;
        }
        // From row 8 the index has become 9, so the table jumps to row 5, which shows the same
        // title 2, then glides to row 6 with title 0. The floor of 0 covers fewer titles than
        // lines, as 1 title on 3 lines would give -1.
        currentIndex_ = std::max(0L, 2 * n - lines_);
        scrollTo(currentIndex_, false);
        ++currentIndex_;
        scrollTo(currentIndex_, true);
    } else {
        --currentIndex_;
        if (currentIndex_ >= 0) {
            scrollTo(currentIndex_, true);
            return;
        }
        // Row n shows title 0 just as row 0 does, so with 3 titles the step back from row 0 jumps
        // to row 3 and glides to row 2.
        currentIndex_ = n;
        scrollTo(currentIndex_, false);
        --currentIndex_;
        scrollTo(currentIndex_, true);
    }
}

void ATSlidingTodayView::scrollViewDidScroll(UIScrollView& scroll) {
    const long n = long(titles_.size());
    if (n == 0)
        return;
    const double y = scroll.contentOffset().y;
    const double h = cellHeight_;
    // Offset 0 counts as the edge here, while the bottom edge has to be passed, so a forward step
    // may come to rest on the last full position.
    if (y <= 0)
        scroll.setContentOffset(CGPointMake(0, h * double(n)));
    else if (y > h * double(3 * n - lines_))
        scroll.setContentOffset(CGPointMake(0, h * double(2 * n - lines_)));
}

void ATSlidingTodayView::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    if (clickTableIndexBlock)
        clickTableIndexBlock();
}
