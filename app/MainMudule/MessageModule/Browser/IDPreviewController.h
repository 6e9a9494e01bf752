// IDPreviewController: the base of the media browser's pages (image, GIF, video) and the blank page of an item of
// no known kind. It holds the page's IDAsset and the context the container copies in, and gives every page the
// share sheet ("分享" with one function, "保存到\n手机"), saving to the photo album ("请等待加载完成" while the item
// is not there yet, "保存成功" / "保存失败" after the album answered), the 300-second keep-awake countdown after the
// last touch, and the doodle-and-forward flow for a picture (the doodle editor, then the forwarding page with the
// painted picture as a new image message).
//
// A video is saved only from a complete regular file; until its download has finished the page asks the member to
// wait. Main thread only; made by IDPreviewControllerFactory with initWithAsset.
#pragma once

#include "MainMudule/MessageModule/Browser/IDAsset.h"
#include "kits/sharesheet/IDShareSheetView.h"
#include "uikit/UIViewController.h"

#include <memory>
#include <vector>

class ATSafeTimer;
class IDBrowserContainerController;

class IDPreviewController : public UIViewController {
public:
    static constexpr double kIdleSeconds = 300;

    static std::shared_ptr<IDPreviewController> initWithAsset(const IDAssetPtr& asset);
    ~IDPreviewController() override;
    const char* className() const override { return "IDPreviewController"; }

    virtual IDAssetPtr asset() const { return asset_; }
    virtual void setAsset(const IDAssetPtr& asset) { asset_ = asset; }
    std::int64_t fromType = 0, chatType = 0, chatId = 0;
    std::weak_ptr<IDBrowserContainerController> browserContainerCtl;
    bool disablePopGesture() const { return disablePopGesture_; }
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
    // Pops the page's browser (or dismisses it when it is in no navigation stack).
    void closeBrowser();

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
    std::shared_ptr<UIView> hudView();

    std::shared_ptr<IDShareSheetView> shareSheetView_;
    std::shared_ptr<ATSafeTimer> idleTimer_;
};
