// ATRecruitWorkerRecordController: "发单记录": the employer's posted tasks in five tabs ("全部", "待完工", "待评价",
// "已完成", "已取消"), one ATRecruitWorkerRecordListController per tab, made when first shown, paged sideways in
// an ATCollectionView so that a right swipe on the first page goes back. Always opens on "全部".
// Main thread only.
#pragma once

#include "WorkTasks/Employer/ATRecruitWorkerRecordListController.h"
#include "packages/pager/PagingListContainer.h"
#include "packages/pager/TitleTabBar.h"
#include "uikit/controllers/UIViewController.h"

#include <memory>
#include <string>
#include <vector>

class ATRecruitWorkerRecordController : public UIViewController, public PagingListContainerDataSource {
public:
    const char* className() const override { return "ATRecruitWorkerRecordController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    const std::vector<std::string>& titles() const { return titles_; }
    const std::shared_ptr<TitleTabBar>& categoryView() const { return categoryView_; }
    const std::shared_ptr<PagingListContainer>& listContainerView() const { return listContainerView_; }
    std::shared_ptr<ATRecruitWorkerRecordListController> listAt(long index) const;

    long numberOfListsInListContainerView() override { return long(titles_.size()); }
    std::shared_ptr<PagingListViewDelegate> initListForIndex(long index) override;

private:
    void setupViews();
    std::vector<std::string> titles_;
    std::shared_ptr<TitleTabBar> categoryView_;
    std::shared_ptr<PagingListContainer> listContainerView_;
};
