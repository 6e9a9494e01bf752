// The work-task area's two pages under title tabs in the navigation bar.
#include "WorkTasks/Employer/ATBothWorkContainerController.h"

#include "Shared/UIColor+ATAdditions.h"
#include "WorkTasks/Employer/ATRecruitWorkerController.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "WorkTasks/Worker/ATGrabOrderContainerController.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/views/UIScreenEdgePanGestureRecognizer.h"

#include <cmath>

// Pairs a tab bar in the navigation bar with a paged container that asks this controller for its
// pages on demand. Tab selections come back through one callback and scroll positions through
// another; the first decides whether the back swipe works, the second moves the tab bar along and
// limits a drag to one page. currentIndex_ holds the page from which a drag is measured. The
// appearance methods set the shared navigation bar and back swipe for this area and hand them back
// on leaving.
void ATBothWorkContainerController::viewDidLoad() {
    UIViewController::viewDidLoad();
    titles_ = {"找工人", "抢活"};
    view()->setBackgroundColor(UIColor::whiteColor());
    categoryView_ = TitleTabBar::create(CGRectMake(0, 0, 180, 40));
    categoryView_->setBackgroundColor(UIColor::clearColor());
    categoryView_->titleFont = UIFont::boldSystemFontOfSize(18);
    categoryView_->titleSelectedFont = UIFont::boldSystemFontOfSize(20);
    categoryView_->titleColor = UIColor_textBlackColor();
    categoryView_->titleSelectedColor = UIColor_textBlackColor();
    categoryView_->titleColorGradientEnabled = true;
    categoryView_->averageCellSpacing = false;
    categoryView_->setClipsToBounds(true);
    categoryView_->indicator = {40, 5, 10, 2.5, UIColor_colorWithHexString("#FFFFFF", 0.5)};
    // Any value other than 1 falls back to the first page. The tab bar, the container and
    // currentIndex_ all take this one value, so they start in agreement.
    const long first = defalutSelectIndex == 1 ? 1 : 0;
    categoryView_->setDefaultSelectedIndex(first);
    currentIndex_ = first;
    // The callbacks are stored in objects this controller holds, so a strong pointer here would
    // form a cycle and keep the controller alive.
    std::weak_ptr<ATBothWorkContainerController> weak = strongSelf(this);
    categoryView_->didSelectedItemAtIndex = [weak](long index) {
        if (auto self = weak.lock())
            self->updateBackSwipe(index);
    };
    listContainerView_ = PagingListContainer::create(std::shared_ptr<PagingListContainerDataSource>(strongSelf(this)));
    listContainerView_->setDefaultSelectedIndex(first);
    listContainerView_->setScrollEnabled(true);
    view()->addSubview(listContainerView_);
    categoryView_->setListContainer(listContainerView_);
    categoryView_->setTitles(titles_);
    categoryView_->reloadData();
    // The tab bar follows the pages through its own observer; the one-page-per-drag rule watches them too.
    auto tabs = std::weak_ptr<TitleTabBar>(categoryView_);
    listContainerView_->setPositionObserver([weak, tabs](double ratio) {
        if (auto bar = tabs.lock())
            bar->contentScrollViewDidScroll(ratio);
        if (auto self = weak.lock())
            self->pagesScrolled(ratio);
    });
    navigationItem().titleView = categoryView_;
}

void ATBothWorkContainerController::pagesScrolled(double ratio) {
    // The ratio is a position in pages. From page 0, 0.6 is still within the drag and does
    // nothing; at 1.0 the difference reaches 1, the drag is cut off and page 1 becomes the new
    // starting point.
    if (std::fabs(ratio - double(currentIndex_)) < 1)
        return;
    // A drag never carries past the neighbouring page: it is cut off there.
    if (auto pan = listContainerView_->collectionView()->panGestureRecognizer()) {
        // Disabling a recogniser cancels the gesture in progress; enabling it straight away lets
        // the next drag begin.
        pan->setEnabled(false);
        pan->setEnabled(true);
    }
    // Rounds down because a callback may arrive slightly past the page: 1.2 gives page 1.
    currentIndex_ = std::int64_t(std::floor(ratio));
}

void ATBothWorkContainerController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    // The container was created without a frame and follows the view's size from here.
    listContainerView_->setFrame(view()->bounds());
    categoryView_->setFrame(CGRectMake(0, 0, 180, 40));
}

std::shared_ptr<PagingListViewDelegate> ATBothWorkContainerController::initListForIndex(long index) {
    if (index == 0) {
        auto page = std::make_shared<ATRecruitWorkerController>();
        // Makes the page a child of this controller, so that it belongs to the controller
        // hierarchy and not just to the container's list.
        addChildViewController(page);
        return page;
    }
    auto page = std::make_shared<ATGrabOrderContainerController>();
    // Copied when the page is made, so grabDefalutSelectIndex has to be set before the second page
    // is first requested.
    page->defalutSelectIndex = grabDefalutSelectIndex;
    addChildViewController(page);
    return page;
}

std::shared_ptr<UIViewController> ATBothWorkContainerController::pageAt(long index) const {
    // Looks only among the pages already made: a page not opened yet gives null and is not created
    // by asking.
    auto it = listContainerView_->validLists().find(index);
    return it == listContainerView_->validLists().end() ? nullptr
                                                        : std::dynamic_pointer_cast<UIViewController>(it->second);
}

// The back swipe works on the first page only; on the second, a drag to the right leads back to
// the first page and would compete with it. Does nothing outside a navigation controller.
void ATBothWorkContainerController::updateBackSwipe(long index) {
    if (auto* nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(index == 0);
}

void ATBothWorkContainerController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    ATWorkTaskHelper::showNavigationBar(*this, UIColor_mainColor(), animated);
}

void ATBothWorkContainerController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    if (auto* nav = navigationController())
        nav->navigationBar()->setBarTintColor(UIColor_mainColor());
    // Needed on each appearance, because viewWillDisappear() turns the swipe on whatever page is
    // selected.
    updateBackSwipe(categoryView_->selectedIndex());
}

void ATBothWorkContainerController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (auto* nav = navigationController()) {
        nav->navigationBar()->setBarTintColor(UIColor_mainColor());
        // The recogniser belongs to the navigation controller, so leaving it off would disable the
        // back swipe on the screens shown next.
        nav->interactivePopGestureRecognizer()->setEnabled(true);
    }
}

void ATBothWorkContainerController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    // The bar keeps the main colour while the page is leaving and turns white only once it is
    // gone. If the page no longer has a navigation controller by then, the bar is not touched
    // here.
    if (auto* nav = navigationController())
        nav->navigationBar()->setBarTintColor(UIColor::whiteColor());
}
