/*
 * Shows one picture or GIF in a zoom view with a menu that hides itself, and keeps both in step
 * with the asset's loading. setAsset starts the load, and its end comes back as a notification to
 * assetDidEndLoading, which refreshes the picture and decides about the original. viewWillAppear
 * rebuilds the same state from the asset itself, so the page is also right when the load ended
 * while nobody was listening.
 */
#include "MainMudule/MessageModule/Browser/IDImagePreviewController.h"

#include "Shared/ATSafeTimer.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/ConstraintMaker.h"

std::shared_ptr<IDImagePreviewController> IDImagePreviewController::initWithAsset(const IDAssetPtr& asset) {
    std::shared_ptr<IDImagePreviewController> page(new IDImagePreviewController);
    page->setAsset(asset);
    return page;
}

std::shared_ptr<IDGifPreviewController> IDGifPreviewController::initWithAsset(const IDAssetPtr& asset) {
    std::shared_ptr<IDGifPreviewController> page(new IDGifPreviewController);
    page->setAsset(asset);
    return page;
}

IDImagePreviewController::~IDImagePreviewController() {
    // The observer is registered under this same object address in viewDidLoad. A raw pointer is
    // needed here, since no shared reference can be taken during destruction.
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

// The load can start, and even end, before viewDidLoad adds the observer; such an end is not heard
// here, and the appearance code reads the result from the asset. Setting the same object again
// does not restart the load.
void IDImagePreviewController::setAsset(const IDAssetPtr& asset) {
    if (asset == asset_)
        return;
    asset_ = asset;
    if (asset && !asset->underlyingAsset())
        asset->loadUnderlyingAssetAndNotify();
}

std::shared_ptr<UIView> IDImagePreviewController::assetPreviewView() const {
    return zoomScrollView_ ? zoomScrollView_->assetImageView() : nullptr;
}

void IDImagePreviewController::viewDidLoad() {
    IDPreviewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());
    // The block holds the page weakly, so the notification centre does not keep it alive.
    auto weak = weakSelf(this);
    NSNotificationCenter::defaultCenter().addObserver(std::static_pointer_cast<const void>(strongSelf(this)),
                                                      IDAssetLoadingDidEndNotification,
                                                      [weak](const NSNotification& note) {
                                                          if (auto page = weak.lock())
                                                              page->assetDidEndLoading(note.object.as<IDAsset>());
                                                      });
    zoomScrollView_ = IDZoomingScrollView::create(root->bounds());
    zoomScrollView_->gestureDetectingDelegate = std::static_pointer_cast<IDZoomingScrollViewDelegate>(strongSelf(this));
    root->addSubview(zoomScrollView_);
    // Offsets count downwards and to the right, so the bottom and right insets are negated: a
    // bottom inset of 34 ends the zoom view 34 points above the root's edge.
    const UIEdgeInsets inset = root->safeAreaInsets();
    zoomScrollView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(root).offset(inset.top);
        make.left().equalTo(root).offset(inset.left);
        make.bottom().equalTo(root).offset(-inset.bottom);
        make.right().equalTo(root).offset(-inset.right);
    });
    // Resolves the constraints now, so the zoom view has its real size before it is given the
    // asset.
    root->layoutIfNeeded();
    autoLoadOriginPic_ =
        NSUserDefaults::standardUserDefaults().boolForKey(IDuserDefaultsKeyOfReviewPicAutoLoadOriginState);
    if (!setsAssetOnEachAppearance())
        zoomScrollView_->setAsset(asset_);
}

void IDImagePreviewController::viewWillAppear(bool animated) {
    IDPreviewController::viewWillAppear(animated);
    view()->layoutIfNeeded();
    if (setsAssetOnEachAppearance()) {
        zoomScrollView_->setAsset(asset_);
    } else {
        zoomScrollView_->prepareForReuse();
    }
    // A second chance for an asset that still has no content, for instance after a failed load;
    // setAsset would return early for the same object.
    if (asset_ && !asset_->underlyingAsset())
        asset_->loadUnderlyingAssetAndNotify();
    // Has to come before the menu updates below, which use menuControl_ unchecked: the first call
    // creates it.
    showMenuControl();
    if (offersOriginal())
        menuControl_->updateDownloadBtnDisplay(false, asset_ ? asset_->fileSizeBytes() : 0);
    // Read after the load request above, so a load started there already counts.
    const bool loading = asset_ && asset_->loadingInProgress();
    menuControl_->updateSaveBtnDisplay(!loading);
    if (loading)
        zoomScrollView_->showLoadingIndicator();
    else
        zoomScrollView_->hideLoadingIndicator();
    // The button was switched off above and returns only when a picture is there, it is not the
    // original, and nothing is loading. With a preview loaded and no original yet, the two
    // pointers differ and the button shows.
    if (offersOriginal() && asset_ && asset_->underlyingAsset().image &&
        asset_->underlyingAsset().image != asset_->originImage() && !loading)
        menuControl_->updateDownloadBtnDisplay(true, asset_->fileSizeBytes());
}

