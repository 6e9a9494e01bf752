// ATBrandCategoryContainerController: the categories screen "类别": title tabs ("推荐品牌" and the server's top
// categories) over one sortable brand list per tab (ATBrandCategoryListController), paged sideways in an
// ATCollectionView so that a right swipe on the first page goes back. The tabs start as "推荐品牌" alone and are
// rebuilt once "qly.indexBrand.getTopCategory" answers (silently kept on failure); the first page is made once and
// kept across that rebuild. The navigation stack's swipe-back works only while tab 0 is selected.
//
// ATBrandChooseSubContainerController: the picker's brand step, the same tabs over ATBrandChooseSubListController
// pages in a plain paging view, reporting a chosen brand through `didSelectBrandBlock`.
//
// Main thread only; pages are child controllers of the container.
#pragma once

#include "MainMudule/HomePageModule/ATBrandCategoryListController.h"
#include "MainMudule/HomePageModule/Model/ATBrandCategoryItem.h"
#include "packages/pager/PagingListContainer.h"
#include "packages/pager/TitleTabBar.h"
#include "uikit/controllers/UIViewController.h"

#include <memory>
#include <string>
#include <vector>

class ATBrandTabsContainerBase : public UIViewController, public PagingListContainerDataSource {
public:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    const std::vector<std::string>& titles() const { return titles_; }
    const std::vector<std::shared_ptr<ATBrandCategoryItem>>& brandCategoryList() const { return categories_; }
    const std::shared_ptr<TitleTabBar>& categoryView() const { return categoryView_; }
    const std::shared_ptr<PagingListContainer>& listContainerView() const { return listContainerView_; }
    const std::shared_ptr<ATBrandListControllerBase>& firstListCtl() const { return firstListCtl_; }

    long numberOfListsInListContainerView() override { return long(titles_.size()); }
    std::shared_ptr<PagingListViewDelegate> initListForIndex(long index) override;

protected:
    explicit ATBrandTabsContainerBase(bool backSwipeScroller) : backSwipeScroller_(backSwipeScroller) {}
    virtual std::shared_ptr<ATBrandListControllerBase> makeList() = 0;

private:
    void reqBrandCategory();
    void createUI();
    void updateBackSwipe(long index);

    bool backSwipeScroller_;
    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<ATBrandCategoryItem>> categories_;
    std::shared_ptr<TitleTabBar> categoryView_;
    std::shared_ptr<PagingListContainer> listContainerView_;
    std::shared_ptr<ATBrandListControllerBase> firstListCtl_;
};

class ATBrandCategoryContainerController : public ATBrandTabsContainerBase {
public:
    ATBrandCategoryContainerController() : ATBrandTabsContainerBase(true) {}
    const char* className() const override { return "ATBrandCategoryContainerController"; }
    void viewDidLoad() override;

protected:
    std::shared_ptr<ATBrandListControllerBase> makeList() override {
        return std::make_shared<ATBrandCategoryListController>();
    }
};

class ATBrandChooseSubContainerController : public ATBrandTabsContainerBase {
public:
    ATBrandChooseSubContainerController() : ATBrandTabsContainerBase(false) {}
    const char* className() const override { return "ATBrandChooseSubContainerController"; }
    std::function<void(const std::shared_ptr<ATHomePageBrandItem>&)> didSelectBrandBlock;

protected:
    std::shared_ptr<ATBrandListControllerBase> makeList() override;
};
