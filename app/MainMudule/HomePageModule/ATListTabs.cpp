// The shared set-up of the list tab pages.
#include "MainMudule/HomePageModule/ATListTabs.h"

#include "MainMudule/HomePageModule/ATCollectionView.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/views/UIScreenEdgePanGestureRecognizer.h"

#include <algorithm>

// Makes, wires and lays out the parts of a paged tab page through free functions that keep no
// state of their own. The layout is computed from the size passed in, so it has to be run again
// when the page's size changes.
std::shared_ptr<TitleTabBar> ATListTabBar(double width, double height, const ATListTabsLook& look) {
    auto bar = TitleTabBar::create(CGRectMake(0, 0, width, height));
    bar->setBackgroundColor(look.background);
    bar->titleFont = UIFont::systemFontOfSize(15);
    bar->titleSelectedFont = UIFont::boldSystemFontOfSize(15);
    bar->titleColor = look.titleColor;
    bar->titleSelectedColor = UIColor_textBlackColor();
    bar->titleColorGradientEnabled = true;
    bar->averageCellSpacing = true;
    if (look.cellSpacing)
        bar->cellSpacing = *look.cellSpacing;
    bar->indicator = {18, 2, 10, 1, look.indicatorColor};
    return bar;
}

void ATListTabsYieldToBackSwipe(TitleTabBar& bar, UIViewController& page) {
    // Weak, because the bar stores this hook: holding the bar strongly would make it keep itself
    // alive.
    std::weak_ptr<UIViewController> weakPage = strongSelf(&page);
    std::weak_ptr<TitleTabBar> weakBar = strongSelf(&bar);
    bar.simultaneousGestureHook = [weakPage, weakBar](UIGestureRecognizer&, UIGestureRecognizer& other) {
        auto self = weakPage.lock();
        auto tabs = weakBar.lock();
        auto* nav = self ? self->navigationController() : nullptr;
        // At offset 0, or below it in a bounce, the pop gesture may run along; at offset 30 the
        // answer is false. It is also false for other recognizers, outside a navigation
        // controller, or once the page is gone.
        return tabs && nav && tabs->collectionScrollView()->contentOffset().x <= 0 &&
               &other == nav->interactivePopGestureRecognizer().get();
    };
}

std::shared_ptr<PagingListContainer> ATListTabsContainer(const std::shared_ptr<PagingListContainerDataSource>& source) {
    return PagingListContainer::create(source, ATCollectionView::factory());
}

void ATListTabsLayout(TitleTabBar& bar, UIView& container, CGSize size, double barHeight) {
    bar.setFrame(CGRectMake(0, 0, size.width, barHeight));
    // A page lower than the bar gives the pager height 0 instead of a negative one.
    container.setFrame(CGRectMake(0, barHeight, size.width, std::max(0.0, size.height - barHeight)));
}
