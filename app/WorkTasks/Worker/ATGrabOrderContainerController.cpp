// The worker side: four tabs, the count badge and the real-name strip.
#include "WorkTasks/Worker/ATGrabOrderContainerController.h"

#include "MainMudule/HomePageModule/ATListTabs.h"
#include "Shared/UIColor+ATAdditions.h"
#include "WorkTasks/Employer/ATBothWorkAuthView.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "WorkTasks/Worker/ATGrabOrderListController.h"
#include "WorkTasks/Worker/ATGrabOrderRecordController.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/views/UITapGestureRecognizer.h"

// Hosts the worker's four list pages under a tab bar and keeps two extras in step with them: the
// count badge and the real-name strip. Loading builds the tabs first, then decides on the strip,
// then listens for later verification changes. The pages report their counts through callbacks
// into updateCounts, which redraws the badge. Frames are set in the layout pass, so a change to
// the strip only requests a new layout.
void ATGrabOrderContainerController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor_commonBackgroundColor());
    // Set before setupViews, because the number of pages the container asks for is the size of
    // this list.
    titles_ = {"抢单", "待出工", "待评价", "全部"};
    setupViews();
    authStatusChangeNoti();
    std::weak_ptr<ATGrabOrderContainerController> weak = strongSelf(this);
    NSNotificationCenter::defaultCenter().addObserver(weak, ATPageRefreshOfAuthStatusChangeNoti,
                                                      [weak](const NSNotification&) {
                                                          if (auto self = weak.lock())
                                                              self->authStatusChangeNoti();
                                                      });
}

void ATGrabOrderContainerController::setupViews() {
    listContainerView_ = ATListTabsContainer(std::shared_ptr<PagingListContainerDataSource>(strongSelf(this)));
    view()->addSubview(listContainerView_);
    categoryView_ = ATListTabBar(view()->bounds().size.width, 44,
                                 {UIColor_mainColor(), UIColor_textBlackColor(), UIColor_textBlackColor(), 0});
    categoryView_->layer().setCornerRadius(10); // the bar's rounded lower corners show the page through
    ATListTabsYieldToBackSwipe(*categoryView_, *this);
    // An index outside 0 to 3 falls back to the first tab, so -1 and 4 both open tab 0. Bar and
    // container get the same value, or the highlighted title and the visible page would differ.
    const long first = defalutSelectIndex >= 0 && defalutSelectIndex < 4 ? defalutSelectIndex : 0;
    categoryView_->setDefaultSelectedIndex(first);
    listContainerView_->setDefaultSelectedIndex(first);
    view()->addSubview(categoryView_);
    categoryView_->setListContainer(listContainerView_);
    categoryView_->setTitles(titles_);
    categoryView_->reloadData();
    badge_ = ATWorkTaskHelper::label(UIFont::systemFontOfSize(10), UIColor::whiteColor());
    badge_->setBackgroundColor(UIColor_textRedColor());
    badge_->setTextAlignment(NSTextAlignment::center);
    badge_->layer().setCornerRadius(7);
    badge_->setClipsToBounds(true);
    badge_->setHidden(true);
    badge_->setUserInteractionEnabled(false);
    // The badge is a subview of the bar, so it moves down with it when the strip appears, and its
    // frame is in the bar's coordinates.
    categoryView_->addSubview(badge_);
}

void ATGrabOrderContainerController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    // The strip's presence alone decides the offset. In a view 600 high with the strip, the bar
    // starts at 46 and the list at 90 with a height of 510; without it they start at 0 and 44.
    const double top = strip_.lock() ? 46 : 0;
    if (auto strip = strip_.lock()) {
        strip->setFrame(CGRectMake(0, 0, size.width, 46));
        for (const auto& sub : strip->subviews())
            sub->setFrame(CGRectMake(9, 8, size.width - 18, 30));
    }
    categoryView_->setFrame(CGRectMake(0, top, size.width, 44));
    listContainerView_->setFrame(CGRectMake(0, top + 44, size.width, std::max(0.0, size.height - top - 44)));
    // The badge is placed from the tab cell's frame, so it has to follow each new layout of the
    // bar.
    showBadge();
}

