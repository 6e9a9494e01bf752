/*
 * Gives the browser's pages their shared behaviour: saving the asset to the album, the share
 * sheet, painting and forwarding a picture, and closing. While a page is on screen it also keeps
 * the device awake for a limited time and blocks the pop gesture briefly around a rotation.
 * Orientation is a handover between methods: it is recorded before another page is pushed and
 * compared when this page appears again. Blocks and timers get the page weakly, so a late answer
 * finds either a living page or nothing to do.
 */
#include "MainMudule/MessageModule/Browser/IDPreviewController.h"

#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Message/IDMessageUtility.h"
#include "MainMudule/MessageModule/Browser/IDBrowserContainerController.h"
#include "MainMudule/MessageModule/ChatList/ATForwardMessageController.h"
#include "MainMudule/MessageModule/Paint/IDPaintMainController.h"
#include "Shared/ATSafeTimer.h"
#include "Shared/UIImage+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Contract.h"
#include "foundation/NSDate.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "media/photos/ALAssetsLibrary.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UIDevice.h"
#include "uikit/controllers/UINavigationController.h"

#include <cmath>
#include <sys/stat.h>

namespace {

bool isCompleteFile(const std::string& path) {
    struct stat st {};
    // Any regular file with at least one byte passes, including one still being written, which is
    // why saving also asks whether the asset is loading.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

} // namespace

std::shared_ptr<IDPreviewController> IDPreviewController::initWithAsset(const IDAssetPtr& asset) {
    std::shared_ptr<IDPreviewController> page(new IDPreviewController);
    page->setAsset(asset);
    return page;
}

IDPreviewController::~IDPreviewController() {
    // The observer was registered under the page's address. Shared ownership is already over in a
    // destructor, so the bare pointer is used to remove it.
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
    // The sheet can outlive the page if something else holds it, so its block is taken off here.
    if (shareSheetView_)
        shareSheetView_->setDidShareSheetViewDisappearBlock(nullptr);
}

std::vector<std::shared_ptr<IDShareSheetItem>> IDPreviewController::configBottomActionList(const IDAssetPtr&) {
    auto weak = weakSelf(this);
    return {IDShareSheetItem::itemWithTitle("保存到\n手机", "btn_share_save", "btn_share_save_pressed", [weak] {
        if (auto page = weak.lock())
            page->saveToAlbumHandle();
    })};
}

std::shared_ptr<UIView> IDPreviewController::hudView() {
    return view();
}

void IDPreviewController::showShareSheetHandle() {
    auto item = asset();
    // A held sheet means one is already up, so a second press is ignored until the sheet
    // disappears or is hidden.
    if (!item || shareSheetView_)
        return;
    shareSheetView_ =
        IDShareSheetView::shareViewWithShareItems(configTopActionList(item), configBottomActionList(item), "分享");
    shareSheetView_->setTranslucentEnable(false);
    auto weak = weakSelf(this);
    shareSheetView_->setDidShareSheetViewDisappearBlock([weak] {
        if (auto page = weak.lock())
            page->shareSheetView_.reset();
    });
    shareSheetView_->show();
}

void IDPreviewController::hideShareSheetHandle() {
    if (!shareSheetView_)
        return;
    // Moving the sheet out first empties the member while the local pointer keeps the sheet alive,
    // even if hide runs the disappear block at once.
    auto sheet = std::move(shareSheetView_);
    sheet->hide();
}

void IDPreviewController::saveToAlbumHandle() {
    auto item = asset();
    if (!item)
        return;
    auto weak = weakSelf(this);
    // Builds the callback for either kind of save; seconds is how long the message stays, 1.2 for
    // a video and 0.8 for a picture. The error's text is not shown, and if the page is gone by
    // then nothing is.
    auto answer = [weak](double seconds) {
        return [weak, seconds](const std::string&, const std::optional<std::string>& error) {
            auto page = weak.lock();
            if (!page)
                return;
            if (error)
                at_showError(page->hudView(), std::string("保存失败"), seconds);
            else
                at_showSuccess(page->hudView(), std::string("保存成功"), seconds);
        };
    };
    if (item->type() == IDAsset::kTypeVideo) {
        // Only a finished download is a video the album can take.
        const std::string path =
            item->underlyingAsset().videoPath.empty() ? item->localFilePath() : item->underlyingAsset().videoPath;
        if (item->loadingInProgress() || !isCompleteFile(path)) {
            at_showMessage(hudView(), "请等待加载完成", 1.2);
            return;
        }
        ALAssetsLibrary::writeVideoAtPathToSavedPhotosAlbum(path, answer(1.2));
        return;
    }
    if (item->loadingInProgress()) {
        at_showMessage(hudView(), "请等待加载完成", 1.2);
        return;
    }
    // Sources are tried in order: the bytes in memory, then the local file, then a fresh PNG of
    // the decoded image. The first two keep the picture's own encoding, so re-encoding comes last.
    std::vector<std::uint8_t> bytes = item->imageData();
    if (bytes.empty()) {
        const std::string path = item->localFilePath();
        if (isCompleteFile(path))
            if (auto read = NSFileManager::defaultManager().contentsAtPath(path); read.ok())
                bytes = std::move(read.value());
    }
    if (bytes.empty())
        bytes = UIImagePNGRepresentation(item->underlyingAsset().image);
    ALAssetsLibrary::writeImageDataToSavedPhotosAlbum(std::move(bytes), answer(0.8));
}

void IDPreviewController::paintForImage(const UIImagePtr& image) {
    if (!image)
        return;
    auto editor = std::make_shared<IDPaintMainController>();
    editor->editImage = fixOrientation(image);
    // The editor gets the page weakly, so its send block does not keep the browser page alive.
    auto weak = weakSelf(this);
    editor->didClickSendPaintedImageBlock = [weak](const UIImagePtr& painted) {
        if (auto page = weak.lock())
            page->forwardEditMessage(painted);
    };
    adjustOrientationBeforeDisappearTo(*editor);
    if (auto* nav = navigationController())
        nav->pushViewController(editor, true);
}

void IDPreviewController::forwardEditMessage(const UIImagePtr& image) {
    if (!image)
        return;
    // The painted picture goes to a file first, because the message refers to it by path. An empty
    // path means there is no file, and nothing is forwarded.
    const auto stored = IDPaintMainController::editPhotoItemWithImage(image);
    if (stored.editPath.empty())
        return;
    auto m = std::make_shared<ATMessageItem>();
    m->fromId = ATCurrentAccountSource::currentUid();
    m->isMyMsg = true;
    // Whole seconds, rounded down: 1000.9 becomes 1000.
    m->msgTime = static_cast<std::int64_t>(std::floor(NSDate::date().timeIntervalSince1970));
    m->msgType = ATMessageItem::kTypeImage;
    m->viewed = true;
    m->status = ATMessageItem::kStatusCreated;
    m->guid = IDMessageUtility::createGuidString(stored.editPath, "3", 0);
    m->filename =
        !stored.editName.empty() ? stored.editName : stored.editPath.substr(stored.editPath.find_last_of('/') + 1);
    m->filesize = stored.editSize;
    m->setFilepath(stored.editPath);
    m->width = static_cast<std::int32_t>(stored.editWidth);
    m->height = static_cast<std::int32_t>(stored.editHeight);
    auto forward = std::make_shared<ATForwardMessageController>();
    forward->setMessageList({m});
    adjustOrientationBeforeDisappearTo(*forward);
    if (auto* nav = navigationController())
        nav->pushViewController(forward, true);
}

void IDPreviewController::closeBrowser() {
    auto container = browserContainerCtl.lock();
    // Inside a browser container it is the container that gets popped or dismissed, not this page
    // within it; a page used alone closes itself.
    UIViewController* page = container ? static_cast<UIViewController*>(container.get()) : this;
    if (auto* nav = page->navigationController())
        nav->popViewControllerAnimated(true);
    else
        page->dismissViewControllerAnimated(true);
}

void IDPreviewController::adjustOrientationBeforeDisappearTo(const UIViewController& next) {
    // Must be read before the change on the next line; otherwise viewWillAppear would compare
    // against the next page's orientation and never turn back.
    lastOrientation_ = UIApplication::sharedApplication().statusBarOrientation();
    UIDevice::changeInterfaceOrientationTo(next.preferredInterfaceOrientationForPresentation());
}

void IDPreviewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // Gives the first viewWillAppear a value to compare with, so the interface turns to this
    // page's preferred orientation if it is in another one.
    lastOrientation_ = preferredInterfaceOrientationForPresentation();
    auto weak = weakSelf(this);
    NSNotificationCenter::defaultCenter().addObserver(std::static_pointer_cast<const void>(strongSelf(this)),
                                                      UIApplicationWillChangeStatusBarOrientationNotification, nullptr,
                                                      [weak](const NSNotification&) {
                                                          if (auto page = weak.lock())
                                                              page->handleWillChangeStatusBarOrientationNoti();
                                                      });
}

void IDPreviewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Coming back from a page pushed over the browser in another orientation turns the interface back.
    if (UIApplication::sharedApplication().statusBarOrientation() != lastOrientation_)
        UIDevice::changeInterfaceOrientationTo(lastOrientation_);
}

void IDPreviewController::handleWillChangeStatusBarOrientationNoti() {
    // Each notice drops the running timer, so after two rotations in quick succession the lock
    // lasts its full time from the second one.
    popGestureTimer_.reset();
    disablePopGesture_ = true;
    // The common run loop modes let the timer fire while a scroll view is tracking a finger as
    // well.
    popGestureTimer_ = ATSafeTimer::at_scheduledTimerWithTimeInterval(kPopGestureLockSeconds, weakSelf(this),
                                                                      &IDPreviewController::delayEnabelPopGesture, {},
                                                                      false, NSRunLoopCommonModes);
}

void IDPreviewController::delayEnabelPopGesture() {
    popGestureTimer_.reset();
    disablePopGesture_ = false;
}

void IDPreviewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    // The countdown limits how long the page holds off the system's idle timer, which the next
    // line disables for the whole application.
    startIdleCountdown();
    UIApplication::sharedApplication().setIdleTimerDisabled(true);
}

void IDPreviewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    finisheIdleHandle();
}

void IDPreviewController::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    UIViewController::touchesBegan(touches, event);
    // A touch restarts the countdown only while one is running. Once it has run out, the system's
    // idle timer stays in force until the page appears again.
    if (idleTimer_)
        startIdleCountdown();
}

void IDPreviewController::startIdleCountdown() {
    // The timer fires once, and a restart puts a new one in the member, so the full idle time
    // counts from the latest touch.
    idleTimer_ = ATSafeTimer::at_scheduledTimerWithTimeInterval(
        kIdleSeconds, weakSelf(this), &IDPreviewController::idleTimerFired, {}, false, NSRunLoopCommonModes);
}

void IDPreviewController::idleTimerFired() {
    finisheIdleHandle();
}

void IDPreviewController::finisheIdleHandle() {
    // Reached both when the countdown ends and when the page leaves. The flag belongs to the
    // application, so leaving it set would keep the screen on after the browser closes; a second
    // run changes nothing.
    idleTimer_.reset();
    UIApplication::sharedApplication().setIdleTimerDisabled(false);
}
