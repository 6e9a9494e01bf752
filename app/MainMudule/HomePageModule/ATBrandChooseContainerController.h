// ATBrandChooseContainerController: "选择品牌", the modal brand-then-store picker. Step 1 is the brand chooser
// (ATBrandChooseSubContainerController), step 2 the chosen brand's stores (ATBrandChooseStoreListController); the
// step bar shows only the step indicator and takes no touches, the pages cannot be swiped. A brand choice moves to
// step 2 and reloads its stores from page 1 (the first choice creates the page, which asks once); the left half of
// the indicator goes back to step 1, keeping both pages as they were. A store choice calls brandChooseFinishBlock
// with (brand, store) and then dismisses the picker; the close button dismisses it without a call. The navigation
// stack's swipe-back works only on step 1.
//
// Main thread only; shown as the root of its own ATNavigationController; callbacks hold it weakly.
#pragma once

#include "MainMudule/HomePageModule/ATBrandCategoryContainerController.h"
#include "MainMudule/HomePageModule/ATBrandChooseStoreListController.h"
#include "packages/pager/PagingListContainer.h"
#include "packages/pager/TitleTabBar.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"

#include <functional>
#include <memory>

class ATBrandChooseContainerController : public UIViewController, public PagingListContainerDataSource {
public:
    using FinishBlock = std::function<void(const std::shared_ptr<ATHomePageBrandItem>&,
                                           const std::shared_ptr<ATBrandChooseStoreListItem>&)>;
    const char* className() const override { return "ATBrandChooseContainerController"; }
    FinishBlock brandChooseFinishBlock;
    void setBrandChooseFinishBlock(FinishBlock block) { brandChooseFinishBlock = std::move(block); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void chooseBrand(const std::shared_ptr<ATHomePageBrandItem>& brand);
    void chooseStore(const std::shared_ptr<ATBrandChooseStoreListItem>& store);
    void clickCheckBackBtn();
    void navCancelClick();

    long numberOfListsInListContainerView() override { return 2; }
    std::shared_ptr<PagingListViewDelegate> initListForIndex(long index) override;

    // State, for tests.
    long step() const { return categoryView_ ? categoryView_->selectedIndex() : 0; }
    const std::shared_ptr<ATHomePageBrandItem>& selectedBrandItem() const { return selectedBrandItem_; }
    std::shared_ptr<ATBrandChooseStoreListController> listCtl() const { return listCtl_.lock(); }
    std::shared_ptr<ATBrandChooseSubContainerController> brandStep() const { return brandStep_; }
    const std::shared_ptr<UIImageView>& topIconView() const { return topIconView_; }
    const std::shared_ptr<UIButton>& backButton() const { return backBtn_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeBtn_; }
    const std::string& indicatorName() const { return indicatorName_; }

private:
    void showStep(long index);
    void setIndicator(const std::string& name);

    std::shared_ptr<TitleTabBar> categoryView_;
    std::shared_ptr<PagingListContainer> listContainerView_;
    std::shared_ptr<UIImageView> topIconView_;
    std::shared_ptr<UIButton> backBtn_, closeBtn_;
    std::string indicatorName_;
    std::shared_ptr<ATBrandChooseSubContainerController> brandStep_;
    std::weak_ptr<ATBrandChooseStoreListController> listCtl_;
    std::shared_ptr<ATHomePageBrandItem> selectedBrandItem_;
};
