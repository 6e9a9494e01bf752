// ATListTabs: what the pages of paged list tabs share (the favourites, the recommendations, the employer's records,
// the grab-order market): the tab bar's look (15 pt titles, the selected one bold, the colour gradient between them,
// titles spread evenly over the width, the 18 × 2 indicator 10 above the bottom edge), the bar giving way to the
// back swipe, and the bar over the list pager. Each page keeps its own order of set-up.
//
// Main thread only.
#pragma once

#include "packages/pager/PagingListContainer.h"
#include "packages/pager/TitleTabBar.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/drawing/UIColor.h"

#include <memory>
#include <optional>

struct ATListTabsLook {
    UIColor background = UIColor::whiteColor();
    UIColor titleColor;                // the unselected titles; the selected one is text black
    UIColor indicatorColor;            // the app's main colour on a white bar
    std::optional<double> cellSpacing; // the bar's own spacing when not given
};

// A bar `height` high across `width` in `look`.
std::shared_ptr<TitleTabBar> ATListTabBar(double width, double height, const ATListTabsLook& look);
// The bar's pan lets the navigation's back swipe of `page` run with it while the titles are scrolled to their start.
void ATListTabsYieldToBackSwipe(TitleTabBar& bar, UIViewController& page);
// The list pager of the tab pages (cells from ATCollectionView), asking `source` for its lists.
std::shared_ptr<PagingListContainer> ATListTabsContainer(const std::shared_ptr<PagingListContainerDataSource>& source);
// The bar `barHeight` high across the top of a page of `size`, the pager in the rest.
void ATListTabsLayout(TitleTabBar& bar, UIView& container, CGSize size, double barHeight);
