// The employer's records: five state tabs over paged lists.
#include "WorkTasks/Employer/ATRecruitWorkerRecordController.h"

#include "MainMudule/HomePageModule/ATCollectionView.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/UINavigationController.h"

void ATRecruitWorkerRecordController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor_chatTopBackgroundColor());
    setTitle("发单记录");
    titles_ = {"全部", "待完工", "待评价", "已完成", "已取消"};
    setupViews();
}

void ATRecruitWorkerRecordController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated); // pages below may hide it
    if (auto* nav = navigationController())
        nav->navigationBar()->setBarTintColor(UIColor::whiteColor());
}

void ATRecruitWorkerRecordController::setupViews() {
    categoryView_ = TitleTabBar::create(CGRectMake(0, 0, view()->bounds().size.width, 44));
    categoryView_->setBackgroundColor(UIColor::whiteColor());
    categoryView_->titleFont = UIFont::systemFontOfSize(15);
    categoryView_->titleSelectedFont = UIFont::boldSystemFontOfSize(15);
    categoryView_->titleColor = UIColor_textDarkGrayColor();
    categoryView_->titleSelectedColor = UIColor_textBlackColor();
    categoryView_->titleColorGradientEnabled = true;
    categoryView_->averageCellSpacing = true;
    categoryView_->cellSpacing = 0;
    categoryView_->indicator = {18, 2, 10, 1, UIColor_mainColor()};
    std::weak_ptr<ATRecruitWorkerRecordController> weak = strongSelf(this);
    categoryView_->simultaneousGestureHook = [weak](UIGestureRecognizer&, UIGestureRecognizer& other) {
        auto self = weak.lock();
        auto* nav = self ? self->navigationController() : nullptr;
        return self && nav && self->categoryView_->collectionScrollView()->contentOffset().x <= 0 &&
               &other == nav->interactivePopGestureRecognizer().get();
    };
    view()->addSubview(categoryView_);
    listContainerView_ = PagingListContainer::create(std::shared_ptr<PagingListContainerDataSource>(strongSelf(this)),
                                                     ATCollectionView::factory());
    view()->addSubview(listContainerView_);
    categoryView_->setListContainer(listContainerView_);
    categoryView_->setTitles(titles_);
    categoryView_->reloadData();
}

void ATRecruitWorkerRecordController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    categoryView_->setFrame(CGRectMake(0, 0, size.width, 44));
    listContainerView_->setFrame(CGRectMake(0, 44, size.width, std::max(0.0, size.height - 44)));
}

std::shared_ptr<PagingListViewDelegate> ATRecruitWorkerRecordController::initListForIndex(long index) {
    auto list = std::make_shared<ATRecruitWorkerRecordListController>();
    list->listType = index;
    addChildViewController(list);
    return list;
}

std::shared_ptr<ATRecruitWorkerRecordListController> ATRecruitWorkerRecordController::listAt(long index) const {
    auto it = listContainerView_->validLists().find(index);
    return it == listContainerView_->validLists().end()
               ? nullptr
               : std::dynamic_pointer_cast<ATRecruitWorkerRecordListController>(it->second);
}
