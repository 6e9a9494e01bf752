// The employer's records: five state tabs over paged lists.
#include "WorkTasks/Employer/ATRecruitWorkerRecordController.h"

#include "MainMudule/HomePageModule/ATListTabs.h"
#include "Shared/UIColor+ATAdditions.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"

// Hosts a tab bar over a sideways pager and creates a list controller for each page the pager asks
// for. The tab index is the only link between them: it selects the title, becomes the list's
// listType and so decides which tasks are loaded.
void ATRecruitWorkerRecordController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor_chatTopBackgroundColor());
    setTitle("发单记录");
    // The order must match stateForListType in the list controller. The titles also have to be set
    // before setupViews, because the pager takes its page count from them.
    titles_ = {"全部", "待完工", "待评价", "已完成", "已取消"};
    setupViews();
}

void ATRecruitWorkerRecordController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    ATWorkTaskHelper::showNavigationBar(*this, UIColor::whiteColor(), animated);
}

void ATRecruitWorkerRecordController::setupViews() {
    categoryView_ = ATListTabBar(view()->bounds().size.width, 44,
                                 {UIColor::whiteColor(), UIColor_textDarkGrayColor(), UIColor_mainColor(), 0});
    ATListTabsYieldToBackSwipe(*categoryView_, *this);
    view()->addSubview(categoryView_);
    listContainerView_ = ATListTabsContainer(std::shared_ptr<PagingListContainerDataSource>(strongSelf(this)));
    view()->addSubview(listContainerView_);
    // The bar is tied to the pager and given its titles before the reload that shows them.
    categoryView_->setListContainer(listContainerView_);
    categoryView_->setTitles(titles_);
    categoryView_->reloadData();
}

void ATRecruitWorkerRecordController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    ATListTabsLayout(*categoryView_, *listContainerView_, view()->bounds().size, 44);
}

std::shared_ptr<PagingListViewDelegate> ATRecruitWorkerRecordController::initListForIndex(long index) {
    auto list = std::make_shared<ATRecruitWorkerRecordListController>();
    list->listType = index;
    // As a child, the list can reach this screen's navigation controller, which it needs to push a
    // detail.
    addChildViewController(list);
    return list;
}

// Gives null for a tab whose list has not been made yet.
std::shared_ptr<ATRecruitWorkerRecordListController> ATRecruitWorkerRecordController::listAt(long index) const {
    auto it = listContainerView_->validLists().find(index);
    return it == listContainerView_->validLists().end()
               ? nullptr
               : std::dynamic_pointer_cast<ATRecruitWorkerRecordListController>(it->second);
}
