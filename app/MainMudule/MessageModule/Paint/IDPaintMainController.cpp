/*
 * Hosts the doodle editor view as a page and decides what its two callbacks lead to: cancel pops
 * the page, after a question if there is something to undo, and send hands the picture to the
 * page's own callback. editImage is read once, in viewDidLoad, so it must be set before the view
 * loads. Leaving the parent and destruction both run leaveEditor, so it can run twice for one
 * page.
 */
#include "MainMudule/MessageModule/Paint/IDPaintMainController.h"

#include "Classes/Manager/Message/IDMessageUtility.h"
#include "foundation/Contract.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/views/ConstraintMaker.h"

#include <cmath>

IDPaintMainController::~IDPaintMainController() {
    leaveEditor();
}

void IDPaintMainController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    paintControllerView_ = IDPaintControllerView::create(view()->bounds(), editImage);
    view()->addSubview(paintControllerView_);
    auto root = view();
    paintControllerView_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(root); });
    // The page owns the view and the view owns these callbacks, so a strong capture would keep the
    // page alive in a cycle.
    auto weak = weakSelf(this);
    paintControllerView_->didClickCancelBlock = [weak](bool canUndo) {
        if (auto page = weak.lock())
            page->cancelEditing(canUndo);
    };
    paintControllerView_->didClickSendBlock = [weak](const UIImagePtr& painted) {
        auto page = weak.lock();
        // The page does not pop itself after sending; what follows is left to the callback.
        if (page && page->didClickSendPaintedImageBlock)
            page->didClickSendPaintedImageBlock(painted);
    };
}

void IDPaintMainController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Kept so that viewWillDisappear can hand it back to leave.
    pageBar_ = PageBarPreferences::enter(*this, true, true, animated);
}

void IDPaintMainController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    PageBarPreferences::leave(*this, pageBar_, animated);
}

void IDPaintMainController::didMoveToParentViewController(UIViewController* parent) {
    UIViewController::didMoveToParentViewController(parent);
    // Gone from the stack (not merely covered by a page pushed on top): its snapshots go with it.
    if (!parent)
        leaveEditor();
}

void IDPaintMainController::leaveEditor() {
    // Null when the page goes before its view was loaded.
    if (paintControllerView_)
        paintControllerView_->paintingScrollView()->paintingView()->leaveCanvas();
}

void IDPaintMainController::cancelEditing(bool canUndo) {
    auto* nav = navigationController();
    if (!canUndo) {
        if (nav)
            nav->popViewControllerAnimated(true);
        return;
    }
    auto alert = UIAlertController::alertControllerWithTitle(std::string("编辑尚未保存，确定要退出吗？"), std::nullopt,
                                                             UIAlertControllerStyle::alert);
    alert->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::defaultStyle, nullptr));
    auto weak = weakSelf(this);
    alert->addAction(UIAlertAction::actionWithTitle("退出", UIAlertActionStyle::defaultStyle, [weak](UIAlertAction&) {
        auto page = weak.lock();
        // Checked at the tap, since the page may have gone or left its stack while the alert was
        // up.
        if (page && page->navigationController())
            page->navigationController()->popViewControllerAnimated(true);
    }));
    presentViewController(alert, true);
}

ATEditPhotoItem IDPaintMainController::editPhotoItemWithImage(const UIImagePtr& image) {
    ATEditPhotoItem item;
    item.editName = IDMessageUtility::createHashName("editIMG.PNG");
    const auto png = UIImagePNGRepresentation(image);
    // Without PNG data only editName is filled in and nothing is saved.
    if (png.empty())
        return item;
    item.editPath = IDMessageUtility::saveImageData(png, item.editName);
    item.editSize = static_cast<std::int64_t>(png.size());
    // Points, not pixels, with the fraction cut off: 99.6 is stored as 99. editSize counts the
    // bytes of the PNG.
    item.editWidth = static_cast<std::int64_t>(std::trunc(image->size().width));
    item.editHeight = static_cast<std::int64_t>(std::trunc(image->size().height));
    return item;
}
