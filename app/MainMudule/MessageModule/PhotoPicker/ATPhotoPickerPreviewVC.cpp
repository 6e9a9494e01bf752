// The preview pager.
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPreviewVC.h"

#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerHelper.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPreviewCell.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerServices.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "packages/navbar/BarButtonFactory.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UINavigationItem.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/UIFont.h"
#include "uikit/views/UIWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// Returns a shared pointer, so whoever shows a progress message can hold the window until the
// message is hidden. It is null when there is no key window.
std::shared_ptr<UIView> keyWindowView() {
    UIWindow* window = UIApplication::sharedApplication().keyWindow();
    return window ? std::static_pointer_cast<UIView>(window->shared_from_this()) : nullptr;
}

// Compares pointers, not contents: a second ATPhotoItem made for the same photo is not found.
bool contains(const ATPhotoItemList& list, const ATPhotoItemPtr& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

void ATPhotoPickerPreviewVC::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
    // The default manager has to exist before the calls below, since the navigation items, the
    // bottom bar and refreshBar all read its configuration.
    if (!manager_)
        manager_ = std::make_shared<ATPhotoPickerManager>();
    setupNavigationItems();
    addPageList();
    auto self = strongSelf(this);
    bottomView_ = ATPhotoPickerBarView::create(CGRectZero, true, false, manager_->configuration());
    bottomView_->setBackgroundColor(UIColor::whiteColor());
    bottomView_->delegate = std::static_pointer_cast<ATPhotoPickerBarViewDelegate>(self);
    bottomView_->configOriginalBtnSelected(manager_->isOriginal());
    // With status type 2 the bar is hidden but still created, so layout, refreshBar and toggleBars
    // can use bottomView_ without a check.
    bottomView_->setHidden(manager_->configuration()->selectedStatusViewType == 2);
    view()->addSubview(bottomView_);
    // Comes last because it writes to bottomView_. It passes true because the counts have not been
    // shown yet.
    refreshBar(currentModelIndex, true);
}

void ATPhotoPickerPreviewVC::setupNavigationItems() {
    // The buttons belong to this controller's navigation item, so their actions hold it weakly to
    // avoid a cycle.
    auto weak = weakSelf(this);
    auto back = BarButtonFactory::itemWithImage(UIImage::imageNamed("icon_nav_back_normal"),
                                                UIImage::imageNamed("icon_nav_back_high"), UIEdgeInsetsZero, [weak] {
                                                    if (auto self = weak.lock())
                                                        self->goBack();
                                                });
    if (back && back->customView)
        back->customView->setFrame(CGRectMake(0, 0, 40, 44));
    navigationItem().setLeftBarButtonItem(back);
    const auto& c = *manager_->configuration();
    rightBarButton_ = UIButton::buttonWithType(UIButtonType::custom);
    rightBarButton_->setFrame(CGRectMake(0, 0, 44, 44));
    rightBarButton_->setTitleColor(c.badgeNumColor, UIControlStateNormal);
    rightBarButton_->setTitleColor(c.badgeNumDisableColor, UIControlStateDisabled);
    // Status type 2 has no selection badge: the right button sends directly through the delegate.
    // selectIndexLabel_ is then never made, and showBadgeFor relies on that to do nothing.
    if (c.selectedStatusViewType == 2) {
        rightBarButton_->setTitle(std::string("使用"), UIControlStateNormal);
        rightBarButton_->addAction(
            [weak](UIControl&) {
                auto self = weak.lock();
                if (!self)
                    return;
                if (auto d = self->delegate.lock())
                    d->photoPickerPreviewDidClickSendBtn();
            },
            UIControlEventTouchUpInside);
    } else {
        rightBarButton_->setImage(UIImage::imageNamed("icon_photo_picker_status_selected"), UIControlStateNormal);
        rightBarButton_->addAction(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->toggleBadge();
            },
            UIControlEventTouchUpInside);
        setTitle("1/" + std::to_string(modelArray_.size()));
        selectIndexLabel_ = std::make_shared<UILabel>(CGRectMake(12, 0, 20, 44));
        selectIndexLabel_->setTextAlignment(NSTextAlignment::center);
        selectIndexLabel_->setFont(UIFont::systemFontOfSize(14));
        selectIndexLabel_->setTextColor(c.badgeNumColor);
        selectIndexLabel_->setAdjustsFontSizeToFitWidth(true);
        selectIndexLabel_->setText("1");
        // The number is a subview of the button, drawn over its selected image, so showBadgeFor
        // has to switch the label and the image together.
        rightBarButton_->addSubview(selectIndexLabel_);
    }
    rightBarButton_->setHidden(isTopPhotoPreview);
    auto item = std::make_shared<UIBarButtonItem>();
    item->customView = rightBarButton_;
    navigationItem().setRightBarButtonItem(item);
}

