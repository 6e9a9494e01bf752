// Table model (section and row geometry), the visible-range layout with cell reuse, changes, selection and
// swipe actions.
#include "uikit/controls/UITableView.h"

#include "foundation/Log.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/UITouch.h"

#include <algorithm>
#include <unordered_map>

namespace {
// Shows a data source's rows with cells only for those on screen. rebuildModel asks for all counts
// and heights and fills sections_; recomputeOffsets turns the heights into section tops and the
// content size; layoutRows then finds the visible rows, gets and recycles cells through showRows,
// and places cells, separators, headers and footers from that model. Changes update the model
// first and end in layoutRows. Rows of unknown height start with an estimate and are measured when
// they appear, which moves what lies below. Selection is kept by index path, apart from the cells.
constexpr double kTitledHeaderHeight = 28;
constexpr double kGroupedGap = 18;

// Lets the swipe recogniser work at the same time as others, such as those of the scroll view,
// instead of one shutting out the other.
class AlongsideEverything : public UIGestureRecognizerDelegate {
public:
    std::optional<bool> shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&,
                                                                           UIGestureRecognizer&) override {
        return true;
    }
};
} // namespace

UITableView::UITableView(CGRect frame, UITableViewStyle style) : UIScrollView(frame), style_(style) {
    setBackgroundColor(style == UITableViewStyle::grouped ? UIColor::colorWithWhite(0.95, 1) : UIColor::whiteColor());
    alwaysBounceVertical = true;
}

// wireSwipe takes a shared pointer to the table, which the constructor cannot supply because no
// shared pointer owns the object yet; hence the wiring after make_shared.
std::shared_ptr<UITableView> UITableView::create(CGRect frame, UITableViewStyle style) {
    auto t = std::make_shared<UITableView>(frame, style);
    t->didMoveToSuperview(); // wires the recognisers
    return t;
}

void UITableView::didMoveToSuperview() {
    UIScrollView::didMoveToSuperview();
    wireSwipe();
}

// Runs on every didMoveToSuperview, so the check on swipe_ keeps a table that moves between
// superviews from getting a second recogniser and a second action.
void UITableView::wireSwipe() {
    if (swipe_)
        return;
    swipe_ = std::make_shared<UISwipeGestureRecognizer>();
    swipe_->direction = UISwipeGestureRecognizerDirectionLeft;
    swipe_->cancelsTouchesInView = false;
    swipeDelegate_ = std::make_shared<AlongsideEverything>();
    swipe_->delegate = swipeDelegate_;
    std::weak_ptr<UIView> weak = strongSelf(this);
    swipe_->addAction([weak](UIGestureRecognizer& g) {
        auto self = std::static_pointer_cast<UITableView>(weak.lock());
        if (!self)
            return;
        if (auto p = self->indexPathForRowAtPoint(g.locationInView(self.get())))
            self->showSwipeActionsForRowAtIndexPath(*p);
    });
    addGestureRecognizer(swipe_);
}

// Both references have to change together: tableDelegate_ answers the table's own questions, the
// inherited delegate serves the scroll view.
void UITableView::setDelegate(const std::shared_ptr<UITableViewDelegate>& d) {
    tableDelegate_ = d;
    delegate = d;
}

void UITableView::setTableHeaderView(std::shared_ptr<UIView> v) {
    if (headerView_)
        headerView_->removeFromSuperview();
    headerView_ = std::move(v);
    if (headerView_)
        addSubview(headerView_);
    // Before the first layout there is no model to correct; rebuildModel takes in the header's
    // height then.
    if (loaded_) {
        recomputeOffsets();
        layoutRows();
    }
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> v) {
    if (footerView_)
        footerView_->removeFromSuperview();
    footerView_ = std::move(v);
    if (footerView_)
        addSubview(footerView_);
    if (loaded_) {
        recomputeOffsets();
        layoutRows();
    }
}

// ---- Reuse ---------------------------------------------------------------------------------------------------------

void UITableView::registerCell(const std::string& identifier, CellFactory factory) {
    factories_[identifier] = std::move(factory);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = pool_.find(identifier);
    if (it == pool_.end() || it->second.empty())
        return nullptr;
    auto cell = it->second.back();
    it->second.pop_back();
    // Cleared here because a cell enters the pool with whatever selection and highlight it had;
    // placeCellsAndSeparators sets the selection for its new row.
    cell->setSelected(false, false);
    cell->setHighlighted(false, false);
    cell->prepareForReuse();
    return cell;
}

// Tries the pool first, then the factory registered for the identifier. With neither it returns
// null, which makeCell replaces by an empty cell if the data source passes it on. The index path
// is not used.
std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                                NSIndexPath) {
    if (auto cell = dequeueReusableCellWithIdentifier(identifier))
        return cell;
    auto it = factories_.find(identifier);
    if (it == factories_.end()) {
        LOG_ERROR("UITableView: no cell registered for the identifier \"{}\"", identifier);
        return nullptr;
    }
    return it->second(identifier);
}

