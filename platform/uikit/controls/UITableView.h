// A table: sections of rows, plain (headers stick to the top while their section scrolls) or grouped, with
// section headers and footers, table header and footer views, and cells made only for the rows on screen.
// Cells that scroll off go to a reuse pool by identifier and come back through dequeueReusableCellWithIdentifier
// (prepareForReuse first). Row heights are fixed (rowHeight), given by the delegate, or automatic: estimated
// until the row is shown, then measured from the cell's constraints at the table's width. Selection follows
// taps on rows; swipe actions come from the delegate.
//
// Changes: reloadData asks everything again; reloadRows asks again for those rows; insert and delete check the
// data source's new counts (counts that do not add up are logged and answered with a full reload, not a crash).
//
// Main thread only. The data source and delegate are weak; the table owns its cells (shown and pooled).
#pragma once

#include "uikit/controls/NSIndexPath.h"
#include "uikit/controls/RowHeights.h"
#include "uikit/controls/UIContextualAction.h"
#include "uikit/controls/UITableViewCell.h"
#include "uikit/views/UIScrollView.h"
#include "uikit/views/UISwipeGestureRecognizer.h"

#include <functional>
#include <map>
#include <set>
#include <unordered_set>

class UITableView;
class UILabel;

constexpr double UITableViewAutomaticDimension = -1;

enum class UITableViewStyle { plain, grouped };
enum class UITableViewScrollPosition { none, top, middle, bottom };
enum class UITableViewRowAnimation { fade, right, left, top, bottom, none, middle, automatic };
enum class UITableViewCellSeparatorStyle { none, singleLine };

class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual long numberOfSectionsInTableView(UITableView&) { return 1; }
    virtual long numberOfRowsInSection(UITableView&, long section) = 0;
    virtual std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath indexPath) = 0;
    virtual std::optional<std::string> titleForHeaderInSection(UITableView&, long) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooterInSection(UITableView&, long) { return std::nullopt; }
};

class UITableViewDelegate : public UIScrollViewDelegate {
public:
    virtual std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath) { return std::nullopt; }
    virtual std::optional<double> estimatedHeightForRowAtIndexPath(UITableView&, NSIndexPath) { return std::nullopt; }
    virtual std::optional<double> heightForHeaderInSection(UITableView&, long) { return std::nullopt; }
    virtual std::optional<double> heightForFooterInSection(UITableView&, long) { return std::nullopt; }
    virtual std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long) { return nullptr; }
    virtual std::shared_ptr<UIView> viewForFooterInSection(UITableView&, long) { return nullptr; }
    virtual void willDisplayCell(UITableView&, UITableViewCell&, NSIndexPath) {}
    virtual void didEndDisplayingCell(UITableView&, UITableViewCell&, NSIndexPath) {}
    virtual std::optional<NSIndexPath> willSelectRowAtIndexPath(UITableView&, NSIndexPath p) { return p; }
    virtual void didSelectRowAtIndexPath(UITableView&, NSIndexPath) {}
    virtual void didDeselectRowAtIndexPath(UITableView&, NSIndexPath) {}
    virtual std::shared_ptr<UISwipeActionsConfiguration>
    trailingSwipeActionsConfigurationForRowAtIndexPath(UITableView&, NSIndexPath) {
        return nullptr;
    }
};

class UITableView : public UIScrollView {
public:
    UITableView(CGRect frame, UITableViewStyle style);
    static std::shared_ptr<UITableView> create(CGRect frame, UITableViewStyle style = UITableViewStyle::plain);
    const char* className() const override { return "UITableView"; }
    UITableViewStyle style() const { return style_; }

    std::weak_ptr<UITableViewDataSource> dataSource;
    std::shared_ptr<UITableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(const std::shared_ptr<UITableViewDelegate>& d);

    double rowHeight = 44;
    double estimatedRowHeight = 44;
    double sectionHeaderHeight = UITableViewAutomaticDimension;
    double sectionFooterHeight = UITableViewAutomaticDimension;
    UIEdgeInsets separatorInset{0, 15, 0, 0};
    UITableViewCellSeparatorStyle separatorStyle = UITableViewCellSeparatorStyle::singleLine;
    std::optional<UIColor> separatorColor;
    bool allowsSelection = true;
    bool allowsMultipleSelection = false;
    std::shared_ptr<UIView> tableHeaderView() const { return headerView_; }
    void setTableHeaderView(std::shared_ptr<UIView> v);
    std::shared_ptr<UIView> tableFooterView() const { return footerView_; }
    void setTableFooterView(std::shared_ptr<UIView> v);