void ATPhotoPickerPreviewVC::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    CGRect b = view()->bounds();
    const bool tall = ATHasHomeIndicatorInset();
    double top = tall ? 88 : 64;
    // The pager is 10 points wider than the view on each side and reaches up by the bar height. In
    // a 375 x 812 view with a home indicator it is 395 wide from x = -10, and 900 high from y =
    // -88, so its bottom still meets the view's.
    collectionView()->setFrame(CGRectMake(-10, -top, b.size.width + 20, b.size.height + top));
    double barHeight = tall ? 84 : 50;
    bottomView_->setFrame(CGRectMake(0, b.size.height - barHeight, b.size.width, barHeight));
    // An offset of 0 with a later start index means the pager has not yet moved to its first page.
    // Once it has, later layout passes leave the position alone.
    if (collectionView()->contentOffset().x == 0 && currentModelIndex > 0)
        scrollToPage(currentModelIndex);
}

void ATPhotoPickerPreviewVC::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    if (currentModelIndex < modelArray_.size())
        currentModel_ = modelArray_[currentModelIndex];
    // Only the page on show gets the costly request. When the controller appears again this also
    // restarts what viewWillDisappear stopped.
    if (auto cell = currentCell()) {
        cell->requestHDImage();
        return;
    }
    auto weak = weakSelf(this);
    // The pager may not have made its cell yet, so there is one more try after a quarter of a
    // second. The weak pointer lets the controller go away in the meantime.
    RunLoop::main().postAfter(0.25, [weak] {
        if (auto self = weak.lock())
            if (auto cell = self->currentCell())
                cell->requestHDImage();
    });
}

void ATPhotoPickerPreviewVC::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    // Stops the download and playback when another screen covers the pager too, for example the
    // paint editor.
    if (auto cell = currentCell())
        cell->cancelRequest();
}

std::shared_ptr<ATPhotoPickerPreviewCell> ATPhotoPickerPreviewVC::currentCell() const {
    return cellAtPage(currentModelIndex);
}

void ATPhotoPickerPreviewVC::configurePage(ATPhotoPickerPreviewCell& cell, std::size_t) {
    // The pages live in this controller's view tree, so their callbacks hold it weakly.
    auto weak = weakSelf(this);
    cell.cellTapClick = [weak] {
        if (auto self = weak.lock())
            self->toggleBars();
    };
    cell.cellDidPlayVideoBtn = [weak](bool playing) {
        auto self = weak.lock();
        if (!self)
            return;
        // toggleBars sets this flag at once, before its fade, so it tells the state the bars are
        // heading for.
        bool visible = self->bottomView_->isUserInteractionEnabled();
        // The bars change only when they disagree with the video: playing hides visible bars and
        // pausing brings hidden ones back. Starting a video with the bars already hidden changes
        // nothing.
        if ((playing && visible) || (!playing && !visible))
            self->toggleBars();
    };
    cell.cellDownloadICloudAssetComplete = [weak](ATPhotoPickerPreviewCell& page) {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto d = self->delegate.lock())
            d->photoPickerPreviewDownLoadICloudAssetCompletePhoto(page.model());
    };
}