std::size_t UITableView::reusePoolSize() const {
    std::size_t n = 0;
    for (const auto& [id, cells] : pool_)
        n += cells.size();
    return n;
}

// Takes the cell off the screen, tells the delegate and pools the cell under its identifier; one
// with an empty identifier is not pooled. shown_ is left alone, so the caller has to drop the
// entry, or the same cell could be both shown and handed out again.
void UITableView::recycle(NSIndexPath path, const std::shared_ptr<UITableViewCell>& cell) {
    cell->removeFromSuperview();
    if (auto d = tableDelegate_.lock())
        d->didEndDisplayingCell(*this, *cell, path);
    if (!cell->reuseIdentifier().empty())
        pool_[cell->reuseIdentifier()].push_back(cell);
}

// ---- Model ---------------------------------------------------------------------------------------------------------

long UITableView::numberOfRowsInSection(long section) const {
    // Answers from the model, so after the data source changes this is still the old count until a
    // rebuild; rowChangesAddUp depends on that.
    return section >= 0 && section < long(sections_.size()) ? long(sections_[std::size_t(section)].heights.size()) : 0;
}

// Negative numbers are ruled out before the casts to size_t, which would turn -1 into a huge
// index.
bool UITableView::validPath(NSIndexPath p) const {
    return p.section >= 0 && p.section < long(sections_.size()) && p.row >= 0 &&
           p.row < long(sections_[std::size_t(p.section)].heights.size());
}

// A delegate height other than automatic comes first, then a fixed rowHeight if the delegate gave
// none, then an estimate with *measured set to false so that showRows measures the row. An
// automatic answer from the delegate therefore overrides a fixed rowHeight. The estimate falls
// back to 44 when neither the delegate nor estimatedRowHeight gives one.
double UITableView::rowHeightFor(NSIndexPath p, bool* measured) {
    *measured = true;
    auto d = tableDelegate_.lock();
    if (d)
        if (auto h = d->heightForRowAtIndexPath(*this, p)) {
            if (*h != UITableViewAutomaticDimension)
                return std::max(0.0, *h);
        }
    if (rowHeight != UITableViewAutomaticDimension && !(d && d->heightForRowAtIndexPath(*this, p)))
        return rowHeight;
    *measured = false;
    if (d)
        if (auto e = d->estimatedHeightForRowAtIndexPath(*this, p))
            return std::max(1.0, *e);
    return estimatedRowHeight > 0 ? estimatedRowHeight : 44;
}

// Asks the data source and delegate about section s and replaces its entry, which must already
// exist. The section's top and total are not worked out here, so recomputeOffsets has to follow
// before positions are looked up.
void UITableView::rebuildSection(long s) {
    auto source = dataSource.lock();
    auto d = tableDelegate_.lock();
    Section sec;
    long rows = source ? std::max(0L, source->numberOfRowsInSection(*this, s)) : 0;
    std::vector<double> heights(static_cast<std::size_t>(rows));
    sec.measured.resize(std::size_t(rows));
    for (long r = 0; r < rows; ++r) {
        bool m = true;
        heights[std::size_t(r)] = rowHeightFor({s, r}, &m);
        sec.measured[std::size_t(r)] = m;
    }
    sec.heights.assign(std::move(heights));
    // Takes the first that applies: the delegate's height, the fixed property if there is content
    // or the style is grouped, 28 for content, and last 18 for grouped or 0 for plain. Views and
    // titles are asked for here just to learn whether there is content.
    auto sized = [&](bool header) {
        std::optional<double> h =
            d ? (header ? d->heightForHeaderInSection(*this, s) : d->heightForFooterInSection(*this, s)) : std::nullopt;
        if (h && *h != UITableViewAutomaticDimension)
            return std::max(0.0, *h);
        double fixed = header ? sectionHeaderHeight : sectionFooterHeight;
        bool content = (d && (header ? d->viewForHeaderInSection(*this, s) : d->viewForFooterInSection(*this, s))) ||
                       (source && (header ? source->titleForHeaderInSection(*this, s)
                                          : source->titleForFooterInSection(*this, s)));
        if (fixed != UITableViewAutomaticDimension && (content || style_ == UITableViewStyle::grouped))
            return fixed;
        if (content)
            return kTitledHeaderHeight;
        return style_ == UITableViewStyle::grouped ? kGroupedGap : 0.0;
    };
    sec.headerHeight = sized(true);
    sec.footerHeight = sized(false);
    sections_[std::size_t(s)] = std::move(sec);
}

// Asks for the height of every row in the table, so its cost follows the full row count. Without a
// data source the table has no sections.
void UITableView::rebuildModel() {
    auto source = dataSource.lock();
    long count = source ? std::max(0L, source->numberOfSectionsInTableView(*this)) : 0;
    sections_.assign(std::size_t(count), Section{});
    for (long s = 0; s < count; ++s)
        rebuildSection(s);
    recomputeOffsets();
}

