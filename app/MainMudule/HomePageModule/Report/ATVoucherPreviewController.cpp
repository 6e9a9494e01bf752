// The voucher photo pager.
#include "MainMudule/HomePageModule/Report/ATVoucherPreviewController.h"

#include "Shared/AlertSheetController+ATCommon.h"
#include "foundation/WeakSelf.h"
#include "uikit/ImageCodec.h"
#include "uikit/UIBarItem.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIScreen.h"

#include <cmath>

// Shows photos side by side in a paging scroll view and lets the user delete the one in view.
// modelArray and currentModelIndex are the shared state and are read as soon as the view loads;
// rebuild makes the pages from them, layout places the pages, and scrolling writes the index back.
// A confirmed deletion tells the opener, shortens the list and rebuilds, or leaves the screen when
// no photo remains.
void ATVoucherPreviewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
    pager_ = UIScrollView::create();
    pager_->pagingEnabled = true;
    pager_->delegate = std::static_pointer_cast<UIScrollViewDelegate>(strongSelf(this));
    view()->addSubview(pager_);
    auto remove = std::make_shared<UIBarButtonItem>();
    remove->title = "删除";
    std::weak_ptr<ATVoucherPreviewController> weak = strongSelf(this);
    remove->action = [weak] {
        if (auto self = weak.lock())
            self->askDelete();
    };
    navigationItem().setRightBarButtonItem(remove);
    rebuild();
}

void ATVoucherPreviewController::rebuild() {
    for (const auto& page : pages_)
        page->removeFromSuperview();
    pages_.clear();
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    const double scale = UIScreen::mainScreen().scale();
    for (const auto& record : modelArray) {
        // Decodes to at most the screen's pixel size, for example 390 x 844 at scale 3 gives 1170
        // x 2532, so large photos do not fill memory. A file that cannot be decoded still gets an
        // empty page, which keeps page and record indexes equal.
        CGImageRef picture = ImageCodec::decodeFileFitting(record->filepath, unsigned(screen.width * scale),
                                                           unsigned(screen.height * scale));
        auto page = UIImageView::create(picture ? UIImage::imageWithCGImage(picture) : nullptr);
        page->setContentMode(UIViewContentMode::scaleAspectFit);
        pager_->addSubview(page);
        pages_.push_back(page);
    }
    // After the last of three photos is deleted the index is still 2, so it is moved back to 1.
    if (currentModelIndex >= modelArray.size())
        currentModelIndex = modelArray.empty() ? 0 : modelArray.size() - 1;
    view()->setNeedsLayout();
    updateTitle();
}

void ATVoucherPreviewController::updateTitle() {
    setTitle(std::to_string(currentModelIndex + 1) + "/" + std::to_string(modelArray.size()));
}

// Pages get their frames here, which is why rebuild asks for a layout. The offset follows
// currentModelIndex, so a change of width keeps the same photo in view.
void ATVoucherPreviewController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    pager_->setFrame(CGRectMake(0, 0, size.width, size.height));
    for (std::size_t i = 0; i < pages_.size(); ++i)
        pages_[i]->setFrame(CGRectMake(size.width * double(i), 0, size.width, size.height));
    pager_->setContentSize(CGSizeMake(size.width * double(pages_.size()), size.height));
    pager_->setContentOffset(CGPointMake(size.width * double(currentModelIndex), 0));
}

void ATVoucherPreviewController::scrollViewDidEndDecelerating(UIScrollView& scroll) {
    const double width = std::max(1.0, scroll.bounds().size.width);
    // Rounds to the nearest page: offset 800 at width 390 is 2.05, so page 2. A negative offset
    // counts as page 0.
    currentModelIndex = std::size_t(std::max(0.0, std::round(scroll.contentOffset().x / width)));
    updateTitle();
}

void ATVoucherPreviewController::askDelete() {
    auto alert = AlertSheetController_factoryCommonAlertCtl("要删除这张照片吗？");
    std::weak_ptr<ATVoucherPreviewController> weak = strongSelf(this);
    alert->addAction(AlertSheetAction::actionWithTitle("取消", AlertSheetActionStyle::cancel));
    alert->addAction(
        AlertSheetAction::actionWithTitle("删除", AlertSheetActionStyle::destructive, [weak](AlertSheetAction&) {
            if (auto self = weak.lock())
                self->deleteCurrent();
        }));
    presentViewController(alert, true);
}

void ATVoucherPreviewController::deleteCurrent() {
    if (modelArray.empty())
        return;
    // Holds the pager for the rest of the method, since the callback or the pop may drop its last
    // other owner.
    auto keep = strongSelf(this);
    const std::size_t index = currentModelIndex;
    // The opener is told before the local list shrinks, so the index still means the same photo in
    // both lists.
    if (didPreviewChooseCtlDeleteBlock)
        didPreviewChooseCtlDeleteBlock(index);
    modelArray.erase(modelArray.begin() + long(index));
    if (modelArray.empty()) {
        if (auto* nav = navigationController())
            nav->popViewControllerAnimated(true);
        return;
    }
    rebuild();
}
