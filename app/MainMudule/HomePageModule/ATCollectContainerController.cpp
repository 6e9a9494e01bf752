// The favourites' two tabs.
#include "MainMudule/HomePageModule/ATCollectContainerController.h"

#include "MainMudule/HomePageModule/ATCollectBrandController.h"
#include "MainMudule/HomePageModule/ATListTabs.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/views/UIScreenEdgePanGestureRecognizer.h"

// Builds a two-tab screen from a title bar and a paging container linked to each other, with this
// controller as the container's data source. The container asks it for a page count, taken from
// titles_, and for the page at an index. Tab selections come back through a callback that switches
// the navigation stack's swipe-back on or off.
void ATCollectContainerController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("我的收藏");
    view()->setBackgroundColor(UIColor::whiteColor());
    titles_ = {"品牌", "店铺"};
    categoryView_ = ATListTabBar(view()->bounds().size.width, 48,
                                 {UIColor::whiteColor(), UIColor_textBlackColor(), UIColor_mainColor(), std::nullopt});
    categoryView_->setClipsToBounds(true);
    std::weak_ptr<ATCollectContainerController> weak = strongSelf(this);
    categoryView_->didSelectedItemAtIndex = [weak](long index) {
        if (auto self = weak.lock())
            self->updateBackSwipe(index);
    };
    view()->addSubview(categoryView_);
    listContainerView_ = ATListTabsContainer(std::shared_ptr<PagingListContainerDataSource>(strongSelf(this)));
    view()->addSubview(listContainerView_);
    categoryView_->setListContainer(listContainerView_);
    categoryView_->setTitles(titles_);
    // Clamping keeps an out-of-range request on a real tab: with two titles, 5 becomes 1 and -3
    // becomes 0. Bar and container then get the same index before the reload, so the highlighted
    // title matches the page shown.
    const long first = std::clamp(defalutSelectIndex, 0L, long(titles_.size()) - 1);
    categoryView_->setDefaultSelectedIndex(first);
    listContainerView_->setDefaultSelectedIndex(first);
    categoryView_->reloadData();
}

void ATCollectContainerController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    ATListTabsLayout(*categoryView_, *listContainerView_, view()->bounds().size, 48);
}

std::shared_ptr<PagingListViewDelegate> ATCollectContainerController::initListForIndex(long index) {
    std::shared_ptr<UIViewController> list;
    if (index == 0)
        list = std::make_shared<ATCollectBrandController>();
    else
        list = std::make_shared<ATCollectStoreController>();
    addChildViewController(list);
    return std::dynamic_pointer_cast<PagingListViewDelegate>(list);
}

void ATCollectContainerController::updateBackSwipe(long index) {
    if (auto* nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(index == 0);
}

void ATCollectContainerController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    updateBackSwipe(categoryView_->selectedIndex());
}

void ATCollectContainerController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    // The recogniser belongs to the navigation controller, which other screens share. Left
    // disabled from the second tab, it would stay off for them too.
    if (auto* nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(true);
}