// Lays the sections end to end from section `from` on, relying on the top and total of the one
// before it. With a 50 pt header view and section totals of 100 and 200, the tops are 50 and 150
// and the content is 350 tall, plus any footer view.
void UITableView::recomputeOffsets(std::size_t from) {
    std::size_t first = std::min(from, sections_.size());
    double y = 0;
    if (first == 0)
        y = headerView_ ? headerView_->frame().size.height : 0;
    else
        y = sections_[first - 1].top + sections_[first - 1].total;
    for (std::size_t s = first; s < sections_.size(); ++s) {
        auto& sec = sections_[s];
        sec.top = y;
        sec.total = sec.headerHeight + sec.heights.total() + sec.footerHeight;
        y += sec.total;
    }
    if (footerView_)
        y += footerView_->frame().size.height;
    // The width stored here is what layoutSubviews compares with the bounds to notice a resize.
    setContentSize({bounds().size.width, y});
}

// A binary search, which needs section ends that never decrease. A section ending exactly at y
// still counts: with ends at 100 and 250, y = 100 gives section 0 and y = 101 gives section 1;
// past the last end the result is the section count.
std::size_t UITableView::firstSectionEndingAfter(double y) const {
    auto it = std::partition_point(sections_.begin(), sections_.end(),
                                   [y](const Section& sec) { return sec.top + sec.total < y; });
    return std::size_t(it - sections_.begin());
}

CGRect UITableView::rectForRowAtIndexPath(NSIndexPath p) const {
    if (!validPath(p))
        return CGRectZero;
    const auto& sec = sections_[std::size_t(p.section)];
    return CGRectMake(0, sec.rowTop(std::size_t(p.row)), bounds().size.width, sec.heights[std::size_t(p.row)]);
}

CGRect UITableView::rectForHeaderInSection(long s) const {
    if (s < 0 || s >= long(sections_.size()))
        return CGRectZero;
    return CGRectMake(0, sections_[std::size_t(s)].top, bounds().size.width, sections_[std::size_t(s)].headerHeight);
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint p) const {
    if (p.x < 0 || p.x > bounds().size.width)
        return std::nullopt;
    for (std::size_t s = 0; s < sections_.size(); ++s)
        if (auto r = rowAt(sections_[s], p.y))
            return NSIndexPath{long(s), *r};
    return std::nullopt;
}

// Answers nothing for a y above the rows, as in the section's header, and nothing when no row is
// found for it, as in the footer.
std::optional<long> UITableView::rowAt(const Section& sec, double y) const {
    double rowsTop = sec.top + sec.headerHeight;
    if (sec.heights.empty() || y < rowsTop)
        return std::nullopt;
    std::size_t r = sec.heights.rowEndingAfter(y - rowsTop);
    if (r == sec.heights.size())
        return std::nullopt;
    return long(r);
}

// ---- Measuring automatic heights -----------------------------------------------------------------------------------

namespace {

// The view a cell is measured in, kept for the cell's life. Measuring a reused cell again then finds the solver of
// the host's layout engine holding the cell's views and constraints from the last time: the constraints made anew
// take the places of the same ones left behind and only changed constants reach the solver, instead of the whole
// system being built and thrown away for every row.
struct MeasuringHost {
    std::weak_ptr<UITableViewCell> cell;
    std::shared_ptr<UIView> view;
};

// Main thread only. NOTE: never destroyed, so no view outlives the statics it uses at exit.
std::unordered_map<const UITableViewCell*, MeasuringHost>& measuringHosts() {
    static auto* hosts = new std::unordered_map<const UITableViewCell*, MeasuringHost>();
    return *hosts;
}

// The cell's host at `width` (and 100,000 points tall), made on the cell's first measuring. Hosts of cells that
// died are dropped once there are 64 of them or more.
std::shared_ptr<UIView> measuringHostFor(const std::shared_ptr<UITableViewCell>& cell, double width) {
    auto& hosts = measuringHosts();
    auto it = hosts.find(cell.get());
    // The map is keyed by address, and a new cell can be made where a dead one was; the weak
    // pointer tells them apart, so the new cell gets a host of its own.
    if (it == hosts.end() || it->second.cell.lock() != cell) {
        // Done before the insertion, which gives `it` a new value, since erasing may leave the old
        // one invalid.
        if (hosts.size() >= 64)
            std::erase_if(hosts, [](const auto& entry) { return entry.second.cell.expired(); });
        it = hosts.insert_or_assign(cell.get(), MeasuringHost{cell, UIView::create(CGRectZero)}).first;
    }
    const CGRect frame = CGRectMake(0, 0, width, 100000);
    if (it->second.view->frame() != frame)
        it->second.view->setFrame(frame);
    return it->second.view;
}

} // namespace