void ATPhotoPickerPreviewVC::scrollViewDidScroll(UIScrollView&) {
    auto index = pageIndexAtOffset();
    if (!index)
        return;
    // Runs during the whole swipe, so only the edit state is refreshed, not the counts.
    // currentModelIndex follows the finger, while currentModel_ waits for pageCameToRest.
    refreshBar(*index, false);
    currentModelIndex = *index;
}

void ATPhotoPickerPreviewVC::scrollViewDidEndDecelerating(UIScrollView&) {
    pageCameToRest();
}

void ATPhotoPickerPreviewVC::pageCameToRest() {
    if (modelArray_.empty())
        return;
    currentModel_ = modelArray_[currentModelIndex];
    // The full picture, GIF, live photo or video is requested only once the page stands still, so
    // pages merely swiped past do not load theirs.
    if (auto cell = currentCell())
        cell->requestHDImage();
    if (manager_->configuration()->selectedStatusViewType == 2)
        return;
    // The index starts at 0 and the title at 1: index 2 of 9 items reads "3/9".
    setTitle(std::to_string(currentModelIndex + 1) + "/" + std::to_string(modelArray_.size()));
    showBadgeFor(currentModel_);
}

void ATPhotoPickerPreviewVC::showBadgeFor(const ATPhotoItemPtr& item) {
    if (!selectIndexLabel_)
        return;
    // The selected list decides the look. An item outside it gets the empty circle, and its old
    // number is hidden rather than cleared.
    if (contains(manager_->selectedArray(), item)) {
        selectIndexLabel_->setText(item->selectIndexStr);
        selectIndexLabel_->setHidden(false);
        rightBarButton_->setImage(UIImage::imageNamed("icon_photo_picker_status_selected"), UIControlStateNormal);
    } else {
        selectIndexLabel_->setHidden(true);
        rightBarButton_->setImage(UIImage::imageNamed("icon_photo_picker_shadow_normal"), UIControlStateNormal);
    }
}

void ATPhotoPickerPreviewVC::toggleBadge() {
    // currentModel_ is first set in viewDidAppear, so a tap before that takes the item from the
    // index.
    if (!currentModel_ && currentModelIndex < modelArray_.size())
        currentModel_ = modelArray_[currentModelIndex];
    if (!currentModel_)
        return;
    if (contains(manager_->selectedArray(), currentModel_))
        manager_->selectedListdeletePhotoModel(currentModel_);
    else
        manager_->selectedListAddPhotoModel(currentModel_);
    // Redrawn from the manager's list after the change, so the badge shows what the manager really
    // holds and the number it now has.
    showBadgeFor(currentModel_);
    refreshBar(currentModelIndex, true);
}

void ATPhotoPickerPreviewVC::refreshBar(std::size_t index, bool withCount) {
    const auto& c = *manager_->configuration();
    if (withCount)
        bottomView_->refreshBarViewState(manager_->selectedCount(), modelArray_.size(),
                                         manager_->selectedVideoArray().size(), c.photoCanEdit, c.videoCanEdit);
    // An empty list ends here, after the counts have been refreshed.
    if (index >= modelArray_.size())
        return;
    const auto& item = modelArray_[index];
    const auto& selected = manager_->selectedArray();
    // True only when this very item is the single one chosen. An empty selection gives false, so a
    // photo has to be chosen before it can be edited.
    bool onlyThis = selected.size() == 1 && selected.front() == item;
    bool edit;
    // For a video the configuration alone decides; the selection does not matter.
    if (item->subType == 1)
        edit = c.videoCanEdit;
    else if (c.selectTogether || manager_->selectedVideoArray().empty())
        edit = c.photoCanEdit && onlyThis;
    else
        edit = c.videoCanEdit;
    bottomView_->canEdit(edit);
}

