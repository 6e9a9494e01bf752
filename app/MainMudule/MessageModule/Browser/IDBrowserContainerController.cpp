/*
 * Runs a paged full-screen viewer over a list of assets. Building it fills the list, makes the
 * first page and starts listening for finished loads; from then on the pager asks for neighbours,
 * found through the asset of the page it names. A swipe is first noted as pending and becomes the
 * current index only once it completes, and a loaded current item is what sets off the loading of
 * its neighbours. Video pages borrow the shared audio session, and the browser may borrow a
 * navigation controller's delegate; both are handed back at the latest on destruction.
 */
#include "MainMudule/MessageModule/Browser/IDBrowserContainerController.h"

#include "MainMudule/MessageModule/Browser/IDControllerTransitionAnimator.h"
#include "MainMudule/MessageModule/Browser/IDPreviewControllerFactory.h"
#include "MainMudule/MessageModule/Browser/IDTranslationScaleTransitionAnimator.h"
#include "MainMudule/MessageModule/Browser/IDVideoPreviewController.h"
#include "MainMudule/MessageModule/Voice/ATAudioPlayer.h"
#include "foundation/Contract.h"
#include "foundation/Log.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/WeakSelf.h"
#include "media/audio/AVAudioSession.h"
#include "packages/webimage/SDImageCache.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/views/ConstraintMaker.h"

std::shared_ptr<IDBrowserContainerController>
IDBrowserContainerController::initWithAssets(const std::vector<IDAssetPtr>& assets, std::size_t initialIndex,
                                             bool muted) {
    // The shared pointer must own the browser before the set-up runs, because commonInitWithAssets
    // takes strong and weak references to it.
    std::shared_ptr<IDBrowserContainerController> browser(new IDBrowserContainerController);
    browser->muted_ = muted;
    browser->commonInitWithAssets(assets, initialIndex);
    return browser;
}

IDBrowserContainerController::~IDBrowserContainerController() {
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
    if (pageViewController_) {
        pageViewController_->dataSource.reset();
        pageViewController_->delegate.reset();
    }
    // Covers closing the browser while a video page is up, when no image page has given the audio
    // session back.
    resetAudioSessionIfNeed();
    // The shared delegate leaves the navigation controller it was put on; the one before comes back.
    if (auto nav = installedOn_.lock();
        nav && nav->delegate.lock() == IDNavigationControllerDelegate::defaultDelegate())
        nav->delegate = previousDelegate_;
}

void IDBrowserContainerController::commonInitWithAssets(const std::vector<IDAssetPtr>& assets,
                                                        std::size_t initialIndex) {
    assetsDataSource_ = std::make_shared<IDAssetsDataSource>(assets);
    // Both indexes start equal, so nothing counts as a pending move before the first swipe.
    currentIndex_ = lastPendingIndex_ = static_cast<std::int64_t>(initialIndex);
    autoLoadOriginPic_ =
        NSUserDefaults::standardUserDefaults().boolForKey(IDuserDefaultsKeyOfReviewPicAutoLoadOriginState);
    pageViewController_ = std::make_shared<UIPageViewController>(UIPageViewControllerTransitionStyle::scroll,
                                                                 UIPageViewControllerNavigationOrientation::horizontal);
    auto self = strongSelf(this);
    pageViewController_->dataSource = std::static_pointer_cast<UIPageViewControllerDataSource>(self);
    pageViewController_->delegate = std::static_pointer_cast<UIPageViewControllerDelegate>(self);
    // Needs the asset list and the pager to exist already. An initial index past the end yields no
    // page, and the display call below then does nothing.
    firstPage_ = pageAtIndex(currentIndex_);
    setCurrentlyDisplayedViewController(firstPage_, false);
    // The observer holds the browser weakly, so a load that ends after the browser is gone is
    // ignored.
    auto weak = weakSelf(this);
    NSNotificationCenter::defaultCenter().addObserver(
        std::static_pointer_cast<const void>(self), IDAssetLoadingDidEndNotification, [weak](const NSNotification& n) {
            if (auto browser = weak.lock())
                browser->handleIDAssetLoadingDidEndNotification(n.object.as<IDAsset>());
        });
}