double UITableView::measure(UITableViewCell& cell) {
    // The cell sits alone in a tall host at the table's width; a fitting-size wish of height 0 lets the content's
    // constraints decide how tall it must be.
    double width = bounds().size.width;
    auto c = strongSelf(&cell);
    auto host = measuringHostFor(c, width);
    // Remembered because addSubview moves the cell into the host. A cell that had a superview goes
    // back to it at the end; one that had none stays detached until placeCellsAndSeparators adds
    // it.
    auto parent = c->superview();
    host->addSubview(c);
    auto content = c->contentView();
    c->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->setTranslatesAutoresizingMaskIntoConstraints(false);
    // An accessory takes 38 pt from the content's width, so the content is measured narrower: a
    // 320 pt table leaves it 282.
    double accessory = c->accessoryType() == UITableViewCellAccessoryType::none ? 0 : 38;
    auto made = c->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(host->mas_left());
        make.top().equalTo(host->mas_top());
        make.width().equalTo(width);
        make.height().equalTo(0.0).priority(UILayoutPriorityFittingSizeLevel);
    });
    auto inner = content->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().top().bottom().equalTo(c);
        make.width().equalTo(c->mas_width()).offset(-accessory);
    });
    host->layoutIfNeeded();
    // Read before the constraints are taken away, since they are what gives the cell this height.
    double h = c->frame().size.height;
    NSLayoutConstraint::deactivateConstraints(made);
    NSLayoutConstraint::deactivateConstraints(inner);
    c->setTranslatesAutoresizingMaskIntoConstraints(true);
    content->setTranslatesAutoresizingMaskIntoConstraints(true);
    c->removeFromSuperview();
    if (parent)
        parent->addSubview(c);
    return h;
}

// ---- Layout --------------------------------------------------------------------------------------------------------

std::shared_ptr<UITableViewCell> UITableView::makeCell(NSIndexPath p) {
    auto source = dataSource.lock();
    std::shared_ptr<UITableViewCell> cell = source ? source->cellForRowAtIndexPath(*this, p) : nullptr;
    if (!cell) {
        // A data source that hands back no cell gets an empty one rather than a crash.
        LOG_ERROR("UITableView: the data source gave no cell for row {}", p.description());
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "");
    }
    known_.insert(cell.get());
    return cell;
}

// A view from the delegate wins over the data source's title; with neither the result is null, and
// any height the section reserves for it stays empty.
std::shared_ptr<UIView> UITableView::makeHeaderFooter(long s, bool header) {
    auto d = tableDelegate_.lock();
    if (d)
        if (auto v = header ? d->viewForHeaderInSection(*this, s) : d->viewForFooterInSection(*this, s))
            return v;
    auto source = dataSource.lock();
    auto title = source
                     ? (header ? source->titleForHeaderInSection(*this, s) : source->titleForFooterInSection(*this, s))
                     : std::nullopt;
    if (!title)
        return nullptr;
    auto label = UILabel::create();
    label->setText("  " + *title);
    label->setFont(UIFont::systemFontOfSize(15));
    label->setTextColor(UIColor::grayColor());
    label->setBackgroundColor(UIColor::colorWithWhite(0.95, 1));
    return label;
}

// The model is built at the first layout and not in the constructor, so the data source and
// delegate can be set in between.
void UITableView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    if (!loaded_) {
        loaded_ = true;
        rebuildModel();
    } else if (contentSize().width != bounds().size.width) {
        recomputeOffsets();
    }
    layoutRows();
}

// Calls that arrive while it runs, say from a delegate callback that sets a new footer view,
// return at once because of laying_, so passes do not nest.
void UITableView::layoutRows() {
    if (!loaded_ || laying_)
        return;
    laying_ = true;
    double width = bounds().size.width;
    double top = contentOffset().y, bottom = top + bounds().size.height;
    if (headerView_) {
        CGRect f = headerView_->frame();
        headerView_->setFrame(CGRectMake(0, 0, width, f.size.height));
    }
    // Automatic heights are measured as their rows appear; when any changed, the tops follow and the range is
    // found again.
    for (int pass = 0; pass < 3; ++pass)
        if (showRows(visibleRowsBetween(top, bottom)))
            break;
    // The order decides what covers what: separators come to the front here and headers after
    // them, so a pinned header hides the lines of rows passing under it. The loop above ends after
    // three passes even if heights are still changing, and the rows are then placed by the heights
    // known so far.
    placeCellsAndSeparators();
    placeHeadersAndFooters(top, bottom);
    if (footerView_) {
        CGRect f = footerView_->frame();
        footerView_->setFrame(CGRectMake(0, contentSize().height - f.size.height, width, f.size.height));
    }
    laying_ = false;
}

// A row counts when it ends below `top` and starts above `bottom`: rows of 44 from 0, with top 88
// and bottom 200, give rows 2, 3 and 4. The result is in section and row order, which the binary
// search in showRows needs.
std::vector<NSIndexPath> UITableView::visibleRowsBetween(double top, double bottom) const {
    // Sections and rows are found by their kept tops: the cost follows the rows on screen, not the rows in all.
    std::vector<NSIndexPath> visible;
    for (std::size_t s = firstSectionEndingAfter(top); s < sections_.size(); ++s) {
        const auto& sec = sections_[s];
        if (sec.top > bottom)
            break;
        if (sec.heights.empty())
            continue;
        double rowsTop = sec.top + sec.headerHeight;
        std::size_t r = top > rowsTop ? sec.heights.rowEndingAfter(top - rowsTop) : 0;
        // The step adds the current row's height before moving r on, so y stays the top of row r.
        for (double y = sec.rowTop(r); r < sec.heights.size() && y < bottom; y += sec.heights[r], ++r)
            if (y + sec.heights[r] > top)
                visible.push_back({long(s), long(r)});
    }
    return visible;
}

