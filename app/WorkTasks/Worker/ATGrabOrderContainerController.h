// ATGrabOrderContainerController: "抢活", the worker side: four tabs on a brand-yellow bar ("抢单" the open list,
// "待出工", "待评价" and "全部" the worker's records) with the taken-task count as the red badge of "待出工", and,
// while the member is not verified, a yellow strip with the real-name banner above them. Count updates set the
// numbers only; the selected tab stays. The real-name step reruns on the verification broadcast.
// Main thread only.
#pragma once

#include "packages/pager/PagingListContainer.h"
#include "packages/pager/TitleTabBar.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UILabel.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class ATGrabOrderContainerController : public UIViewController,
                                       public PagingListContainerDataSource,
                                       public PagingListViewDelegate {
public:
    const char* className() const override { return "ATGrabOrderContainerController"; }
    long defalutSelectIndex = 0;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void authClick();
    void authStatusChangeNoti();
    // The counts the pages report: the open list's and the records pages'.
    void updateCounts(int evaluateCount, int finishedCount);

    const std::vector<std::string>& titles() const { return titles_; }
    const std::shared_ptr<TitleTabBar>& categoryView() const { return categoryView_; }
    const std::shared_ptr<PagingListContainer>& listContainerView() const { return listContainerView_; }
    std::shared_ptr<UIView> authContaienrView() const { return strip_.lock(); }
    const std::array<int, 4>& counts() const { return counts_; }
    std::shared_ptr<UILabel> badge() const { return badge_; }
    std::shared_ptr<UIViewController> pageAt(long index) const;

    long numberOfListsInListContainerView() override { return long(titles_.size()); }
    std::shared_ptr<PagingListViewDelegate> initListForIndex(long index) override;

    std::shared_ptr<UIView> listView() override { return view(); }
    std::shared_ptr<UIScrollView> listScrollView() override;
    void listViewDidScrollCallback(std::function<void(UIScrollView&)>) override {}

private:
    void setupViews();
    void showBadge();
    std::vector<std::string> titles_;
    std::shared_ptr<TitleTabBar> categoryView_;
    std::shared_ptr<PagingListContainer> listContainerView_;
    std::weak_ptr<UIView> strip_;
    std::shared_ptr<UILabel> badge_;
    std::array<int, 4> counts_{};
};
