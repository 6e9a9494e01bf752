// The forms' chosen-photo preview.
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPreviewChooseController.h"

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPreviewCell.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIViewController+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "packages/alert/AlertSheetController.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIScreen.h"

#include <algorithm>

// Pages through the photos with a top bar that taps fade in and out, and removes a photo once its
// deletion is confirmed. Scrolling keeps currentModelIndex on the page nearest the offset, and the
// title, the delete callback and the removal all read that index. The photos and the index must be
// set before the view loads, since loading writes the title and the first layout scrolls to the
// page. The delete callback is looked up only at confirmation, so it may be set later.
void ATPhotoPreviewChooseController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
    addPageList();
    customNavigationView_ = ATCustomNavigationView::initWithTitle("", 0);
    customNavigationView_->setBackgroundColor(UIColor::whiteColor());
    customNavigationView_->setupRightBtnWithNormalImage("btn_nav_delete_normal", "btn_nav_delete_pressed");
    // The bar is owned by this controller and holds these blocks, so a strong capture would form a
    // cycle and keep both alive.
    auto weak = weakSelf(this);
    customNavigationView_->setDidClickBackBtnBlock([weak] {
        if (auto self = weak.lock())
            self->pop();
    });
    customNavigationView_->setDidClickRightBtnBlock([weak] {
        if (auto self = weak.lock())
            self->askToDelete();
    });
    view()->addSubview(customNavigationView_);
    showTitle();
}

void ATPhotoPreviewChooseController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
}

void ATPhotoPreviewChooseController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    toggleTopBar();
}

void ATPhotoPreviewChooseController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void ATPhotoPreviewChooseController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    CGRect b = view()->bounds();
    collectionView()->setFrame(CGRectMake(-10, 0, b.size.width + 20, b.size.height));
    customNavigationView_->setFrame(CGRectMake(0, 0, b.size.width, ATHasHomeIndicatorInset() ? 88 : 64));
    // Only the first layout jumps to the tapped photo; without the flag a later layout pass would
    // pull the member back to the page last recorded. The frame is set first because the offset is
    // meant for a list of that width.
    if (!placed_) {
        placed_ = true;
        // A negative index is raised to 0 before the cast, which would otherwise wrap it to a huge
        // page number.
        scrollToPage(std::size_t(std::max(0, currentModelIndex)));
    }
}

void ATPhotoPreviewChooseController::configurePage(ATPhotoPickerPreviewCell& page, std::size_t) {
    auto weak = weakSelf(this);
    page.cellTapClick = [weak] {
        if (auto self = weak.lock())
            self->toggleTopBar();
    };
}

void ATPhotoPreviewChooseController::scrollViewDidScroll(UIScrollView&) {
    if (auto index = pageIndexAtOffset())
        currentModelIndex = std::int32_t(*index);
}

// The title follows the page only when scrolling stops. Moves made by code do not end in a
// deceleration, so confirmDelete writes the title itself.
void ATPhotoPreviewChooseController::scrollViewDidEndDecelerating(UIScrollView&) {
    showTitle();
}

void ATPhotoPreviewChooseController::showTitle() {
    customNavigationView_->setTitle(std::to_string(currentModelIndex + 1) + "/" + std::to_string(modelArray_.size()));
}

void ATPhotoPreviewChooseController::toggleTopBar() {
    auto bar = customNavigationView_;
    double target = bar->alpha() == 1 ? 0 : 1;
    UIView::animateWithDuration(0.3, [bar, target] { bar->setAlpha(target); });
}

void ATPhotoPreviewChooseController::askToDelete() {
    auto sheet = AlertSheetController::alertControllerWithTitle("", "要删除这张照片吗？", AlertSheetStyle::actionSheet,
                                                                AlertSheetAnimation::fromBottom);
    auto weak = weakSelf(this);
    sheet->addAction(AlertSheetAction::actionWithTitle("删除", AlertSheetActionStyle::destructive, [weak](auto&) {
        if (auto self = weak.lock())
            self->confirmDelete();
    }));
    auto cancel = AlertSheetAction::actionWithTitle("取消", AlertSheetActionStyle::cancel);
    cancel->titleColor = UIColor_textDarkGrayColor();
    sheet->addAction(cancel);
    setAt_automaticallySetModalPresentationStyle(*sheet, false);
    sheet->modalPresentationStyle = UIModalPresentationStyle::custom;
    presentViewController(sheet, true);
}

void ATPhotoPreviewChooseController::confirmDelete() {
    // The callback or the pop may drop the last outside reference to this controller; this one
    // keeps it alive to the end of the method.
    auto keep = strongSelf(this);
    // The form is told before the list shrinks, so the index counts places in the list as it was
    // with the photo still in it.
    if (didPreviewChooseCtlDeleteBlock)
        didPreviewChooseCtlDeleteBlock(currentModelIndex);
    if (currentModelIndex < 0 || std::size_t(currentModelIndex) >= modelArray_.size()) {
        pop();
        return;
    }
    if (modelArray_.size() == 1) {
        pop();
        return;
    }
    modelArray_.erase(modelArray_.begin() + currentModelIndex);
    collectionView()->reloadData();
    // After the erase the same index already names the photo that followed. Only deleting the last
    // one needs a step back: index 2 of 3 photos leaves 2, so it becomes 1 and the title reads
    // "2/2".
    if (std::size_t(currentModelIndex) >= modelArray_.size())
        currentModelIndex -= 1;
    scrollToPage(std::size_t(currentModelIndex));
    showTitle();
}

void ATPhotoPreviewChooseController::pop() {
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}
