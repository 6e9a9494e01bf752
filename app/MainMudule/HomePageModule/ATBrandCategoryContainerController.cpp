// The category tabs over sorted brand lists.
#include "MainMudule/HomePageModule/ATBrandCategoryContainerController.h"

#include "Classes/Network/ATUdpNetwork.h"
#include "MainMudule/HomePageModule/ATCollectionView.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/views/UIScreenEdgePanGestureRecognizer.h"

// Shows a title bar over a sideways pager, both fed from a vector of titles and a vector of
// categories that run one apart: the first title is the fixed recommended tab, and title i belongs
// to category i - 1. Loading seeds that first title, sends the category request and then builds
// the views, so one tab can be used before the answer rebuilds both vectors and reloads the bar.
// The pager pulls its pages through initListForIndex, while subclasses pick the page class through
// makeList. The stack's swipe-back gesture is switched per tab and handed back on leaving.
void ATBrandTabsContainerBase::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    titles_ = {"推荐品牌"};
    reqBrandCategory();
    createUI();
}

void ATBrandTabsContainerBase::reqBrandCategory() {
    std::weak_ptr<ATBrandTabsContainerBase> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.indexBrand.getTopCategory", nlohmann::json::object(),
        [weak](unsigned status, std::int32_t, const std::optional<std::string>&,
               const std::optional<nlohmann::json>& data) {
            // An answer that arrives after the screen is gone is dropped here. A nonzero status
            // returns before anything is cleared, so the present tabs stay.
            auto self = weak.lock();
            if (!self || status != 0)
                return;
            // Both vectors are rebuilt together to keep their offset: two categories give three
            // titles, and tab 2 shows categories_[1].
            self->categories_.clear();
            self->titles_ = {"推荐品牌"};
            // Missing data, data that is not an object and an object without "list" all end as a
            // null list.
            const nlohmann::json list = data && data->is_object() ? data->value("list", nlohmann::json()) : nullptr;
            for (auto& item : ATBrandCategoryItem::keyTable().arrayFromJson(list)) {
                // The title has to be read before the next line moves the item away.
                self->titles_.push_back(item.tabTitle());
                self->categories_.push_back(std::make_shared<ATBrandCategoryItem>(std::move(item)));
            }
            // Uses the bar that createUI makes after the request is sent, so this must not run
            // before viewDidLoad has got that far.
            self->categoryView_->setTitles(self->titles_);
            self->categoryView_->reloadData();
        });
}

void ATBrandTabsContainerBase::createUI() {
    categoryView_ = TitleTabBar::create(CGRectMake(0, 0, view()->bounds().size.width, 48));
    categoryView_->setBackgroundColor(UIColor::whiteColor());
    categoryView_->titleFont = UIFont::systemFontOfSize(15);
    categoryView_->titleSelectedFont = UIFont::boldSystemFontOfSize(16);
    categoryView_->titleColor = UIColor_textBlackColor();
    categoryView_->titleSelectedColor = UIColor_textBlackColor();
    categoryView_->averageCellSpacing = false;
    categoryView_->contentEdgeInsetLeft = 10;
    categoryView_->setClipsToBounds(true);
    categoryView_->indicator = {18, 2, 10, 1, UIColor_mainColor()};
    std::weak_ptr<ATBrandTabsContainerBase> weak = strongSelf(this);
    // The container owns the bar, so a strong capture here would keep both alive in a cycle.
    categoryView_->didSelectedItemAtIndex = [weak](long index) {
        if (auto self = weak.lock())
            self->updateBackSwipe(index);
    };
    view()->addSubview(categoryView_);
    listContainerView_ = PagingListContainer::create(std::shared_ptr<PagingListContainerDataSource>(strongSelf(this)),
                                                     backSwipeScroller_ ? ATCollectionView::factory()
                                                                        : PagingListContainer::ScrollViewFactory{});
    view()->addSubview(listContainerView_);
    categoryView_->setListContainer(listContainerView_);
    categoryView_->setTitles(titles_);
    categoryView_->reloadData();
}

void ATBrandTabsContainerBase::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    categoryView_->setFrame(CGRectMake(0, 0, size.width, 48));
    // Clamped so that a view lower than the bar gives an empty pager: height 30 would otherwise
    // give -18.
    listContainerView_->setFrame(CGRectMake(0, 48, size.width, std::max(0.0, size.height - 48)));
}

std::shared_ptr<PagingListViewDelegate> ATBrandTabsContainerBase::initListForIndex(long index) {
    std::shared_ptr<ATBrandListControllerBase> list;
    if (index == 0) {
        // Index 0 can be asked for again after the tabs are rebuilt; the stored page is returned
        // then, and it is added as a child only once.
        if (!firstListCtl_) {
            firstListCtl_ = makeList();
            firstListCtl_->setIsRecommendBrand(true);
            addChildViewController(firstListCtl_);
        }
        return firstListCtl_;
    }
    // Tab 1 maps to categories_[0]. With two categories, index 3 gives 2 >= 2 and yields no page.
    if (index - 1 >= long(categories_.size()))
        return nullptr;
    list = makeList();
    list->setCategoryItem(categories_[std::size_t(index - 1)]);
    addChildViewController(list);
    return list;
}

// On later tabs a right swipe has to page to the previous tab instead of popping the screen.
void ATBrandTabsContainerBase::updateBackSwipe(long index) {
    if (auto* nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(index == 0);
}

void ATBrandTabsContainerBase::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    // Set again on each appearance, because viewWillDisappear turned the gesture on: returning to
    // tab 2 must switch it off.
    updateBackSwipe(categoryView_->selectedIndex());
}

void ATBrandTabsContainerBase::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    // The gesture belongs to the navigation controller, so leaving it off would disable swipe-back
    // on the stack's other screens.
    if (auto* nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(true);
}

void ATBrandCategoryContainerController::viewDidLoad() {
    ATBrandTabsContainerBase::viewDidLoad();
    setTitle("类别");
}

std::shared_ptr<ATBrandListControllerBase> ATBrandChooseSubContainerController::makeList() {
    auto list = std::make_shared<ATBrandChooseSubListController>();
    std::weak_ptr<ATBrandChooseSubContainerController> weak = strongSelf(this);
    // The block is looked up at tap time, so the owner may set it after the pages are made.
    list->didSelectBrandBlock = [weak](const std::shared_ptr<ATHomePageBrandItem>& brand) {
        if (auto self = weak.lock(); self && self->didSelectBrandBlock)
            self->didSelectBrandBlock(brand);
    };
    return list;
}
