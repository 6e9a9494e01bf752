// The two steps of the brand-then-store picker.
#include "MainMudule/HomePageModule/ATBrandChooseContainerController.h"

#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIBarItem.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/views/UIScreenEdgePanGestureRecognizer.h"

// Runs a two-page pager as a two-step flow, with the bar's selected index serving as the current
// step. A brand choice or a back tap moves the pager through showStep and swaps the indicator
// image, while a store choice or the close button dismisses the picker. The chosen brand is stored
// before the move, because the store page reads it when the pager first asks for that page, and it
// is handed out with the store at the end. The controller owns the brand step but only observes
// the store page.
void ATBrandChooseContainerController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("选择品牌");
    view()->setBackgroundColor(UIColor::whiteColor());
    // Shared by the closures below, which are stored in views this controller owns; strong
    // captures would form cycles.
    std::weak_ptr<ATBrandChooseContainerController> weak = strongSelf(this);

    closeBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    closeBtn_->setImage(UIImage::imageNamed("btn_nav_close_black_normal"), UIControlStateNormal);
    closeBtn_->setFrame(CGRectMake(0, 0, 44, 44));
    closeBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->navCancelClick();
        },
        UIControlEventTouchUpInside);
    auto close = std::make_shared<UIBarButtonItem>();
    close->customView = closeBtn_;
    navigationItem().setRightBarButtonItem(close);

    categoryView_ = TitleTabBar::create(CGRectMake(0, 0, view()->bounds().size.width, 48));
    categoryView_->setBackgroundColor(UIColor::whiteColor());
    categoryView_->setClipsToBounds(true);
    categoryView_->touchesEnabled = false;
    categoryView_->setUserInteractionEnabled(true); // the back target inside it takes taps
    // Two blank titles give the bar one selectable position per page without drawing any text.
    categoryView_->setTitles({"", ""});
    view()->addSubview(categoryView_);
    listContainerView_ = PagingListContainer::create(std::shared_ptr<PagingListContainerDataSource>(strongSelf(this)));
    // A swipe would change the step without storing a brand or changing the indicator, so steps
    // change in code only.
    listContainerView_->setScrollEnabled(false);
    view()->addSubview(listContainerView_);
    categoryView_->setListContainer(listContainerView_);
    categoryView_->didSelectedItemAtIndex = [weak](long index) {
        if (auto self = weak.lock())
            if (auto* nav = self->navigationController())
                nav->interactivePopGestureRecognizer()->setEnabled(index == 0);
    };
    categoryView_->reloadData();

    topIconView_ = UIImageView::create(nullptr);
    topIconView_->setUserInteractionEnabled(true);
    categoryView_->addSubview(topIconView_);
    // Writes into topIconView_, so it has to follow that view's creation.
    setIndicator("icon_owner_choose_top_brand");
    backBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    backBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->clickCheckBackBtn();
        },
        UIControlEventTouchUpInside);
    categoryView_->addSubview(backBtn_);
}

void ATBrandChooseContainerController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    categoryView_->setFrame(CGRectMake(0, 0, size.width, 48));
    listContainerView_->setFrame(CGRectMake(0, 48, size.width, std::max(0.0, size.height - 48)));
    // Centres the 343-wide indicator. At width 375 left is 16, and the back button runs from 16.5
    // to 187.5, which is the middle of the screen.
    const double left = (size.width - 343) / 2;
    topIconView_->setFrame(CGRectMake(left, 8, 343, 32));
    backBtn_->setFrame(CGRectMake(left + 343.0 / 2 - 171, 8, 171, 32));
    // The view brought forward last ends on top. The indicator image accepts touches too, so it
    // would take the back button's taps if the order were reversed.
    categoryView_->bringSubviewToFront(topIconView_);
    categoryView_->bringSubviewToFront(backBtn_);
}

void ATBrandChooseContainerController::setIndicator(const std::string& name) {
    indicatorName_ = name;
    topIconView_->setImage(UIImage::imageNamed(name));
}

std::shared_ptr<PagingListViewDelegate> ATBrandChooseContainerController::initListForIndex(long index) {
    std::weak_ptr<ATBrandChooseContainerController> weak = strongSelf(this);
    if (index == 0) {
        // Built once, so going back to step 1 finds the same tabs and lists.
        if (!brandStep_) {
            brandStep_ = std::make_shared<ATBrandChooseSubContainerController>();
            brandStep_->didSelectBrandBlock = [weak](const std::shared_ptr<ATHomePageBrandItem>& brand) {
                if (auto self = weak.lock())
                    self->chooseBrand(brand);
            };
            addChildViewController(brandStep_);
        }
        // The brand step is a whole controller with its own pager, not a single list, so this
        // adapter lends out its view and reports no scroll view. It holds the step weakly and
        // returns no view once the step is gone.
        struct Page : PagingListViewDelegate {
            std::weak_ptr<ATBrandChooseSubContainerController> step;
            std::shared_ptr<UIView> listView() override {
                auto s = step.lock();
                return s ? s->view() : nullptr;
            }
            std::shared_ptr<UIScrollView> listScrollView() override { return nullptr; }
            void listViewDidScrollCallback(std::function<void(UIScrollView&)>) override {}
        };
        auto page = std::make_shared<Page>();
        page->step = brandStep_;
        return page;
    }
    // Takes the brand stored at this moment; later brands reach an existing page through
    // chooseBrand.
    auto list = std::make_shared<ATBrandChooseStoreListController>();
    list->setSelectedBrandItem(selectedBrandItem_);
    list->selectedStoreBlock = [weak](const std::shared_ptr<ATBrandChooseStoreListItem>& store) {
        if (auto self = weak.lock())
            self->chooseStore(store);
    };
    addChildViewController(list);
    listCtl_ = list;
    return list;
}

// Sets the gesture itself, so its state does not depend on the bar reporting a selection made in
// code.
void ATBrandChooseContainerController::showStep(long index) {
    categoryView_->selectItemAtIndex(index);
    if (auto* nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(index == 0);
}

void ATBrandChooseContainerController::chooseBrand(const std::shared_ptr<ATHomePageBrandItem>& brand) {
    selectedBrandItem_ = brand;
    // Must be read before showStep, which can create the store page. On the first choice it is
    // false: the new page already has the brand and loads by itself, so a refresh would ask twice.
    // On a later choice it is true, and the existing page gets the new brand and reloads.
    const bool pageExisted = listCtl() != nullptr;
    showStep(1);
    if (auto list = listCtl(); list && pageExisted) {
        list->setSelectedBrandItem(brand);
        list->refreshList();
    }
    setIndicator("icon_owner_choose_top_store");
}

void ATBrandChooseContainerController::clickCheckBackBtn() {
    // The back button stays in place on step 1, where a tap on it must do nothing.
    if (step() == 0)
        return;
    showStep(0);
    setIndicator("icon_owner_choose_top_brand");
}

void ATBrandChooseContainerController::chooseStore(const std::shared_ptr<ATBrandChooseStoreListItem>& store) {
    // The finish block may release the last outside reference to the picker; this one keeps it
    // alive for the dismissal below.
    auto keep = strongSelf(this);
    if (brandChooseFinishBlock)
        brandChooseFinishBlock(selectedBrandItem_, store);
    dismissViewControllerAnimated(true);
}

void ATBrandChooseContainerController::navCancelClick() {
    dismissViewControllerAnimated(true);
}

void ATBrandChooseContainerController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    // Restores the rule for the current step after viewWillDisappear has enabled the gesture.
    if (auto* nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(step() == 0);
}

void ATBrandChooseContainerController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (auto* nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(true);
}
