// IDImagePreviewController: the media browser's page for a still image. The picture fills the page in a zoom view;
// the menu bar under it (save, more, and "查看原图" while a reduced variant is shown) hides 5 s after each
// appearance. A single tap closes the browser, a long press opens the share sheet. The original loads on the
// button's tap (with the progress ring) or at once after the preview when the member has turned automatic
// originals on ("IDuserDefaultsKeyOfReviewPicAutoLoadOriginState"). A load that ends without a picture shows the
// ring's error look. Loading starts as soon as the page gets its asset. Main thread only; made by the factory.
#pragma once

#include "MainMudule/MessageModule/Browser/ATImageDisplayMenuView.h"
#include "MainMudule/MessageModule/Browser/IDPreviewController.h"
#include "MainMudule/MessageModule/Browser/IDZoomingScrollView.h"

class IDImagePreviewController : public IDPreviewController,
                                 public IDZoomingScrollViewDelegate,
                                 public ATImageDisplayMenuViewDelegate {
public:
    static constexpr double kMenuSeconds = 5;
    static std::shared_ptr<IDImagePreviewController> initWithAsset(const IDAssetPtr& asset);
    ~IDImagePreviewController() override;
    const char* className() const override { return "IDImagePreviewController"; }

    void setAsset(const IDAssetPtr& asset) override;
    std::shared_ptr<UIView> assetPreviewView() const override;
    bool autoLoadOriginPic() const { return autoLoadOriginPic_; }
    const std::shared_ptr<IDZoomingScrollView>& zoomScrollView() const { return zoomScrollView_; }
    const std::shared_ptr<ATImageDisplayMenuView>& menuControl() const { return menuControl_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool shouldAutorotate() const override { return true; }

    void zoomScrollViewDidSingleTaped(IDZoomingScrollView&) override;
    void zoomScrollViewDidLongPressed(IDZoomingScrollView&) override;
    void playMenuDidClickSaveBtn() override { saveToAlbumHandle(); }
    void playMenuDidClickListBtn() override {}
    void playMenuDidClickMoreBtn() override { showShareSheetHandle(); }
    void playMenuDidClickDownloadBtn() override;
    void hideMenuControl();

protected:
    IDImagePreviewController() = default;
    // The GIF page never offers the original and gives the zoom view its asset on every appearance.
    virtual bool offersOriginal() const { return true; }
    virtual bool setsAssetOnEachAppearance() const { return false; }
    void assetDidEndLoading(const IDAssetPtr& asset);
    void showMenuControl();
    void layoutMenuControl();
    void loadOriginal();

    std::shared_ptr<IDZoomingScrollView> zoomScrollView_;
    std::shared_ptr<ATImageDisplayMenuView> menuControl_;
    std::shared_ptr<ATSafeTimer> playControlTimer_;
    bool autoLoadOriginPic_ = false;
};

// IDGifPreviewController: the page for an animated GIF; the image page without the original's button.
class IDGifPreviewController : public IDImagePreviewController {
public:
    static std::shared_ptr<IDGifPreviewController> initWithAsset(const IDAssetPtr& asset);
    const char* className() const override { return "IDGifPreviewController"; }
    bool shouldAutorotate() const override { return false; }

protected:
    IDGifPreviewController() = default;
    bool offersOriginal() const override { return false; }
    bool setsAssetOnEachAppearance() const override { return true; }
};
