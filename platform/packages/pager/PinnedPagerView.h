// PinnedPagerView: a header view, a section header that pins under the top once the header has scrolled away (the
// tab bar), and a row of horizontally paged lists, all in one vertically scrolling main table.
//
// Scrolling is handed between the main table and the list on screen: while any of the header shows, the lists stay
// at their top and a drag moves the main table; once the header has gone (main offset at `maxContentOffsetY`) the
// main table stays there and the drag scrolls the list; dragging a list back to its top brings the header back. The
// main table's pan runs together with the lists' pans for this; the paging container's pan begins only for drags
// that go more sideways than up or down.
//
// The delegate answers the questions once per reloadData (the header height also on resizeTableHeaderViewHeight).
// Main thread only; the delegate is weak; the pager owns its views and, through its container, the lists.
#pragma once

#include "packages/pager/PagingListContainer.h"

#include "uikit/controls/UITableView.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>
#include <optional>

class PinnedPagerViewDelegate {
public:
    virtual ~PinnedPagerViewDelegate() = default;
    virtual std::shared_ptr<UIView> tableHeaderViewInPagerView() = 0;
    virtual double tableHeaderViewHeightInPagerView() = 0;
    virtual std::shared_ptr<UIView> viewForPinSectionHeaderInPagerView() = 0;
    virtual double heightForPinSectionHeaderInPagerView() = 0;
    virtual long numberOfListsInPagerView() = 0;
    virtual std::shared_ptr<PagingListViewDelegate> initListAtIndex(long index) = 0;
    virtual void mainTableViewDidScroll(UIScrollView&) {}
    virtual void mainTableViewDidEndDragging(UIScrollView&, bool /*decelerate*/) {}
    // Whether the main table's pan runs together with `other`; none leaves it to the pager (with every pan but the
    // container's). A header with a sideways pager of its own keeps that pan apart here.
    virtual std::optional<bool> mainTableShouldRecognizeSimultaneouslyWith(UIGestureRecognizer& /*other*/) {
        return std::nullopt;
    }
};

class PinnedPagerView : public UIView {
public:
    static std::shared_ptr<PinnedPagerView> create(CGRect frame,
                                                   const std::shared_ptr<PinnedPagerViewDelegate>& delegate,
                                                   PagingListContainer::ScrollViewFactory factory = {});
    const char* className() const override { return "PinnedPagerView"; }

    // Asks the delegate again for everything: header, heights, pinned view and lists (new lists are made).
    void reloadData();
    // Asks only for the header height again and lays the main table out with it.
    void resizeTableHeaderViewHeight();

    // The gap left above the pinned header once it pins (0: it pins at the pager's top).
    double pinSectionHeaderVerticalOffset = 0;
    void setListHorizontalScrollEnabled(bool enabled) { container_->setScrollEnabled(enabled); }

    // The main table's offset at which the header has just gone.
    double maxContentOffsetY() const;

    const std::shared_ptr<UITableView>& mainTableView() const { return table_; }
    const std::shared_ptr<PagingListContainer>& listContainer() const { return container_; }
    double headerHeight() const { return headerHeight_; }

    void layoutSubviews() override;

    struct Parts;

private:
    void listDidScroll(UIScrollView& list);
    void mainDidScroll(UIScrollView& main);
    void applyHeader();
    double rowHeight() const;

    std::weak_ptr<PinnedPagerViewDelegate> delegate_;
    std::shared_ptr<Parts> parts_;
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<PagingListContainer> container_;
    std::shared_ptr<UIView> headerHost_;
    std::shared_ptr<UIView> pinView_;
    double headerHeight_ = 0;
    double pinHeight_ = 0;
    std::weak_ptr<UIScrollView> scrollingList_;
    double laidOutHeight_ = -1;
    bool adjusting_ = false;
};
