// IDPreviewController: the base of the media browser's pages (image, GIF, video) and the blank page of an item of
// no known kind. It holds the page's IDAsset and the context the container copies in, and gives every page the
// share sheet ("分享" with one function, "保存到\n手机"), saving to the photo album ("请等待加载完成" while the item
// is not there yet, "保存成功" / "保存失败" after the album answered), the 300-second keep-awake countdown after the
// last touch, and the doodle-and-forward flow for a picture (the doodle editor, then the forwarding page with the
// painted picture as a new image message).
//
// Orientation: the page remembers the interface orientation to come back to (lastOrientation, at first its
// preferred presentation orientation). Before it pushes a page over the browser (the doodle editor, the forwarding
// page) it stores the status-bar orientation in force and turns the device to that page's preferred orientation
// (adjustOrientationBeforeDisappearTo); each time it is about to appear in another orientation it turns the device
// back. Every will-change notice of the status-bar orientation sets disablePopGesture for 0.3 s from that notice
// (a later notice restarts the 0.3 s); meanwhile the pages' close-on-tap does nothing, so the tap of a rotation
// never closes the browser.
//
// A video is saved only from a complete regular file; until its download has finished the page asks the member to
// wait. Main thread only; made by IDPreviewControllerFactory with initWithAsset.
#pragma once

#include "MainMudule/MessageModule/Browser/IDAsset.h"
#include "kits/sharesheet/IDShareSheetView.h"
#include "uikit/controllers/UIViewController.h"

#include <memory>
#include <vector>

class ATSafeTimer;
class IDBrowserContainerController;

class IDPreviewController : public UIViewController {
public:
    static constexpr double kIdleSeconds = 300;
    static constexpr double kPopGestureLockSeconds = 0.3;

    static std::shared_ptr<IDPreviewController> initWithAsset(const IDAssetPtr& asset);
    ~IDPreviewController() override;
    const char* className() const override { return "IDPreviewController"; }

    virtual IDAssetPtr asset() const { return asset_; }
    virtual void setAsset(const IDAssetPtr& asset) { asset_ = asset; }
    std::int64_t fromType = 0, chatType = 0, chatId = 0;
    std::weak_ptr<IDBrowserContainerController> browserContainerCtl;
    bool disablePopGesture() const { return disablePopGesture_; }
    UIInterfaceOrientation lastOrientation() const { return lastOrientation_; }
    const std::shared_ptr<IDShareSheetView>& shareSheetView() const { return shareSheetView_; }

    // The view that shows the item (the zoom transition's ending view); none in the base.
    virtual std::shared_ptr<UIView> assetPreviewView() const { return nullptr; }
    virtual std::vector<std::shared_ptr<IDShareSheetItem>> configTopActionList(const IDAssetPtr&) { return {}; }
    virtual std::vector<std::shared_ptr<IDShareSheetItem>> configBottomActionList(const IDAssetPtr& asset);

    void showShareSheetHandle();
    void hideShareSheetHandle();
    void saveToAlbumHandle();
    void paintForImage(const UIImagePtr& image);
    void forwardEditMessage(const UIImagePtr& image);
    void finisheIdleHandle();
    // Before pushing `next` over the browser: remembers the orientation in force and turns to `next`'s.
    void adjustOrientationBeforeDisappearTo(const UIViewController& next);
    // Pops the page's browser (or dismisses it when it is in no navigation stack).
    void closeBrowser();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;

protected:
    IDPreviewController() = default;
    IDAssetPtr asset_;
    bool disablePopGesture_ = false;

private:
    void startIdleCountdown();
    void idleTimerFired();
    void handleWillChangeStatusBarOrientationNoti();
    void delayEnabelPopGesture();
    std::shared_ptr<UIView> hudView();

    std::shared_ptr<IDShareSheetView> shareSheetView_;
    std::shared_ptr<ATSafeTimer> idleTimer_;
    std::shared_ptr<ATSafeTimer> popGestureTimer_; // the pending re-enable of the close gesture
    UIInterfaceOrientation lastOrientation_ = UIInterfaceOrientation::portrait;
};