// Returns true when no row had to be measured. False means that heights and offsets were updated,
// so the range given is out of date and layoutRows has to find it again.
bool UITableView::showRows(const std::vector<NSIndexPath>& visible) {
    // Cells of rows that left go to the pool first, so the new rows can reuse them.
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (!std::binary_search(visible.begin(), visible.end(), it->first)) {
            recycle(it->first, it->second);
            it = shown_.erase(it);
        } else {
            ++it;
        }
    }
    const double bottom = contentOffset().y + bounds().size.height;
    std::optional<std::size_t> firstRemeasured;
    std::size_t topsKeptTo = sections_.size(); // sections after a measured one have stale tops until recomputed
    for (const auto& p : visible) {
        auto& sec = sections_[std::size_t(p.section)];
        // Rows are measured top down: a measured height moves the rows below it, so a row that now starts below
        // the screen gets no cell; the next pass finds the range again from the heights measured.
        if (firstRemeasured) {
            // Measuring leaves stale tops only in later sections: a row measured in section 0
            // shifts section 1, so the offsets are brought up to date before a row of section 1 is
            // compared with the bottom.
            if (std::size_t(p.section) > topsKeptTo) {
                recomputeOffsets(topsKeptTo);
                topsKeptTo = sections_.size();
            }
            if (sec.rowTop(std::size_t(p.row)) >= bottom)
                break;
        }
        // Creates an empty entry for a new row, so this has to stay after the break above; an
        // entry left without a cell would be dereferenced when cells are placed.
        auto& cell = shown_[p];
        if (!cell)
            cell = makeCell(p);
        if (!sec.measured[std::size_t(p.row)]) {
            // At least 1 pt, so that each measured row uses up some of the screen and cells with
            // empty content cannot draw in row after row without end.
            sec.heights.set(std::size_t(p.row), std::max(1.0, measure(*cell)));
            sec.measured[std::size_t(p.row)] = true;
            if (!firstRemeasured)
                firstRemeasured = std::size_t(p.section);
            topsKeptTo = std::min(topsKeptTo, std::size_t(p.section));
        }
    }
    if (!firstRemeasured)
        return true;
    recomputeOffsets(*firstRemeasured);
    return false;
}

void UITableView::placeCellsAndSeparators() {
    auto d = tableDelegate_.lock();
    double width = bounds().size.width;
    std::size_t sepIndex = 0;
    for (auto& [p, cell] : shown_) {
        CGRect f = rectForRowAtIndexPath(p);
        cell->setFrame(f);
        // The selection lives in selected_, so a cell that scrolls back in or is made again shows
        // the right state.
        cell->setSelected(selected_.count(p) > 0, false);
        // Only a cell that has just come in is added, behind the other subviews, and announced to
        // the delegate; one already in place just gets its frame and selection.
        if (cell->superviewPointer() != this) {
            insertSubviewAtIndex(cell, 0);
            if (d)
                d->willDisplayCell(*this, *cell, p);
        }
        if (separatorStyle == UITableViewCellSeparatorStyle::singleLine) {
            if (sepIndex == separators_.size()) {
                auto line = UIView::create();
                line->setUserInteractionEnabled(false);
                separators_.push_back(line);
            }
            // Line views are reused by position and not tied to a row; those left over are removed
            // below. Each takes the last 0.5 pt of its row: a row from 44 to 88 has it at 87.5.
            auto& line = separators_[sepIndex++];
            line->setBackgroundColor(separatorColor.value_or(UIColor::colorWithWhite(0.85, 1)));
            line->setFrame(CGRectMake(separatorInset.left, CGRectGetMaxY(f) - 0.5,
                                      std::max(0.0, width - separatorInset.left - separatorInset.right), 0.5));
            if (line->superviewPointer() != this)
                addSubview(line);
            else
                bringSubviewToFront(line);
        }
    }
    for (std::size_t i = sepIndex; i < separators_.size(); ++i)
        separators_[i]->removeFromSuperview();
    separators_.resize(sepIndex);
}

