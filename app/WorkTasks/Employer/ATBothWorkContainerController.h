// ATBothWorkContainerController: the entry of the work-task area: two title tabs in the navigation bar, "找工人"
// (the post page, ATRecruitWorkerController) and "抢活" (the worker side, ATGrabOrderContainerController opened on
// `grabDefalutSelectIndex`), over a paged container that moves one page per drag. The bar is brand yellow while
// the container shows; the edge back swipe works only on page 0.
// Main thread only.
#pragma once

#include "packages/pager/PagingListContainer.h"
#include "packages/pager/TitleTabBar.h"
#include "uikit/controllers/UIViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ATBothWorkContainerController : public UIViewController, public PagingListContainerDataSource {
public:
    const char* className() const override { return "ATBothWorkContainerController"; }
    long defalutSelectIndex = 0;
    long grabDefalutSelectIndex = 0;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    const std::vector<std::string>& titles() const { return titles_; }
    const std::shared_ptr<TitleTabBar>& categoryView() const { return categoryView_; }
    const std::shared_ptr<PagingListContainer>& listContainerView() const { return listContainerView_; }
    std::int64_t currentIndex() const { return currentIndex_; }
    // The page made for an index (null until it was first shown).
    std::shared_ptr<UIViewController> pageAt(long index) const;

    long numberOfListsInListContainerView() override { return long(titles_.size()); }
    std::shared_ptr<PagingListViewDelegate> initListForIndex(long index) override;

private:
    void updateBackSwipe(long index);
    void pagesScrolled(double pageRatio);
    std::vector<std::string> titles_;
    std::shared_ptr<TitleTabBar> categoryView_;
    std::shared_ptr<PagingListContainer> listContainerView_;
    std::int64_t currentIndex_ = 0;
};
