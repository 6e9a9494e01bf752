// ATCollectContainerController: "我的收藏": the title tabs "品牌" and "店铺" (48 high, half the width each, a
// yellow 18 × 2 line 10 above the bottom) over a paging container (paged in an ATCollectionView, so a right swipe
// on the first page goes back) of ATCollectBrandController and ATCollectStoreController, made when first shown.
// `defalutSelectIndex` (set before the view loads) chooses the first tab. The navigation stack's swipe-back works
// only while "品牌" is selected, and again once the screen has gone. Main thread only.
#pragma once

#include "packages/pager/PagingListContainer.h"
#include "packages/pager/TitleTabBar.h"
#include "uikit/controllers/UIViewController.h"

#include <memory>
#include <string>
#include <vector>

class ATCollectContainerController : public UIViewController, public PagingListContainerDataSource {
public:
    const char* className() const override { return "ATCollectContainerController"; }
    long defalutSelectIndex = 0;
    void setDefalutSelectIndex(long index) { defalutSelectIndex = index; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    const std::vector<std::string>& titles() const { return titles_; }
    const std::shared_ptr<TitleTabBar>& categoryView() const { return categoryView_; }
    const std::shared_ptr<PagingListContainer>& listContainerView() const { return listContainerView_; }

    long numberOfListsInListContainerView() override { return long(titles_.size()); }
    std::shared_ptr<PagingListViewDelegate> initListForIndex(long index) override;

private:
    void updateBackSwipe(long index);

    std::vector<std::string> titles_;
    std::shared_ptr<TitleTabBar> categoryView_;
    std::shared_ptr<PagingListContainer> listContainerView_;
};