void IDBrowserContainerController::installNavigationDelegate(const std::shared_ptr<UINavigationController>& nav) {
    if (!nav)
        return;
    auto shared = IDNavigationControllerDelegate::defaultDelegate();
    // A repeated call finds the shared delegate already in place and must not record it as the
    // previous one, or the destructor would put the shared delegate back instead of the original.
    if (nav->delegate.lock() != shared)
        previousDelegate_ = nav->delegate;
    installedOn_ = nav;
    nav->delegate = shared;
}

// Builds a new page on each call and hands it the chat context. An index outside the list gives
// null, which the pager takes as the end of the list.
std::shared_ptr<IDPreviewController> IDBrowserContainerController::pageAtIndex(std::int64_t index) {
    auto page = previewControllerForAsset(assetsDataSource_->assetAtIndex(index));
    if (page) {
        page->fromType = fromType_;
        page->chatType = chatType_;
        page->chatId = chatId_;
        page->browserContainerCtl = weakSelf(this);
    }
    return page;
}

std::shared_ptr<IDPreviewController> IDBrowserContainerController::currentPreviewCtl() const {
    // Until the pager holds a page, the first page stands in, so callers during set-up still get
    // an answer.
    if (!pageViewController_ || pageViewController_->viewControllers().empty())
        return firstPage_;
    return std::dynamic_pointer_cast<IDPreviewController>(pageViewController_->viewControllers().front());
}

bool IDBrowserContainerController::currentPageIsVideo() const {
    return std::dynamic_pointer_cast<IDVideoPreviewController>(currentPreviewCtl()) != nullptr;
}

std::shared_ptr<IDPreviewController> IDBrowserContainerController::previewControllerForAsset(const IDAssetPtr& asset) {
    if (!asset)
        return nullptr;
    auto page = IDPreviewControllerFactory::previewControllerWithAsset(asset);
    if (auto video = std::dynamic_pointer_cast<IDVideoPreviewController>(page)) {
        // The category is recorded only for the first video page, before the switch to playback.
        // Recording it again later would store the playback category itself and lose the one to
        // restore.
        if (preAudioCategory_.empty()) {
            preAudioCategory_ = AVAudioSession::sharedInstance().category();
            ATAudioPlayer::stopAudio();
        }
        configAudioSessionIfNeed();
        // The pager also builds neighbours ahead of time. An image page built beside a video on
        // display must not take the audio session from it, hence the check of the current page.
        video->muted = muted_;
    } else if (!currentPageIsVideo()) {
        resetAudioSessionIfNeed();
    }
    return page;
}

void IDBrowserContainerController::configAudioSessionIfNeed() {
    auto& session = AVAudioSession::sharedInstance();
    if (session.category() == AVAudioSessionCategoryPlayback)
        return;
    (void)session.setCategory(AVAudioSessionCategoryPlayback);
    (void)session.setActive(true);
}

void IDBrowserContainerController::resetAudioSessionIfNeed() {
    auto& session = AVAudioSession::sharedInstance();
    // Does nothing if no video page was ever built or the session already has its earlier
    // category, so repeated calls are harmless. Otherwise deactivation tells other apps that they
    // may resume their sound.
    if (preAudioCategory_.empty() || preAudioCategory_ == session.category())
        return;
    (void)session.setCategory(preAudioCategory_);
    (void)session.setActive(false, AVAudioSessionSetActiveOptionNotifyOthersOnDeactivation);
}

void IDBrowserContainerController::setCurrentlyDisplayedViewController(const std::shared_ptr<IDPreviewController>& page,
                                                                       bool animated) {
    if (!page || transitionInProgress_)
        return;
    // Set before the pager is called: a completion that runs at once clears the flag, and setting
    // it afterwards would leave it stuck and block later page changes.
    transitionInProgress_ = true;
    auto weak = weakSelf(this);
    pageViewController_->setViewControllers({page}, UIPageViewControllerNavigationDirection::forward, animated,
                                            [weak](bool finished) {
                                                if (auto browser = weak.lock())
                                                    browser->transitionInProgress_ = !finished;
                                            });
}

