// The favourites' two tabs.
#include "MainMudule/HomePageModule/ATCollectContainerController.h"

#include "MainMudule/HomePageModule/ATCollectBrandController.h"
#include "MainMudule/HomePageModule/ATCollectionView.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIScreenEdgePanGestureRecognizer.h"

void ATCollectContainerController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("我的收藏");
    view()->setBackgroundColor(UIColor::whiteColor());
    titles_ = {"品牌", "店铺"};
    categoryView_ = TitleTabBar::create(CGRectMake(0, 0, view()->bounds().size.width, 48));
    categoryView_->setBackgroundColor(UIColor::whiteColor());
    categoryView_->titleFont = UIFont::systemFontOfSize(15);
    categoryView_->titleSelectedFont = UIFont::boldSystemFontOfSize(15);
    categoryView_->titleColor = UIColor_textBlackColor();
    categoryView_->titleSelectedColor = UIColor_textBlackColor();
    categoryView_->titleColorGradientEnabled = true;
    categoryView_->averageCellSpacing = true;
    categoryView_->setClipsToBounds(true);
    categoryView_->indicator = {18, 2, 10, 1, UIColor_mainColor()};
    std::weak_ptr<ATCollectContainerController> weak = strongSelf(this);
    categoryView_->didSelectedItemAtIndex = [weak](long index) {
        if (auto self = weak.lock())
            self->updateBackSwipe(index);
    };
    view()->addSubview(categoryView_);
    listContainerView_ = PagingListContainer::create(std::shared_ptr<PagingListContainerDataSource>(strongSelf(this)),
                                                     ATCollectionView::factory());
    view()->addSubview(listContainerView_);
    categoryView_->setListContainer(listContainerView_);
    categoryView_->setTitles(titles_);
    const long first = std::clamp(defalutSelectIndex, 0L, long(titles_.size()) - 1);
    categoryView_->setDefaultSelectedIndex(first);
    listContainerView_->setDefaultSelectedIndex(first);
    categoryView_->reloadData();
}

void ATCollectContainerController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    categoryView_->setFrame(CGRectMake(0, 0, size.width, 48));
    listContainerView_->setFrame(CGRectMake(0, 48, size.width, std::max(0.0, size.height - 48)));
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
    if (auto* nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(true);
}