void IDImagePreviewController::showMenuControl() {
    if (!menuControl_) {
        menuControl_ = ATImageDisplayMenuView::create();
        menuControl_->delegate = std::static_pointer_cast<ATImageDisplayMenuViewDelegate>(strongSelf(this));
        auto root = view();
        root->addSubview(menuControl_);
        layoutMenuControl();
    }
    // Drops the earlier countdown, which would otherwise hide the menu too soon; each call gives
    // it the full kMenuSeconds. The common run loop modes let the timer fire during scrolling too.
    playControlTimer_.reset();
    view()->bringSubviewToFront(menuControl_);
    menuControl_->setHidden(false);
    playControlTimer_ = ATSafeTimer::at_scheduledTimerWithTimeInterval(
        kMenuSeconds, weakSelf(this), &IDImagePreviewController::hideMenuControl, {}, false, NSRunLoopCommonModes);
}

void IDImagePreviewController::viewDidLayoutSubviews() {
    IDPreviewController::viewDidLayoutSubviews();
    layoutMenuControl();
}

void IDImagePreviewController::layoutMenuControl() {
    if (!menuControl_)
        return;
    // In a view 844 high the menu's lower edge is at 804 when the screen has a bottom inset, and
    // at 838 when it has none.
    const double bottom = UIScreen::mainScreen().safeAreaInsets().bottom > 0 ? 40 : 6;
    const CGRect b = view()->bounds();
    menuControl_->setFrame(CGRectMake(0, b.size.height - bottom - ATImageDisplayMenuView::kHeight, b.size.width,
                                      ATImageDisplayMenuView::kHeight));
}

void IDImagePreviewController::hideMenuControl() {
    playControlTimer_.reset();
    if (menuControl_)
        menuControl_->setHidden(true);
}

void IDImagePreviewController::assetDidEndLoading(const IDAssetPtr& asset) {
    // The observer hears the end of every asset's load, so results for other pages are dropped
    // here by comparing the object itself.
    if (!asset || asset != asset_ || !zoomScrollView_)
        return;
    if (!asset->underlyingAsset().image) {
        // Nothing came: the placeholder stays and the ring says so instead of turning on.
        zoomScrollView_->showLoadingError();
        return;
    }
    zoomScrollView_->updateDisplayImageIfNeed();
    if (menuControl_)
        menuControl_->updateSaveBtnDisplay(true);
    // A page that has not yet appeared has no menu and stops here, so it does not request the
    // original by itself.
    if (!offersOriginal() || !menuControl_)
        return;
    // With automatic originals, the preview's arrival leads to loadOriginal; when the original
    // arrives and becomes the shown image, this first case matches and no further request is made.
    if (asset->originImage() && asset->originImage() == asset->underlyingAsset().image)
        menuControl_->updateDownloadBtnDisplay(false, asset->fileSizeBytes());
    else if (autoLoadOriginPic_)
        loadOriginal();
    else
        menuControl_->updateDownloadBtnDisplay(true, asset->fileSizeBytes());
}

void IDImagePreviewController::loadOriginal() {
    if (!asset_ || !offersOriginal())
        return;
    // The ring appears only when the automatic setting is off; automatic fetches run quietly
    // behind the preview. The view must be loaded by now, as zoomScrollView_ is used unchecked.
    if (!autoLoadOriginPic_)
        zoomScrollView_->showLoadingIndicator();
    asset_->performDownloadUnderlyingOriginImageAndNotifyIfNeed();
    // Hidden as soon as the request is made, so it cannot be tapped again meanwhile.
    if (menuControl_)
        menuControl_->updateDownloadBtnDisplay(false, asset_->fileSizeBytes());
}

void IDImagePreviewController::playMenuDidClickDownloadBtn() {
    loadOriginal();
}

void IDImagePreviewController::zoomScrollViewDidSingleTaped(IDZoomingScrollView&) {
    if (disablePopGesture_)
        return;
    closeBrowser();
}

void IDImagePreviewController::zoomScrollViewDidLongPressed(IDZoomingScrollView&) {
    // No share sheet while the asset is still loading.
    if (asset_ && !asset_->loadingInProgress())
        showShareSheetHandle();
}