// The first page is built before a caller can reach this setter, so the value goes to the current
// page as well as into the field that later pages are filled from. The two setters below work the
// same way.
void IDBrowserContainerController::setFromType(std::int64_t value) {
    fromType_ = value;
    if (auto page = currentPreviewCtl())
        page->fromType = value;
}

void IDBrowserContainerController::setChatType(std::int64_t value) {
    chatType_ = value;
    if (auto page = currentPreviewCtl())
        page->chatType = value;
}

void IDBrowserContainerController::setChatId(std::int64_t value) {
    chatId_ = value;
    if (auto page = currentPreviewCtl())
        page->chatId = value;
}

void IDBrowserContainerController::preloadAssetsByIndex(std::int64_t i) {
    const auto count = static_cast<std::int64_t>(assetsDataSource_->numberOfAssets());
    if (i < 0 || count < i)
        return;
    // Nearest items come first: for index 5 the order is 4, 6, 3, 7. Near the edges the lookup
    // gives null and that side is skipped, and items already loaded are not asked for again.
    for (std::int64_t k = 1; k <= 2; ++k) {
        if (auto before = assetsDataSource_->assetAtIndex(i - k); before && !before->underlyingAsset())
            before->loadUnderlyingAssetAndNotify();
        if (auto after = assetsDataSource_->assetAtIndex(i + k); after && !after->underlyingAsset())
            after->loadUnderlyingAssetAndNotify();
    }
}

void IDBrowserContainerController::handleIDAssetLoadingDidEndNotification(const IDAssetPtr& asset) {
    const std::int64_t index = assetsDataSource_->indexOfAsset(asset);
    if (index == IDAssetsDataSource::kNotFound)
        return;
    // Only the current item starts a preload. If neighbours did so too, each finished load would
    // start the next and the whole list would be fetched.
    if (index == currentIndex_) {
        preloadAssetsByIndex(index);
        return;
    }
    // A neighbour goes on to its original only when the user setting asks for it, a picture did
    // load and no original is held yet.
    if (!autoLoadOriginPic_ || !asset->underlyingAsset().image || asset->originImage())
        return;
    // A failing original is asked for again only a bounded number of times.
    int& attempts = originAttempts_[asset.get()];
    if (attempts >= kMaxOriginAttempts)
        return;
    ++attempts;
    asset->performDownloadUnderlyingOriginImageAndNotifyIfNeed();
}

std::shared_ptr<UIViewController>
IDBrowserContainerController::viewControllerBeforeViewController(UIPageViewController&, UIViewController& page) {
    auto preview = dynamic_cast<IDPreviewController*>(&page);
    if (!preview)
        return nullptr;
    const std::int64_t index = assetsDataSource_->indexOfAsset(preview->asset());
    if (index == IDAssetsDataSource::kNotFound || index == 0)
        return nullptr;
    return pageAtIndex(index - 1);
}

std::shared_ptr<UIViewController>
IDBrowserContainerController::viewControllerAfterViewController(UIPageViewController&, UIViewController& page) {
    auto preview = dynamic_cast<IDPreviewController*>(&page);
    if (!preview)
        return nullptr;
    const std::int64_t index = assetsDataSource_->indexOfAsset(preview->asset());
    // The not-found value is the largest 64-bit integer, so adding one to it would overflow; it
    // has to be caught before the sum below.
    if (index == IDAssetsDataSource::kNotFound)
        return nullptr;
    return pageAtIndex(index + 1);
}

void IDBrowserContainerController::willTransitionToViewControllers(
    UIPageViewController&, const std::vector<std::shared_ptr<UIViewController>>& pending) {
    transitionInProgress_ = true;
    if (pending.empty())
        return;
    // Only a candidate: the user may still let the page fall back, so currentIndex_ stays as it is
    // until didFinishAnimating.
    if (auto preview = std::dynamic_pointer_cast<IDPreviewController>(pending.front()))
        lastPendingIndex_ = assetsDataSource_->indexOfAsset(preview->asset());
}

