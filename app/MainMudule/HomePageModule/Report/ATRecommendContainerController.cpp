// "我的推荐" and its three tabs.
#include "MainMudule/HomePageModule/Report/ATRecommendContainerController.h"

#include "MainMudule/HomePageModule/ATListTabs.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/views/UIScreenEdgePanGestureRecognizer.h"

void ATRecommendContainerController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor_chatTopBackgroundColor());
    setTitle("我的推荐");
    titles_ = {"已推荐", "已成交", "已过期"};
    categoryView_ =
        ATListTabBar(view()->bounds().size.width, 44,
                     {UIColor::whiteColor(), UIColor_textDarkGrayColor(), UIColor_mainColor(), std::nullopt});
    ATListTabsYieldToBackSwipe(*categoryView_, *this);
    view()->addSubview(categoryView_);
    listContainerView_ = ATListTabsContainer(std::shared_ptr<PagingListContainerDataSource>(strongSelf(this)));
    listContainerView_->setDefaultSelectedIndex(defalutSelectIndex);
    view()->addSubview(listContainerView_);
    categoryView_->setDefaultSelectedIndex(defalutSelectIndex);
    categoryView_->setListContainer(listContainerView_);
    categoryView_->setTitles(titles_);
    categoryView_->reloadData();
}

void ATRecommendContainerController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    ATListTabsLayout(*categoryView_, *listContainerView_, view()->bounds().size, 44);
}

std::shared_ptr<PagingListViewDelegate> ATRecommendContainerController::initListForIndex(long index) {
    auto list = std::make_shared<ATRecommendListController>();
    list->setListType(index == 0 ? 1 : index == 1 ? 2 : 3);
    std::weak_ptr<ATRecommendContainerController> weak = strongSelf(this);
    list->updateRecommandStatiscBlock = [weak](int t1, int t2, int t3) {
        if (auto self = weak.lock())
            self->updateTitles(t1, t2, t3);
    };
    addChildViewController(list);
    if (index >= 0 && index < 3)
        lists_[std::size_t(index)] = list;
    return list;
}

std::shared_ptr<ATRecommendListController> ATRecommendContainerController::listAt(long index) const {
    return index >= 0 && index < 3 ? lists_[std::size_t(index)].lock() : nullptr;
}

void ATRecommendContainerController::updateTitles(int total1, int total2, int total3) {
    titles_ = {"已推荐(" + std::to_string(total1) + ")", "已成交(" + std::to_string(total2) + ")",
               "已过期(" + std::to_string(total3) + ")"};
    categoryView_->setTitles(titles_);
    categoryView_->setDefaultSelectedIndex(categoryView_->selectedIndex()); // the tab shown stays selected
    categoryView_->reloadData(false);
}

void ATRecommendContainerController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}
