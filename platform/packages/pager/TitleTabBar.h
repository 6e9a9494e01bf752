// TitleTabBar: a row of title tabs over a horizontal scroll view, with a line indicator under the selected one.
//
// Looks: `titleFont` / `titleSelectedFont`, `titleColor` / `titleSelectedColor` (with `titleColorGradientEnabled`
// the two colours blend while a bound container is swiped between two tabs), cell widths either each title's own
// width plus `cellWidthIncrement` (`cellSpacing` apart, from `contentEdgeInsetLeft`) or, with `averageCellSpacing`,
// spread evenly over the bar's width. The indicator (`indicator`) is `width` x `height`, `verticalOffset` above the
// bar's bottom, centred under the selected cell, with its own colour and corner radius.
//
// Selection: `selectItemAtIndex` selects a tab as a tap does (a bound PagingListContainer pages along and the
// callbacks run); `setDefaultSelectedIndex` chooses the tab the next reloadData starts on. With `touchesEnabled`
// false taps on the titles do nothing. `simultaneousGestureHook` answers whether the bar's own pan may run together
// with another recogniser (a screen whose back swipe must keep working over the bar sets it).
//
// Main thread only. Make it with create(); the bound container is held weakly.
#pragma once

#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIColor.h"
#include "uikit/text/UIFont.h"
#include "uikit/views/UIScrollView.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PagingListContainer;
class UIGestureRecognizer;

class TitleTabBar : public UIView {
public:
    struct LineIndicator {
        double width = 20;
        double height = 3;
        double verticalOffset = 0; // from the bar's bottom edge to the indicator's bottom edge
        double cornerRadius = 1.5;
        UIColor color = UIColor::redColor();
    };

    explicit TitleTabBar(CGRect frame = CGRectZero);
    static std::shared_ptr<TitleTabBar> create(CGRect frame = CGRectZero);
    const char* className() const override { return "TitleTabBar"; }

    // Settings; reloadData applies them.
    UIFont titleFont = UIFont::systemFontOfSize(15);
    UIFont titleSelectedFont = UIFont::systemFontOfSize(15);
    UIColor titleColor = UIColor::blackColor();
    UIColor titleSelectedColor = UIColor::redColor();
    bool titleColorGradientEnabled = false;
    bool averageCellSpacing = true;
    double cellSpacing = 20;
    double cellWidthIncrement = 0;
    double contentEdgeInsetLeft = 0;
    double contentEdgeInsetRight = 0;
    LineIndicator indicator;
    bool touchesEnabled = true;
    std::function<bool(UIGestureRecognizer& own, UIGestureRecognizer& other)> simultaneousGestureHook;

    // Callbacks: a tab chosen by a tap or selectItemAtIndex (also when it was already selected), a tab reached by
    // swiping the bound container, and any change of the selected tab.
    std::function<void(long index)> didClickSelectedItemAtIndex;
    std::function<void(long index)> didScrollSelectedItemAtIndex;
    std::function<void(long index)> didSelectedItemAtIndex;

    void setTitles(std::vector<std::string> titles) { titles_ = std::move(titles); }
    const std::vector<std::string>& titles() const { return titles_; }
    // Rebuilds the cells from the titles, selects the default index (clamped) and, unless told not to (an owner
    // that reloads the container itself), reloads a bound container.
    void reloadData(bool reloadContainer = true);
    void setDefaultSelectedIndex(long index) { defaultSelectedIndex_ = index; }
    long selectedIndex() const { return selectedIndex_; }
    void selectItemAtIndex(long index);

    // Binds the container: taps page it, its swipes move the selection. Both directions are set up.
    void setListContainer(const std::shared_ptr<PagingListContainer>& container);
    std::shared_ptr<PagingListContainer> listContainer() const { return container_.lock(); }

    // The container's horizontal position as a page ratio (1.5: half way from page 1 to 2); the indicator and the
    // blended colours follow it, and a whole ratio after a swipe selects that page.
    void contentScrollViewDidScroll(double pageRatio);
    void contentScrollViewDidEndScrolling(long page);

    // Frames of the cells, the title labels and the indicator (layout checks and tests).
    const std::vector<CGRect>& cellFrames() const { return cellFrames_; }
    const std::vector<std::shared_ptr<UILabel>>& titleLabels() const { return labels_; }
    const std::shared_ptr<UIView>& indicatorView() const { return indicatorView_; }
    const std::shared_ptr<UIScrollView>& collectionScrollView() const { return scroll_; }

    void layoutSubviews() override;

private:
    struct GestureHook;
    void layoutCells();
    void applyStyles(double ratio);
    void placeIndicator(double ratio);
    void scrollSelectedIntoView();
    void handleTap(CGPoint pointInBar);
    void setSelected(long index, bool byScroll);

    std::vector<std::string> titles_;
    std::vector<CGRect> cellFrames_;
    std::vector<std::shared_ptr<UILabel>> labels_;
    std::shared_ptr<UIScrollView> scroll_;
    std::shared_ptr<UIView> indicatorView_;
    std::shared_ptr<GestureHook> hook_;
    std::weak_ptr<PagingListContainer> container_;
    long defaultSelectedIndex_ = 0;
    long selectedIndex_ = 0;
    double laidOutWidth_ = -1;
};
