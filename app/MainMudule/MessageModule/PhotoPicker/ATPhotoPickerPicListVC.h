// ATPhotoPickerPicListVC: the screen on which a member picks photos and videos: a grid of one album with numbered
// badges, tap and sideways-drag selection within the configuration's limits (one limit alert at a time), the album
// list behind the navigation button, the bottom bar (preview, edit, original, done) and the hand-off to the
// opener: library references with thumbnails (reference mode) or stored files (file mode).
//
// Opening: create, setConfig, setDelegate, wrap in an ATNavigationController and present it. The library is first
// read on a background queue (the first album, its media, then the album list); the grid, the selection and the
// bar are touched on the main thread only. Without photo-library access the screen shows the placeholder and the
// alert that lead to the settings. Main thread only.
#pragma once

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerAlbumListVC.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerBarView.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerManager.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPicListCell.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPicListVCDelegate.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPreviewVC.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UICollectionView.h"
#include "uikit/views/UIGestureRecognizer.h"
#include "uikit/views/UIPanGestureRecognizer.h"

#include <memory>
#include <optional>

class ATPhotoPickerPicListVC : public UIViewController,
                               public UICollectionViewDataSource,
                               public UICollectionViewDelegateFlowLayout,
                               public UIGestureRecognizerDelegate,
                               public ATPhotoPickerPicListCellDelegate,
                               public ATPhotoPickerBarViewDelegate,
                               public ATPhotoPickerAlbumListDelegate,
                               public ATPhotoPickerPreviewVCDelegate {
public:
    ATPhotoPickerPicListVC() = default;
    const char* className() const override { return "ATPhotoPickerPicListVC"; }

    // The configuration is shared with the run's model; a value is copied into a new shared one.
    void setConfig(const ATPhotoPickerConfig& config) { config_ = std::make_shared<ATPhotoPickerConfig>(config); }
    void setConfig(std::shared_ptr<ATPhotoPickerConfig> config) { config_ = std::move(config); }
    const ATPhotoPickerConfig& config();
    void setDelegate(std::weak_ptr<ATPhotoPickerPicListVCDelegate> d) { delegate = std::move(d); }
    std::weak_ptr<ATPhotoPickerPicListVCDelegate> delegate;
    // Pushed onto an existing stack (closes by popping) rather than presented; no opener sets it.
    bool isPush = false;
    // A selection restored when the view loads.
    ATPhotoItemList lastSelectedList;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Album list, cells, bar, pager.
    void didAlbumListSelectAlbum(const ATAlbumItemPtr& album) override;
    void picListCellRequestICloudAssetComplete(ATPhotoPickerPicListCell& cell) override;
    void bottomBarDidClickPreviewBtn() override;
    void bottomBarDidClickEditBtn() override;
    void bottomBarDidClickOriginalBtn() override;
    void bottomBarDidClickDoneBtn() override;
    void photoPickerPreviewDidPop() override;
    void photoPickerPreviewDidClickOriginalBtn() override;
    void photoPickerPreviewDidClickSendBtn() override { bottomBarDidClickDoneBtn(); }
    void photoPickerPreviewDidSendEdit(const UIImagePtr& image) override;
    void photoPickerPreviewDownLoadICloudAssetCompletePhoto(const ATPhotoItemPtr& item) override;

    // A tap on the grid item at `index` (also each cell a drag reaches).
    void didTapItemAtIndex(std::size_t index);
    std::optional<std::size_t> dateItem(const ATPhotoItemPtr& item) const;
    // Closes the picker the way it was opened.
    void close();

    const std::shared_ptr<ATPhotoPickerManager>& manager() const { return manager_; }
    const ATPhotoItemList& allArray() const { return allArray_; }
    const std::shared_ptr<UICollectionView>& photoListView() const { return photoListView_; }
    const std::shared_ptr<ATPhotoPickerBarView>& bottomBarView() const { return bottomBarView_; }
    const std::shared_ptr<UIView>& panGesView() const { return panGesView_; }
    const ATAlbumItemPtr& albumItem() const { return albumItem_; }
    bool isShowingLimitAlert() const { return warningAlertCtl_ != nullptr; }
    // The grid's square side for a screen width and a column count.
    static double itemSide(double screenWidth, std::int64_t rowCount);

    // Grid.
    long numberOfItemsInSection(UICollectionView&, long) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, NSIndexPath path) override;
    void didSelectItemAtIndexPath(UICollectionView&, NSIndexPath path) override;
    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;

private:
    void setupNavigationItems();
    void setupLayout();
    void loadLibrary();
    void showAccessDenied();
    void listAlbum(bool onMainThread);
    void showListing(const ATPhotoPickerManager::Listing& listing);
    void refreshBottomBar();
    void reloadVisibleItems();
    void showLimitAlert(const std::string& title);
    void pushPreview(const ATPhotoItemList& items, std::size_t index);
    void openEditor(const UIImagePtr& image);
    void finishEdit(const UIImagePtr& painted);
    void dragMoved(UIPanGestureRecognizer& pan);
    void handOffReferences();
    void handOffFiles();
    void finishHandOff(const ATPhotoItemList& results, bool fileMode);

    std::shared_ptr<ATPhotoPickerConfig> config_;
    std::shared_ptr<ATPhotoPickerManager> manager_;
    std::shared_ptr<UIView> panGesView_;
    std::optional<std::size_t> lastGesIndex_;
    std::shared_ptr<UICollectionViewFlowLayout> flowLayout_;
    std::shared_ptr<UICollectionView> photoListView_;
    std::shared_ptr<ATPhotoPickerBarView> bottomBarView_;
    std::shared_ptr<UIPanGestureRecognizer> dragRecognizer_;
    std::shared_ptr<UIAlertController> warningAlertCtl_;
    ATPhotoItemList allArray_;
    ATAlbumItemPtr albumItem_;
    bool handingOff_ = false;
};