// Collects the views of the sections on screen in new maps, keeping those already made, and then
// removes the views whose section has left. They are not pooled: the section asks for its view
// again when it returns.
void UITableView::placeHeadersAndFooters(double top, double bottom) {
    // Plain headers stay pinned while their section scrolls under them.
    double width = bounds().size.width;
    std::map<long, std::shared_ptr<UIView>> heads, foots;
    for (std::size_t s = firstSectionEndingAfter(top); s < sections_.size(); ++s) {
        const auto& sec = sections_[s];
        double end = sec.top + sec.height();
        if (sec.top > bottom)
            break;
        long si = long(s);
        if (sec.headerHeight > 0) {
            auto it = headers_.find(si);
            auto v = it != headers_.end() ? it->second : makeHeaderFooter(si, true);
            if (v) {
                double y = sec.top;
                // The header follows the visible top within its section until the section's end
                // pushes it up. With no inset, a section from 100 to 568 with a 28 pt header and
                // no footer puts it at 300 for a top of 300, and at 540 for a top of 560. The
                // inner max keeps the clamp's bounds in order when the section is short.
                if (style_ == UITableViewStyle::plain)
                    y = std::clamp(top + contentInset().top, sec.top,
                                   std::max(sec.top, end - sec.footerHeight - sec.headerHeight));
                v->setFrame(CGRectMake(0, y, width, sec.headerHeight));
                if (v->superviewPointer() != this)
                    addSubview(v);
                else
                    bringSubviewToFront(v);
                heads[si] = v;
            }
        }
        if (sec.footerHeight > 0) {
            auto it = footers_.find(si);
            auto v = it != footers_.end() ? it->second : makeHeaderFooter(si, false);
            if (v) {
                v->setFrame(CGRectMake(0, end - sec.footerHeight, width, sec.footerHeight));
                if (v->superviewPointer() != this)
                    addSubview(v);
                foots[si] = v;
            }
        }
    }
    for (auto& [s, v] : headers_)
        if (!heads.count(s))
            v->removeFromSuperview();
    for (auto& [s, v] : footers_)
        if (!foots.count(s))
            v->removeFromSuperview();
    headers_ = std::move(heads);
    footers_ = std::move(foots);
}

// ---- Changes -------------------------------------------------------------------------------------------------------

void UITableView::reloadData() {
    // Closed before the cells are recycled, because the buttons are a subview of a cell and would
    // go into the pool with it.
    hideSwipeActions();
    for (auto& [p, cell] : shown_)
        recycle(p, cell);
    shown_.clear();
    for (auto& [s, v] : headers_)
        v->removeFromSuperview();
    for (auto& [s, v] : footers_)
        v->removeFromSuperview();
    headers_.clear();
    footers_.clear();
    selected_.clear();
    // Marks the model as built, so a reload before the first layout is not followed by a second
    // build there.
    loaded_ = true;
    rebuildModel();
    // Keep the offset within the new content.
    CGPoint o = contentOffset();
    CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    CGPoint c{std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
    if (c != o)
        setContentOffset(c);
    layoutRows();
}

// Asks again for the height of each named row and gives its cell back, so layoutRows gets a new
// one from the data source if the row is on screen. Row counts are not asked again, the selection
// stays, and paths the model does not have are skipped.
void UITableView::reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& paths, UITableViewRowAnimation) {
    for (const auto& p : paths) {
        if (!validPath(p))
            continue;
        auto& sec = sections_[std::size_t(p.section)];
        bool m = true;
        sec.heights.set(std::size_t(p.row), rowHeightFor(p, &m));
        sec.measured[std::size_t(p.row)] = m;
        auto it = shown_.find(p);
        if (it != shown_.end()) {
            recycle(p, it->second);
            shown_.erase(it);
        }
    }
    recomputeOffsets();
    layoutRows();
}

// The data source must already hold the new rows: with 3 rows in a section and 2 inserted it has
// to report 5, otherwise the whole table is reloaded. Only the number of paths per section
// matters, since each changed section is read again in full.
void UITableView::insertRowsAtIndexPaths(const std::vector<NSIndexPath>& paths, UITableViewRowAnimation) {
    std::map<long, long> added;
    for (const auto& p : paths)
        ++added[p.section];
    if (!rowChangesAddUp(added, +1, "inserting"))
        return reloadData();
    // Rows at or after an insertion move down: their cells are asked again.
    rebuildChangedSections(added);
    layoutRows();
}

// True when the data source's row count of every changed section equals the table's count moved by `direction`
// times the rows changed there; a section the table does not have never adds up (a negative one would index
// outside the model). A mismatch is logged.
bool UITableView::rowChangesAddUp(const std::map<long, long>& changes, long direction, const char* what) {
    auto source = dataSource.lock();
    for (const auto& [s, n] : changes) {
        long expected = numberOfRowsInSection(s) + direction * n;
        // -1 stands for no data source or no such section; an insertion expects at least 1, so it
        // fails the comparison.
        long now = source && s >= 0 && s < long(sections_.size()) ? source->numberOfRowsInSection(*this, s) : -1;
        if (now != expected) {
            LOG_ERROR("UITableView: {} {} rows in section {} but the data source now has {} rows, not {}", what, n, s,
                      now, expected);
            return false;
        }
    }
    return true;
}

// Gives back every shown cell and rebuilds the model of the changed sections.
void UITableView::rebuildChangedSections(const std::map<long, long>& changes) {
    hideSwipeActions();
    for (auto& [p, cell] : shown_)
        recycle(p, cell);
    shown_.clear();
    // After the change a kept index path could name another row, so the selection is dropped in
    // all sections.
    selected_.clear();
    for (const auto& [s, n] : changes)
        rebuildSection(s);
    recomputeOffsets();
}