// Safe to repeat: it adds a strip only when none exists and removes one only when the member is
// verified. strip_ is weak, so the view tree is what keeps the strip alive.
void ATGrabOrderContainerController::authStatusChangeNoti() {
    auto strip = strip_.lock();
    if (ATWorkTaskHelper::isVerified()) {
        if (strip)
            strip->removeFromSuperview();
        // The local pointer still holds the removed strip here; the reset makes strip_ empty at
        // once, which layout reads as "no strip".
        strip_.reset();
    } else if (!strip) {
        auto made = std::make_shared<UIView>();
        made->setBackgroundColor(UIColor_mainColor());
        auto banner = std::make_shared<ATBothWorkAuthView>();
        auto tap = std::make_shared<UITapGestureRecognizer>();
        // The tap action is stored below this controller's own view, so a strong pointer would
        // form a cycle.
        std::weak_ptr<ATGrabOrderContainerController> weak = strongSelf(this);
        tap->addAction([weak](UIGestureRecognizer&) {
            if (auto self = weak.lock())
                self->authClick();
        });
        banner->addGestureRecognizer(tap);
        made->addSubview(banner);
        view()->addSubview(made);
        strip_ = made;
    }
    view()->setNeedsLayout();
}

void ATGrabOrderContainerController::authClick() {
    ATWorkTaskHelper::authClick(*this);
}

void ATGrabOrderContainerController::updateCounts(int, int finishedCount) {
    // One slot per tab; showBadge reads slot 1.
    counts_ = {0, finishedCount, 0, 0};
    showBadge();
}

// Needs the badge and the bar that setupViews makes, so counts may arrive only after the view has
// loaded.
void ATGrabOrderContainerController::showBadge() {
    const int count = counts_[1];
    badge_->setHidden(count <= 0);
    if (count <= 0)
        return;
    badge_->setText(count > 99 ? std::string("99+") : std::to_string(count));
    const auto& cells = categoryView_->cellFrames();
    // Without a frame for the second cell the badge cannot be placed yet; the next layout pass
    // calls this again.
    if (cells.size() < 2)
        return;
    const CGRect cell = cells[1];
    // One digit gives a 14 by 14 circle with the corner radius 7; two digits or "99+" give a 22
    // wide pill. For a cell at x 90 and 90 wide, the badge starts at 90 + 45 + 21 = 156.
    const double w = count > 9 ? 22 : 14;
    badge_->setFrame(CGRectMake(cell.origin.x + cell.size.width / 2 + 18 + 3, 8 + 1, w, 14));
}

std::shared_ptr<PagingListViewDelegate> ATGrabOrderContainerController::initListForIndex(long index) {
    std::weak_ptr<ATGrabOrderContainerController> weak = strongSelf(this);
    if (index == 0) {
        auto list = std::make_shared<ATGrabOrderListController>();
        list->updateCategoryCountBlock = [weak](int evaluate, int finished) {
            if (auto self = weak.lock())
                self->updateCounts(evaluate, finished);
        };
        // As a child controller the page can reach the navigation controller through this one,
        // which the open list needs to push its map.
        addChildViewController(list);
        return list;
    }
    auto page = std::make_shared<ATGrabOrderRecordController>();
    // Tabs 1, 2 and 3 become list types 0, 1 and 2.
    page->listType = int(index - 1);
    // Record pages report three numbers; the first is dropped so that both kinds of page feed
    // updateCounts alike.
    page->updateCategoryCountBlock = [weak](int, int evaluate, int finished) {
        if (auto self = weak.lock())
            self->updateCounts(evaluate, finished);
    };
    addChildViewController(page);
    return page;
}

// Gives null when the container holds no page for that index or the page is not a view controller.
std::shared_ptr<UIViewController> ATGrabOrderContainerController::pageAt(long index) const {
    auto it = listContainerView_->validLists().find(index);
    return it == listContainerView_->validLists().end() ? nullptr
                                                        : std::dynamic_pointer_cast<UIViewController>(it->second);
}

std::shared_ptr<UIScrollView> ATGrabOrderContainerController::listScrollView() {
    // Asking for the view loads it if needed, and loading is what creates the container used
    // below.
    view();
    auto current = listContainerView_ ? listContainerView_->currentList() : nullptr;
    return current ? current->listScrollView() : nullptr;
}