    // Reuse.
    using CellFactory = std::function<std::shared_ptr<UITableViewCell>(const std::string& identifier)>;
    void registerCell(const std::string& identifier, CellFactory factory);
    // A pooled cell (after prepareForReuse), or nullptr.
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // A pooled cell, or a new one from the registered factory (nullptr when nothing is registered).
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier, NSIndexPath path);

    // Changes.
    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& paths, UITableViewRowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<NSIndexPath>& paths, UITableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& paths, UITableViewRowAnimation animation);
    void reloadSections(const std::set<long>& sections, UITableViewRowAnimation animation);
    void beginUpdates() {}
    void endUpdates() { layoutRows(); }

    // Geometry and lookup.
    long numberOfSections() const { return long(sections_.size()); }
    long numberOfRowsInSection(long section) const;
    CGRect rectForRowAtIndexPath(NSIndexPath path) const;
    CGRect rectForHeaderInSection(long section) const;
    std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint point) const;
    std::optional<NSIndexPath> indexPathForCell(const UITableViewCell& cell) const;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(NSIndexPath path) const;
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells() const;
    std::vector<NSIndexPath> indexPathsForVisibleRows() const;
    std::shared_ptr<UIView> headerViewForSection(long section) const;
    void scrollToRowAtIndexPath(NSIndexPath path, UITableViewScrollPosition position, bool animated);

    // Selection.
    std::optional<NSIndexPath> indexPathForSelectedRow() const;
    std::vector<NSIndexPath> indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }
    void selectRowAtIndexPath(std::optional<NSIndexPath> path, bool animated, UITableViewScrollPosition position);
    void deselectRowAtIndexPath(NSIndexPath path, bool animated);

    // Swipe actions: shows the row's trailing actions (from the delegate) as buttons on the cell; pressing one runs
    // its handler, whose completion hides them again.
    bool showSwipeActionsForRowAtIndexPath(NSIndexPath path);
    std::optional<NSIndexPath> indexPathForSwipedRow() const { return swiped_; }
    bool pressSwipeActionAtIndex(std::size_t index);
    void hideSwipeActions();

    // Cells the table has seen come from the data source, in total (new ones only, not reuses).
    std::size_t createdCellCount() const { return known_.size(); }
    std::size_t reusePoolSize() const;

    void layoutSubviews() override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void didMoveToSuperview() override;

protected:
    void contentOffsetDidChange() override { layoutRows(); }

private:
    struct Section {
        double headerHeight = 0, footerHeight = 0;
        RowHeights heights;
        std::vector<bool> measured;
        double top = 0;   // y of the section's header
        double total = 0; // header, rows and footer; kept with the section tops by recomputeOffsets
        double height() const { return total; }
        double rowTop(std::size_t row) const { return top + headerHeight + heights.before(row); }
    };
    void rebuildModel();
    void rebuildSection(long s);
    bool rowChangesAddUp(const std::map<long, long>& changes, long direction, const char* what);
    void rebuildChangedSections(const std::map<long, long>& changes);
    // Section tops and heights from section `from` on (the sections before it are unchanged), then the content
    // size. Row tops follow from the sections' heights and are not stored.
    void recomputeOffsets(std::size_t from = 0);
    // The row of `sec` under y, if any.
    std::optional<long> rowAt(const Section& sec, double y) const;
    // The first section whose rows or footer reach below y (sections_.size() when none does).
    std::size_t firstSectionEndingAfter(double y) const;
    std::vector<NSIndexPath> visibleRowsBetween(double top, double bottom) const;
    // Makes cells for the visible rows; false when one measured a new height (the tops moved, look again).
    bool showRows(const std::vector<NSIndexPath>& visible);
    void placeCellsAndSeparators();
    void placeHeadersAndFooters(double top, double bottom);
    double rowHeightFor(NSIndexPath p, bool* measured);
    double measure(UITableViewCell& cell);
    void layoutRows();
    void recycle(NSIndexPath path, const std::shared_ptr<UITableViewCell>& cell);
    std::shared_ptr<UITableViewCell> makeCell(NSIndexPath p);
    std::shared_ptr<UIView> makeHeaderFooter(long section, bool header);
    bool validPath(NSIndexPath p) const;
    void wireSwipe();

    UITableViewStyle style_;
    std::weak_ptr<UITableViewDelegate> tableDelegate_;
    std::shared_ptr<UIView> headerView_, footerView_;
    std::vector<Section> sections_;
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> shown_;
    std::map<long, std::shared_ptr<UIView>> headers_, footers_;
    std::vector<std::shared_ptr<UIView>> separators_;
    std::map<std::string, CellFactory> factories_;
    std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> pool_;
    std::unordered_set<const UITableViewCell*> known_;
    std::set<NSIndexPath> selected_;
    std::optional<NSIndexPath> highlighted_;
    std::optional<NSIndexPath> swiped_;
    std::shared_ptr<UISwipeActionsConfiguration> swipeConfig_;
    std::shared_ptr<UIView> swipeButtons_;
    std::shared_ptr<UISwipeGestureRecognizer> swipe_;
    std::shared_ptr<UIGestureRecognizerDelegate> swipeDelegate_;
    bool laying_ = false;
    bool loaded_ = false;
};