// Works like insertRowsAtIndexPaths with the counts going down: of 5 rows with 2 deleted, the data
// source must report 3. Paths not in the model are not counted, while a path given twice counts
// twice, which can fail the check and lead to a full reload.
void UITableView::deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& paths, UITableViewRowAnimation) {
    std::map<long, long> removed;
    for (const auto& p : paths)
        if (validPath(p))
            ++removed[p.section];
    if (!rowChangesAddUp(removed, -1, "deleting"))
        return reloadData();
    rebuildChangedSections(removed);
    // Shorter content can leave the offset past its end, so it is pulled back before the rows are
    // laid out.
    CGPoint o = contentOffset();
    double maxY = maximumContentOffset().y;
    if (o.y > maxY)
        setContentOffset({o.x, maxY});
    layoutRows();
}

void UITableView::reloadSections(const std::set<long>& sections, UITableViewRowAnimation) {
    for (long s : sections) {
        if (s < 0 || s >= long(sections_.size()))
            continue;
        for (auto it = shown_.begin(); it != shown_.end();) {
            if (it->first.section == s) {
                recycle(it->first, it->second);
                it = shown_.erase(it);
            } else {
                ++it;
            }
        }
        rebuildSection(s);
    }
    // Once for all the sections, after the last of them is rebuilt; layoutRows needs these tops to
    // find the visible rows.
    recomputeOffsets();
    layoutRows();
}