void IDBrowserContainerController::didFinishAnimating(UIPageViewController&, bool finished,
                                                      const std::vector<std::shared_ptr<UIViewController>>&,
                                                      bool completed) {
    if (!finished)
        return;
    transitionInProgress_ = false;
    // A swipe that was let go ends here with the current index unchanged, but the transition flag
    // is already cleared so that pages can be set again.
    if (!completed || lastPendingIndex_ == IDAssetsDataSource::kNotFound)
        return;
    // Compares with the old index, so it must run before the assignment below. Going from 4 to 3
    // asks for more items; going from 3 to 4 does not.
    if (lastPendingIndex_ < currentIndex_)
        loadMoreAssetsIfNeed();
    currentIndex_ = lastPendingIndex_;
    // Neighbours built during the swipe may have switched the audio session, so it is settled here
    // by the page that is now shown.
    if (!currentPageIsVideo())
        resetAudioSessionIfNeed();
    else
        configAudioSessionIfNeed();
    // An item still loading is left out here; its end-of-load notification starts the preload
    // instead.
    if (auto asset = assetsDataSource_->assetAtIndex(currentIndex_); asset && asset->underlyingAsset())
        preloadAssetsByIndex(currentIndex_);
}

void IDBrowserContainerController::deleteCurrentPage() {
    if (assetsDataSource_->deleteAssetAtIndex(currentIndex_)) {
        // Shows the item before the deleted one, or the new first item if the first was deleted:
        // deleting 2 shows 1, deleting 0 shows 0. When nothing remains, the browser closes
        // instead.
        currentIndex_ = std::max<std::int64_t>(0, currentIndex_ - 1);
        lastPendingIndex_ = currentIndex_;
        setCurrentlyDisplayedViewController(pageAtIndex(currentIndex_), false);
        return;
    }
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}

void IDBrowserContainerController::saveToAlbumHandleDispatch() {
    if (auto page = currentPreviewCtl())
        page->saveToAlbumHandle();
}

std::shared_ptr<IDAnimatedTransitoning>
IDBrowserContainerController::animationTransitionOperation(std::int64_t operation, UIViewController& from,
                                                           UIViewController& to) {
    // 1 is a push and 2 a pop in UIKit's numbering. Both use the scaling animation between the
    // tapped view and the page's preview; other operations get the general animator.
    if (operation != 1 && operation != 2)
        return IDControllerTransitionAnimator::animatorWithTransitionOperation(operation, from.sharedController(),
                                                                               to.sharedController());
    auto animator = std::make_shared<IDTranslationScaleTransitionAnimator>(from.sharedController(),
                                                                           to.sharedController(), operation != 2);
    if (auto page = currentPreviewCtl()) {
        if (auto asset = page->asset())
            animator->startingView = asset->fromView();
        // The view is loaded first because the transition can ask for the preview view before the
        // page has been on screen.
        page->loadViewIfNeeded();
        animator->endingView = page->assetPreviewView();
    }
    return animator;
}

bool IDBrowserContainerController::shouldAutorotate() const {
    // Rotation follows the page on display; with no page it is refused, while the orientations
    // below fall back to the base controller's.
    auto page = currentPreviewCtl();
    return page ? page->shouldAutorotate() : false;
}

unsigned IDBrowserContainerController::supportedInterfaceOrientations() const {
    auto page = currentPreviewCtl();
    return page ? page->supportedInterfaceOrientations() : UIViewController::supportedInterfaceOrientations();
}

void IDBrowserContainerController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());
    // UIKit's containment order: add the child, place its view, then tell the child that it has
    // moved.
    addChildViewController(pageViewController_);
    auto pager = pageViewController_->view();
    pager->setBackgroundColor(UIColor::clearColor());
    root->addSubview(pager);
    pager->mas_makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(root); });
    pageViewController_->didMoveToParentViewController(this);
}

void IDBrowserContainerController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // The value returned here is what viewWillDisappear passes back to leave, so the two calls
    // must stay paired.
    pageBar_ = PageBarPreferences::enter(*this, true, true, animated);
}

// Once the push has ended: from here a tap closes the browser (a pop during the push is not taken).
void IDBrowserContainerController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    LOG_INFO("media browser: shown at item {}", currentIndex_ + 1);
}

void IDBrowserContainerController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    PageBarPreferences::leave(*this, pageBar_, animated);
}
