// ATRecommendContainerController: "我的推荐", three title tabs ("已推荐", "已成交", "已过期", list types 1, 2 and 3)
// over ATRecommendListController pages in an ATCollectionView. Every first page of any tab retitles all three tabs
// with the totals it carries ("已推荐(%d)"...); only the title bar is refreshed. `defalutSelectIndex` (read when the
// view loads) picks the first tab shown. The navigation stack's swipe-back works over the title bar only while the
// bar is scrolled to its start.
//
// Main thread only; the lists' callbacks hold it weakly.
#pragma once

#include "MainMudule/HomePageModule/Report/ATRecommendListController.h"
#include "packages/pager/PagingListContainer.h"
#include "packages/pager/TitleTabBar.h"
#include "uikit/controllers/UIViewController.h"

#include <memory>
#include <string>
#include <vector>

class ATRecommendContainerController : public UIViewController, public PagingListContainerDataSource {
public:
    const char* className() const override { return "ATRecommendContainerController"; }
    long defalutSelectIndex = 0;
    void setDefalutSelectIndex(long index) { defalutSelectIndex = index; }

    void viewDidLoad() override;
    // The bar shows on these screens whatever the page below chose.
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    long numberOfListsInListContainerView() override { return long(titles_.size()); }
    std::shared_ptr<PagingListViewDelegate> initListForIndex(long index) override;

    const std::vector<std::string>& titles() const { return titles_; }
    const std::shared_ptr<TitleTabBar>& categoryView() const { return categoryView_; }
    const std::shared_ptr<PagingListContainer>& listContainerView() const { return listContainerView_; }
    std::shared_ptr<ATRecommendListController> listAt(long index) const;

private:
    void updateTitles(int total1, int total2, int total3);
    std::vector<std::string> titles_;
    std::shared_ptr<TitleTabBar> categoryView_;
    std::shared_ptr<PagingListContainer> listContainerView_;
    std::vector<std::weak_ptr<ATRecommendListController>> lists_{3};
};