// ---- Lookup --------------------------------------------------------------------------------------------------------

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(NSIndexPath p) const {
    auto it = shown_.find(p);
    return it == shown_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() const {
    std::vector<std::shared_ptr<UITableViewCell>> out;
    for (const auto& [p, c] : shown_)
        out.push_back(c);
    return out;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() const {
    std::vector<NSIndexPath> out;
    for (const auto& [p, c] : shown_)
        out.push_back(p);
    return out;
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell& cell) const {
    for (const auto& [p, c] : shown_)
        if (c.get() == &cell)
            return p;
    return std::nullopt;
}

std::shared_ptr<UIView> UITableView::headerViewForSection(long section) const {
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

void UITableView::scrollToRowAtIndexPath(NSIndexPath p, UITableViewScrollPosition position, bool animated) {
    if (!loaded_)
        layoutIfNeeded();
    if (!validPath(p)) {
        LOG_ERROR("UITableView: cannot scroll to row {}, which does not exist", p.description());
        return;
    }
    // Built from the heights known now, so rows above that were not measured yet count with their
    // estimates.
    CGRect r = rectForRowAtIndexPath(p);
    double h = bounds().size.height;
    double y = contentOffset().y;
    switch (position) {
        case UITableViewScrollPosition::top:
            y = r.origin.y;
            break;
        case UITableViewScrollPosition::middle:
            y = CGRectGetMidY(r) - h / 2;
            break;
        case UITableViewScrollPosition::bottom:
            y = CGRectGetMaxY(r) - h;
            break;
        // Moves as little as possible, and a fully visible row stays put. With an offset of 0 and
        // a height of 400, a row from 440 to 484 gives 84.
        case UITableViewScrollPosition::none:
            if (r.origin.y < y)
                y = r.origin.y;
            else if (CGRectGetMaxY(r) > y + h)
                y = CGRectGetMaxY(r) - h;
            break;
    }
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

// ---- Selection -----------------------------------------------------------------------------------------------------

std::optional<NSIndexPath> UITableView::indexPathForSelectedRow() const {
    if (selected_.empty())
        return std::nullopt;
    // The set is ordered, so with several rows selected this is the topmost and not the latest
    // chosen.
    return *selected_.begin();
}

// In single selection the old rows are cleared first, even when p is empty or not valid, so
// passing no path clears the selection. The selection methods of the delegate are not called here;
// touchesEnded does that for taps.
void UITableView::selectRowAtIndexPath(std::optional<NSIndexPath> p, bool animated,
                                       UITableViewScrollPosition position) {
    // The loop walks a copy, because deselectRowAtIndexPath erases from selected_.
    if (!allowsMultipleSelection)
        for (auto s : std::set<NSIndexPath>(selected_))
            deselectRowAtIndexPath(s, animated);
    if (!p || !validPath(*p))
        return;
    selected_.insert(*p);
    if (auto c = cellForRowAtIndexPath(*p))
        c->setSelected(true, animated);
    if (position != UITableViewScrollPosition::none)
        scrollToRowAtIndexPath(*p, position, animated);
}

void UITableView::deselectRowAtIndexPath(NSIndexPath p, bool animated) {
    if (!selected_.erase(p))
        return;
    if (auto c = cellForRowAtIndexPath(p))
        c->setSelected(false, animated);
}

void UITableView::touchesBegan(const UITouchSet& touches, UIEvent*) {
    highlighted_.reset();
    if (!allowsSelection || touches.empty() || isDecelerating())
        return;
    if (swiped_)
        return;
    highlighted_ = indexPathForRowAtPoint(touches.front()->locationInView(this));
    if (highlighted_)
        if (auto c = cellForRowAtIndexPath(*highlighted_))
            c->setHighlighted(true, false);
}

void UITableView::touchesCancelled(const UITouchSet&, UIEvent*) {
    if (highlighted_)
        if (auto c = cellForRowAtIndexPath(*highlighted_))
            c->setHighlighted(false, false);
    highlighted_.reset();
}

void UITableView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    if (swiped_) {
        hideSwipeActions();
        return;
    }
    // Copied first, because touchesCancelled resets highlighted_ as it removes the highlight.
    auto p = highlighted_;
    touchesCancelled(touches, nullptr);
    if (!p || touches.empty() || indexPathForRowAtPoint(touches.front()->locationInView(this)) != p)
        return;
    auto d = tableDelegate_.lock();
    // The delegate can name another row or refuse with an empty result; its answer is checked
    // against the model before use.
    std::optional<NSIndexPath> target = d ? d->willSelectRowAtIndexPath(*this, *p) : p;
    if (!target || !validPath(*target))
        return;
    if (allowsMultipleSelection && selected_.count(*target)) {
        deselectRowAtIndexPath(*target, false);
        if (d)
            d->didDeselectRowAtIndexPath(*this, *target);
        return;
    }
    // Taken before the change, to tell the delegate which rows lost their selection; with multiple
    // selection none do, as selected_ still holds them. Deselections are reported before the new
    // selection.
    std::vector<NSIndexPath> before(selected_.begin(), selected_.end());
    selectRowAtIndexPath(*target, false, UITableViewScrollPosition::none);
    if (d)
        for (const auto& old : before)
            if (old != *target && !selected_.count(old))
                d->didDeselectRowAtIndexPath(*this, old);
    if (d)
        d->didSelectRowAtIndexPath(*this, *target);
}

// ---- Swipe actions -------------------------------------------------------------------------------------------------

bool UITableView::showSwipeActionsForRowAtIndexPath(NSIndexPath p) {
    hideSwipeActions();
    auto d = tableDelegate_.lock();
    auto cell = cellForRowAtIndexPath(p);
    if (!d || !cell)
        return false;
    auto config = d->trailingSwipeActionsConfigurationForRowAtIndexPath(*this, p);
    if (!config || config->actions.empty())
        return false;
    swiped_ = p;
    swipeConfig_ = config;
    // Buttons from the right edge, the first action outermost.
    CGSize size = cell->bounds().size;
    swipeButtons_ = UIView::create(CGRectMake(0, 0, size.width, size.height));
    double x = size.width;
    for (std::size_t i = 0; i < config->actions.size(); ++i) {
        const auto& a = config->actions[i];
        auto b = UIButton::buttonWithType(UIButtonType::custom);
        b->setTitle(a->title, UIControlStateNormal);
        b->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        b->setBackgroundColor(a->backgroundColor.value_or(
            a->style == UIContextualActionStyle::destructive ? UIColor::redColor() : UIColor::lightGrayColor()));
        // At least 74 wide and stacked leftwards: in a 320 pt cell, two short titles give buttons
        // starting at 246 and 172.
        double w = std::max(74.0, b->intrinsicContentSize().width + 30);
        x -= w;
        b->setFrame(CGRectMake(x, 0, w, size.height));
        // Weak, so that buttons the table holds do not keep it alive. The index is looked up in
        // swipeConfig_ only when the button is pressed.
        std::weak_ptr<UIView> weak = strongSelf(this);
        b->addAction(
            [weak, i](UIControl&) {
                if (auto t = std::static_pointer_cast<UITableView>(weak.lock()))
                    t->pressSwipeActionAtIndex(i);
            },
            UIControlEventTouchUpInside);
        swipeButtons_->addSubview(b);
    }
    swipeButtons_->setUserInteractionEnabled(true);
    cell->addSubview(swipeButtons_);
    return true;
}

bool UITableView::pressSwipeActionAtIndex(std::size_t index) {
    if (!swiped_ || !swipeConfig_ || index >= swipeConfig_->actions.size())
        return false;
    // Copied out first, because the handler may call done at once, and that drops swipeConfig_.
    auto action = swipeConfig_->actions[index];
    auto cell = cellForRowAtIndexPath(*swiped_);
    std::weak_ptr<UIView> weak = strongSelf(this);
    // The handler may keep this and call it later, so it holds the table weakly and does nothing
    // once the table is gone.
    auto done = [weak](bool) {
        if (auto t = std::static_pointer_cast<UITableView>(weak.lock()))
            t->hideSwipeActions();
    };
    if (action->handler)
        action->handler(*action, cell ? static_cast<UIView&>(*cell) : static_cast<UIView&>(*this), done);
    else
        done(true);
    return true;
}

// Changes nothing when no row has its actions open, so callers need no check of their own.
void UITableView::hideSwipeActions() {
    if (swipeButtons_)
        swipeButtons_->removeFromSuperview();
    swipeButtons_.reset();
    swipeConfig_.reset();
    swiped_.reset();
}