void ATPhotoPickerPreviewVC::toggleBars() {
    bool visible = bottomView_->alpha() == 1;
    // Set outside the animation, so a bar that is fading out takes no more taps and the video
    // callback reads the new state immediately.
    bottomView_->setUserInteractionEnabled(!visible);
    // The block holds the two bars themselves and not the controller, so the fade can finish even
    // if the controller is popped meanwhile.
    auto bar = bottomView_;
    UINavigationController* nav = navigationController();
    std::shared_ptr<UIView> navBar = nav ? std::static_pointer_cast<UIView>(nav->navigationBar()) : nullptr;
    UIView::animateWithDuration(0.15, [bar, navBar, visible] {
        bar->setAlpha(visible ? 0 : 1);
        if (navBar)
            navBar->setAlpha(visible ? 0 : 1);
    });
}

void ATPhotoPickerPreviewVC::goBack() {
    // The delegate or the pop may release the last other reference to this controller; the local
    // one keeps it alive to the end of the method.
    auto keep = strongSelf(this);
    if (auto d = delegate.lock())
        d->photoPickerPreviewDidPop();
    pop();
}

void ATPhotoPickerPreviewVC::pop() {
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void ATPhotoPickerPreviewVC::bottomBarDidClickOriginalBtn() {
    // Flipped before the delegate is told, so a delegate that reads the manager finds the new
    // value.
    manager_->setIsOriginal(!manager_->isOriginal());
    if (auto d = delegate.lock())
        d->photoPickerPreviewDidClickOriginalBtn();
}

void ATPhotoPickerPreviewVC::bottomBarDidClickEditBtn() {
    if (!currentModel_ && currentModelIndex < modelArray_.size())
        currentModel_ = modelArray_[currentModelIndex];
    if (!currentModel_)
        return;
    auto weak = weakSelf(this);
    ATPhotoPickerHelper::getPhotoOriginalImage(currentModel_, [weak](UIImagePtr image) {
        auto self = weak.lock();
        auto& make = ATPhotoPickerServices::shared().makePaintEditor;
        // The image may arrive late: by then the controller may be gone or popped. A missing image
        // or an unset editor hook also means that no editor opens.
        if (!self || !image || !make || !self->navigationController())
            return;
        auto editor = make(image, [weak](UIImagePtr painted) {
            if (auto self = weak.lock())
                self->sendEditedImage(painted);
        });
        if (editor)
            self->navigationController()->pushViewController(editor, true);
    });
}

void ATPhotoPickerPreviewVC::sendEditedImage(const UIImagePtr& painted) {
    auto keep = strongSelf(this);
    auto* nav = navigationController();
    if (isTopPhotoPreview) {
        // Without a stored file there is nothing to send. The error is shown and the editor stays
        // open, so the painted picture is not lost.
        auto stored = ATEditPhotoItem::factoryEditImageModel(painted);
        if (!stored) {
            at_showError(view(), std::string("图片保存失败"), 1.5);
            return;
        }
        if (didTopPhotoPreviewSendEditPhotoBlock)
            didTopPhotoPreviewSendEditPhotoBlock(*stored);
        if (nav) {
            const auto& stack = nav->viewControllers();
            // Leaves the editor and this preview in one step. With the stack [chat, preview,
            // editor] the size is 3 and the target is stack[0]; with four controllers it is
            // stack[1]. A shorter stack pops just one.
            if (stack.size() >= 3)
                (void)nav->popToViewController(stack[stack.size() - 3], true);
            else
                nav->popViewControllerAnimated(true);
        }
        return;
    }
    // In the ordinary picker the delegate gets the painted image first, and then the whole
    // presented picker is dismissed.
    if (auto d = delegate.lock())
        d->photoPickerPreviewDidSendEdit(painted);
    if (nav)
        nav->dismissViewControllerAnimated(true);
}

void ATPhotoPickerPreviewVC::bottomBarDidClickDoneBtn() {
    if (modelArray_.empty())
        return;
    if (isTopPhotoPreview) {
        sendRecentPhotos();
        return;
    }
    if (auto d = delegate.lock())
        d->photoPickerPreviewDidClickSendBtn();
}

// Recent-photo mode: the chosen photos stored as the picker's file mode stores them.
void ATPhotoPickerPreviewVC::sendRecentPhotos() {
    // A second tap while photos are still being prepared is ignored, so nothing is sent twice.
    // finish clears the flag, so a failed run can be tried again.
    if (sending_)
        return;
    sending_ = true;
    auto window = keyWindowView();
    if (window)
        at_showActivityMessage(window, "正在处理...");
    struct Run {
        std::size_t pending = 0;
        ATPhotoItemList results;
    };
    auto run = std::make_shared<Run>();
    // Held strongly by finish, and through it by each request, so the controller lives until the
    // last answer and can still hide the message and deliver the results.
    auto self = strongSelf(this);
    auto finish = [self, run, window] {
        if (window)
            at_hideHUD(window);
        self->sending_ = false;
        // The error appears only when nothing at all could be stored. If one of three photos
        // fails, the other two are sent.
        if (run->results.empty()) {
            at_showError(self->view(), std::string("图片读取失败"), 1.5);
            return;
        }
        if (self->didTopPhotoPreviewSendPhotoBlock)
            self->didTopPhotoPreviewSendPhotoBlock(run->results);
        self->pop();
    };
    // A copy, so changes to the manager's selection during the run affect neither the loop nor the
    // count.
    const ATPhotoItemList selection = manager_->selectedArray();
    // With no items leave would never be called, so finish is called directly; it hides the
    // message and shows the error.
    if (selection.empty()) {
        finish();
        return;
    }
    // The full count is set before the loop because leave may run inside it. Counting up item by
    // item could reach 0 at the first stored photo and finish too early.
    run->pending = selection.size();
    // Has to run exactly once for each item, whether it was reused, stored or failed. For three
    // items pending goes 3, 2, 1, 0, and the last call finishes. The counter is a plain integer,
    // so the answers must come on one thread.
    auto leave = [run, finish] {
        if (--run->pending == 0)
            finish();
    };
    // Read once, so the whole batch is prepared the same way even if the setting changes while
    // requests run.
    const bool original = manager_->isOriginal();
    std::size_t i = 0;
    for (const auto& item : selection) {
        const std::size_t index = i++;
        // The item was already stored, so its file is reused without loading the image again.
        if (!item->filepath.empty()) {
            run->results.push_back(item);
            leave();
            continue;
        }
        ATPhotoPickerHelper::getImageDataWithModel(
            item, {nullptr, nullptr,
                   [run, item, index, original, leave](ATImageData data) {
                       std::vector<std::uint8_t> small;
                       auto out = IDSendMessageManager::preparedImageData(data.data, original, &small);
                       // The index is part of the hashed text, so two photos in one run get
                       // different input even when their bytes are identical.
                       std::string name = ATPhotoPickerHelper::createHashName(
                           std::to_string(index) + "." + ATPhotoPickerHelper::contentTypeForImageData(out));
                       if (auto path = ATPhotoPickerHelper::saveImageData(out, name)) {
                           // The small version is optional and shares the main file's name.
                           // Failing to save it does not stop the photo from being sent.
                           if (!small.empty())
                               (void)ATPhotoPickerHelper::saveSmallImageData(small, name);
                           // The item is filled in only after the file was saved, so a set
                           // filepath means the file was written, which the reuse test above
                           // depends on. filesize counts the prepared bytes, not the loaded ones.
                           item->filename = name;
                           item->filesize = static_cast<std::int64_t>(out.size());
                           item->filepath = *path;
                           run->results.push_back(item);
                       }
                       // Reached whether or not saving worked; otherwise one failed save would
                       // leave the progress message up for good.
                       leave();
                   },
                   [leave](const PHImageInfo&) { leave(); }});
    }
}
