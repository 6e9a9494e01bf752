// The picker's main screen: set-up, loading, the grid, taps and drags, the bar's actions.
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPicListVC.h"

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerAlbumListVC.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerHelper.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPreviewVC.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerServices.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "foundation/Dispatch.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/WeakSelf.h"
#include "packages/navbar/BarButtonFactory.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UINavigationItem.h"
#include "uikit/drawing/UIScreen.h"

#include <cmath>
#include <cstdio>

// Creates a default configuration on first use if the opener set none. Other methods dereference
// config_ directly, so viewDidLoad calls this before any of them runs.
const ATPhotoPickerConfig& ATPhotoPickerPicListVC::config() {
    if (!config_)
        config_ = std::make_shared<ATPhotoPickerConfig>();
    return *config_;
}

// Gives the side of a square cell so that k cells, their gaps and the side insets fill the width
// W. Width 375 with 4 columns: 375 is odd, so c is 1 and the side is (375 - 13) / 4 = 90.5. Width
// 414: c is 2 and the side is (414 - 14) / 4 = 100. The section insets of 2 + 2 points come out of
// the space left over, and the rest becomes the gaps.
double ATPhotoPickerPicListVC::itemSide(double W, std::int64_t k) {
    // A zero or negative column count falls back to one column, which also keeps the division
    // below defined.
    if (k <= 0)
        k = 1;
    double c = (static_cast<long long>(std::floor(W)) % 2 == 1) ? 1 : 2;
    return (W - (3.0 * double(k) + c)) / double(k);
}

// --- set-up -------------------------------------------------------------------------------------------------------

void ATPhotoPickerPicListVC::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    setTitle("所有照片");
    setupNavigationItems();
    // The model has to exist before setupLayout and refreshBottomBar, since both read from it. It
    // shares the configuration object with this screen, so both see the same limits.
    manager_ = std::make_shared<ATPhotoPickerManager>();
    config();
    manager_->setConfiguration(config_);
    if (!lastSelectedList.empty()) {
        // Camera items of a restored selection are set aside and handed over as one list after the
        // library items have been added one by one. Null entries are skipped.
        ATPhotoItemList camera;
        for (const auto& item : lastSelectedList) {
            if (!item)
                continue;
            if (item->type == ATPhotoItem::kCameraPhoto || item->type == ATPhotoItem::kCameraVideo)
                camera.push_back(item);
            else
                manager_->selectedListAddPhotoModel(item);
        }
        manager_->addLocalImagePhotoWithList(camera);
    }
    // The views are built after the selection is restored, so the bar's first refresh already
    // shows the restored counts. Loading comes last because it puts the activity indicator on the
    // view and later fills the grid.
    setupLayout();
    refreshBottomBar();
    loadLibrary();
}

void ATPhotoPickerPicListVC::setupNavigationItems() {
    // The button actions hold the screen weakly: the screen owns its navigation item, which owns
    // the buttons, so a strong capture would keep the screen alive in a cycle.
    auto weak = weakSelf(this);
    auto back = BarButtonFactory::itemWithImage(UIImage::imageNamed("icon_nav_back_normal"),
                                                UIImage::imageNamed("icon_nav_back_high"), UIEdgeInsetsZero, [weak] {
                                                    if (auto self = weak.lock())
                                                        self->close();
                                                });
    if (back && back->customView)
        back->customView->setFrame(CGRectMake(0, 0, 40, 44));
    navigationItem().setLeftBarButtonItem(back);
    navigationItem().setRightBarButtonItem(BarButtonFactory::itemWithImage(
        UIImage::imageNamed("icon_photo_picker_nav_brand_normal"),
        UIImage::imageNamed("icon_photo_picker_nav_brand_selected"), UIEdgeInsetsZero, [weak] {
            auto self = weak.lock();
            if (!self || !self->navigationController())
                return;
            auto list = std::make_shared<ATPhotoPickerAlbumListVC>();
            // The album list works on the same model as this screen and reports the choice back
            // through didAlbumListSelectAlbum.
            list->setManager(self->manager_);
            list->delegate = std::static_pointer_cast<ATPhotoPickerAlbumListDelegate>(strongSelf(self.get()));
            list->isPush = self->isPush;
            self->navigationController()->pushViewController(list, true);
        }));
}

// Builds the grid inside a container view, then the bar and the drag recognizer where the
// configuration calls for them. The frames are provisional; viewDidLayoutSubviews sets the final
// ones.
void ATPhotoPickerPicListVC::setupLayout() {
    const auto& c = *config_;
    panGesView_ = UIView::create(view()->bounds());
    view()->addSubview(panGesView_);
    flowLayout_ = std::make_shared<UICollectionViewFlowLayout>();
    double W = UIScreen::mainScreen().bounds().size.width;
    double side = itemSide(W, c.rowCount);
    flowLayout_->itemSize = CGSizeMake(side, side);
    // Zero is just the minimum: the flow layout spreads the width left by itemSide between the
    // cells of a row. At width 375 with 4 columns, 375 - 4 - 362 leaves 9 points, so 3 for each of
    // the three gaps, matching the line spacing.
    flowLayout_->minimumInteritemSpacing = 0;
    flowLayout_->minimumLineSpacing = 3;
    flowLayout_->sectionInset = UIEdgeInsets{0, 2, 0, 2};
    flowLayout_->headerReferenceSize = CGSizeMake(0, 3);
    flowLayout_->footerReferenceSize = CGSizeMake(0, 3);
    photoListView_ = UICollectionView::create(panGesView_->bounds(), flowLayout_);
    photoListView_->setBackgroundColor(UIColor::whiteColor());
    // Lets a grid with too few items to fill the screen still bounce when pulled.
    photoListView_->alwaysBounceVertical = true;
    photoListView_->registerCell(ATPhotoPickerPicListCell::kReuseIdentifier,
                                 [](const std::string&) { return std::make_shared<ATPhotoPickerPicListCell>(); });
    auto self = strongSelf(this);
    photoListView_->dataSource = std::static_pointer_cast<UICollectionViewDataSource>(self);
    photoListView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(self));
    panGesView_->addSubview(photoListView_);
    // With view type 2 a tap goes straight to the preview, so there is neither bar nor drag
    // selection. Other methods therefore check bottomBarView_ for null.
    if (c.selectedStatusViewType != 2) {
        bottomBarView_ = ATPhotoPickerBarView::create(CGRectZero, false, false, config_);
        bottomBarView_->delegate = std::static_pointer_cast<ATPhotoPickerBarViewDelegate>(self);
        bottomBarView_->configOriginalBtnSelected(manager_->isOriginal());
        view()->addSubview(bottomBarView_);
        // Dragging across cells makes sense from two selectable items upwards; with a limit of one
        // the recognizer is not created.
        if (c.maxNum >= 2) {
            dragRecognizer_ = std::make_shared<UIPanGestureRecognizer>();
            dragRecognizer_->delegate = std::static_pointer_cast<UIGestureRecognizerDelegate>(self);
            // The recognizer is a member of this screen, so its action holds the screen weakly to
            // avoid a cycle.
            auto weak = weakSelf(this);
            dragRecognizer_->addAction([weak](UIGestureRecognizer& g) {
                if (auto s = weak.lock())
                    s->dragMoved(static_cast<UIPanGestureRecognizer&>(g));
            });
            panGesView_->addGestureRecognizer(dragRecognizer_);
            // A sideways drag selects; any other drag scrolls the grid.
            photoListView_->panGestureRecognizer()->requireGestureRecognizerToFail(dragRecognizer_);
        }
    }
}

// Places the bar at the bottom, raised by 34 points above a home indicator, and gives the grid the
// rest. For a height of 800 with an indicator, the bar starts at 800 - 34 - 50 = 716 and the grid
// is 800 - 84 = 716 high, so the two meet without overlap. Without a bar the grid takes the full
// height.
void ATPhotoPickerPicListVC::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    CGRect b = view()->bounds();
    double barHeight = 0;
    if (bottomBarView_) {
        barHeight = 50;
        double lift = ATHasHomeIndicatorInset() ? 34 : 0;
        bottomBarView_->setFrame(CGRectMake(0, b.size.height - lift - barHeight, b.size.width, barHeight));
        barHeight += lift;
    }
    panGesView_->setFrame(CGRectMake(0, 0, b.size.width, b.size.height - barHeight));
    photoListView_->setFrame(panGesView_->bounds());
}

// --- loading ------------------------------------------------------------------------------------------------------

void ATPhotoPickerPicListVC::loadLibrary() {
    at_showActivity(view());
    auto weak = weakSelf(this);
    PHPhotoLibrary::requestAuthorization([weak](PHAuthorizationStatus) {
        auto self = weak.lock();
        if (!self)
            return;
        // The handler's own argument is ignored and the current status is read again; anything
        // other than full authorization counts as denied.
        if (PHPhotoLibrary::authorizationStatus() != PHAuthorizationStatus::authorized) {
            self->showAccessDenied();
            return;
        }
        // The background work holds the model strongly and the screen weakly, so closing the
        // screen does not pull the model away from a running read.
        auto manager = self->manager_;
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [weak, manager] {
            manager->getAllPhotoAlbums(
                [weak, manager](ATAlbumItemPtr album) {
                    // The screen may have closed while the album was fetched. In that case neither
                    // its media nor the full album list is read.
                    auto self = weak.lock();
                    if (!self)
                        return;
                    self->albumItem_ = album;
                    self->listAlbum(false);
                    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT),
                                   [manager] { manager->getAllPhotoAlbums(nullptr, nullptr, false); });
                },
                nullptr, true);
        });
    });
}

void ATPhotoPickerPicListVC::showAccessDenied() {
    // Ends the activity indicator that loadLibrary started, as no listing will arrive to do it.
    at_hideHUD(view());
    // Without access there are no albums to choose from, so the button leading to the album list
    // goes away.
    navigationItem().setRightBarButtonItem(nullptr);
    yf_showPlaceholderViewWithType(
        view(), 1, std::optional<std::string>("无法访问相册 请在设置-隐私-相册中允许访问相册"), nullptr);
    auto alert = UIAlertController::alertControllerWithTitle(
        std::string("无法访问相册"), std::string("请在设置-隐私-相册中允许访问相册"), UIAlertControllerStyle::alert);
    alert->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::defaultStyle, [](UIAlertAction&) {
        UIApplication::sharedApplication().openURL(UIApplicationOpenSettingsURLString);
    }));
    presentViewController(alert, true);
}

// On a background queue for the first album (the records are built there), on the main thread for a switch.
void ATPhotoPickerPicListVC::listAlbum(bool onMainThread) {
    auto weak = weakSelf(this);
    // The model and album are copied here, so the queued read keeps its own album even if another
    // one is picked before it runs.
    auto manager = manager_;
    auto album = albumItem_;
    auto list = [weak, manager, album] {
        manager->getPhotoListWithAlbum(album, [weak](const ATPhotoPickerManager::Listing& listing) {
            if (auto self = weak.lock())
                self->showListing(listing);
        });
    };
    if (onMainThread)
        list();
    else
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), list);
}

// Replaces the grid's content and picks the scroll position: the first selected item if it is in
// this album, otherwise the top for reverseDate and the bottom for the normal order.
void ATPhotoPickerPicListVC::showListing(const ATPhotoPickerManager::Listing& listing) {
    // The new list must be in place before reloadData, because the data source methods answer from
    // allArray_.
    allArray_ = listing.all;
    at_hideHUD(view());
    photoListView_->reloadData();
    photoListView_->setAlpha(0.3);
    auto grid = photoListView_;
    UIView::animateWithDuration(0.2, 0.1, 0, [grid] { grid->setAlpha(1); });
    // Forces the layout now, so that the scroll calls below work with the new content's positions
    // instead of the previous album's.
    photoListView_->layoutIfNeeded();
    auto position = [&](const ATPhotoItemPtr& item) -> std::optional<std::size_t> { return dateItem(item); };
    if (config_->reverseDate) {
        if (listing.firstSelected)
            if (auto i = position(listing.firstSelected))
                photoListView_->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(long(*i), 0),
                                                        UICollectionViewScrollPosition::centeredVertically, false);
        return;
    }
    // The fallback below scrolls to the last index, size - 1: with 120 items that is 119, but with
    // none it would be -1.
    if (allArray_.empty())
        return;
    if (listing.firstSelected) {
        if (auto i = position(listing.firstSelected)) {
            photoListView_->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(long(*i), 0),
                                                    UICollectionViewScrollPosition::centeredVertically, false);
            return;
        }
    }
    photoListView_->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(long(allArray_.size()) - 1, 0),
                                            UICollectionViewScrollPosition::bottom, false);
}

// A null album leaves the current title and grid unchanged. The listing is started directly on the
// calling thread here, unlike the first load.
void ATPhotoPickerPicListVC::didAlbumListSelectAlbum(const ATAlbumItemPtr& album) {
    if (!album)
        return;
    albumItem_ = album;
    setTitle(album->albumName);
    listAlbum(true);
}

// Searches linearly and compares pointers, not contents. An item from another album, or a separate
// record of the same photo, is therefore not found and gives nullopt.
std::optional<std::size_t> ATPhotoPickerPicListVC::dateItem(const ATPhotoItemPtr& item) const {
    for (std::size_t i = 0; i < allArray_.size(); ++i)
        if (allArray_[i] == item)
            return i;
    return std::nullopt;
}

// --- grid ---------------------------------------------------------------------------------------------------------

long ATPhotoPickerPicListVC::numberOfItemsInSection(UICollectionView&, long) {
    return long(allArray_.size());
}

std::shared_ptr<UICollectionViewCell> ATPhotoPickerPicListVC::cellForItemAtIndexPath(UICollectionView& view,
                                                                                     NSIndexPath path) {
    auto cell = std::static_pointer_cast<ATPhotoPickerPicListCell>(
        view.dequeueReusableCellWithReuseIdentifier(ATPhotoPickerPicListCell::kReuseIdentifier, path));
    // An index beyond the current list gets a dequeued cell that is not configured, because the
    // grid still needs a cell back.
    if (std::size_t(path.item()) >= allArray_.size())
        return cell;
    auto item = allArray_[std::size_t(path.item())];
    // These fields are written to the shared item before the cell is configured. The iCloud
    // completion handlers later test dateCellIsVisible to decide whether the cell needs redrawing.
    item->rowCount = config_->rowCount;
    item->dateCellIsVisible = true;
    cell->manager = manager_;
    cell->delegate = std::static_pointer_cast<ATPhotoPickerPicListCellDelegate>(strongSelf(this));
    cell->configPicListCell(item, manager_->selectedStatus(), config_->selectedStatusViewType);
    return cell;
}

void ATPhotoPickerPicListVC::didSelectItemAtIndexPath(UICollectionView& view, NSIndexPath path) {
    // Clears the collection view's own selection at once. The picker keeps its selection in the
    // model, and a second tap on the same cell must arrive as a new tap.
    view.deselectItemAtIndexPath(path, false);
    didTapItemAtIndex(std::size_t(path.item()));
}

// Reconfigures the cells on screen in place, without a reloadData. Cells scrolled in later pick up
// the current state in cellForItemAtIndexPath.
void ATPhotoPickerPicListVC::reloadVisibleItems() {
    for (const auto& path : photoListView_->indexPathsForVisibleItems()) {
        auto cell = std::dynamic_pointer_cast<ATPhotoPickerPicListCell>(photoListView_->cellForItemAtIndexPath(path));
        if (cell && std::size_t(path.item()) < allArray_.size())
            cell->configPicListCell(allArray_[std::size_t(path.item())], manager_->selectedStatus(),
                                    config_->selectedStatusViewType);
    }
}

void ATPhotoPickerPicListVC::showLimitAlert(const std::string& title) {
    // A drag can run over many cells beyond the limit; while one alert is recorded, further
    // refusals are dropped. The button's action clears the record, so that the next refusal can
    // show again.
    if (warningAlertCtl_)
        return;
    auto alert = UIAlertController::alertControllerWithTitle(title, std::nullopt, UIAlertControllerStyle::alert);
    auto weak = weakSelf(this);
    alert->addAction(
        UIAlertAction::actionWithTitle("我知道了", UIAlertActionStyle::defaultStyle, [weak](UIAlertAction&) {
            if (auto self = weak.lock())
                self->warningAlertCtl_.reset();
        }));
    warningAlertCtl_ = alert;
    presentViewController(alert, true);
}

// Decides what a tap means, in this order: item still in iCloud, direct preview, deselection,
// limit check, kind check, selection. The order matters: deselecting comes before the limits, so a
// full selection can still be reduced.
void ATPhotoPickerPicListVC::didTapItemAtIndex(std::size_t index) {
    if (index >= allArray_.size())
        return;
    auto item = allArray_[index];
    const auto& c = *config_;
    // The cell is null when the item is not on screen, so each later use checks it. The model is
    // updated either way.
    auto cell = std::dynamic_pointer_cast<ATPhotoPickerPicListCell>(
        photoListView_->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(long(index), 0)));
    // An item that is not on the device cannot be selected yet. It either starts its download,
    // unless one is running, or shows a message; both ways end here.
    if (item->isICloud) {
        if (c.downloadICloudAsset) {
            if (!item->iCloudDownloading && cell)
                cell->startRequestICloudAsset();
        } else {
            at_showError(view(), std::string("尚未从iCloud上下载，请至系统相册下载完毕后选择"), 1.2);
        }
        return;
    }
    // View type 2 previews everything on tap, type 1 just items with subType 1. The earlier
    // selection is cleared first, so the previewed item is the sole one in the model.
    if (c.selectedStatusViewType == 2 || (c.selectedStatusViewType == 1 && item->subType == 1)) {
        manager_->clearSelectedData();
        manager_->selectedListAddPhotoModel(item);
        pushPreview({item}, 0);
        return;
    }
    if (item->selected) {
        // The images held for the selection are released, since an unselected item no longer needs
        // them.
        item->thumbPhoto.reset();
        item->previewPhoto.reset();
        manager_->selectedListdeletePhotoModel(item);
        // Removing one item can shift the numbers on the badges of those chosen after it, so the
        // visible cells are all redrawn.
        reloadVisibleItems();
        refreshBottomBar();
        return;
    }
    if (auto refusal = manager_->maximumOfJudgment(*item)) {
        showLimitAlert(*refusal);
        return;
    }
    // The model's status says which kinds may still be added. An item of the wrong kind is ignored
    // without an alert; kStatusNone accepts nothing and explains why.
    switch (manager_->selectedStatus()) {
        case ATPhotoPickerManager::kStatusVideoOnly:
            if (item->subType != 1)
                return;
            break;
        case ATPhotoPickerManager::kStatusStillOnly:
            if (item->subType != 0)
                return;
            break;
        case ATPhotoPickerManager::kStatusNone: {
            // 96 bytes are enough: the ten Chinese characters take 30 bytes in UTF-8, a 64-bit
            // number at most 20, plus the terminator.
            char text[96];
            std::snprintf(text, sizeof text, "你最多只能选择%lld张照片", static_cast<long long>(c.maxNum));
            showLimitAlert(!c.selectTogether && c.type != 0 && c.type != 1 ? std::string("已达到最大选择上限")
                                                                           : std::string(text));
            return;
        }
        default:
            break;
    }
    // Keeps the picture the cell already shows as the item's thumbnail, so it is at hand without
    // another request.
    if (cell)
        item->thumbPhoto = cell->imageView()->image();
    // The status is compared before and after the addition. If it changed, other visible cells may
    // now be selectable or not and need redrawing; otherwise updating the tapped cell is enough.
    const auto before = manager_->selectedStatus();
    manager_->selectedListAddPhotoModel(item);
    if (cell)
        cell->configSelectedStatus(true);
    if (manager_->selectedStatus() != before)
        reloadVisibleItems();
    refreshBottomBar();
}

// Lets the selection drag begin when it moves further sideways than vertically: (12, 5) begins,
// (5, 12) and an exact diagonal (5, 5) do not. When it fails to begin, the grid's scrolling takes
// over. Other recognizers get nullopt, which expresses no opinion.
std::optional<bool> ATPhotoPickerPicListVC::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
    if (&recognizer != dragRecognizer_.get())
        return std::nullopt;
    CGPoint t = dragRecognizer_->translationInView(panGesView_.get());
    return std::fabs(t.x) > std::fabs(t.y);
}

void ATPhotoPickerPicListVC::dragMoved(UIPanGestureRecognizer& pan) {
    // The point is taken in the grid's coordinates, the same ones the layout frames use, so it
    // still matches after scrolling.
    CGPoint p = pan.locationInView(photoListView_.get());
    for (const auto& path : photoListView_->indexPathsForVisibleItems()) {
        auto attributes = photoListView_->layoutAttributesForItemAtIndexPath(path);
        if (!attributes)
            continue;
        CGRect f = attributes->frame;
        bool inside = p.x >= f.origin.x && p.x <= f.origin.x + f.size.width && p.y >= f.origin.y &&
                      p.y <= f.origin.y + f.size.height;
        if (!inside)
            continue;
        // Movement reports keep coming while the finger stays in one cell; without this check each
        // would toggle the item. Passing through cells 4, 5, 4 taps 4 twice, so it ends as it
        // started. Gaps between cells leave the stored index alone, so slipping into one and back
        // does not toggle.
        if (!lastGesIndex_ || *lastGesIndex_ != std::size_t(path.item()))
            didTapItemAtIndex(std::size_t(path.item()));
        lastGesIndex_ = std::size_t(path.item());
    }
    auto state = pan.state();
    if (state == UIGestureRecognizerState::ended || state == UIGestureRecognizerState::cancelled) {
        // Forgets the last cell when the drag ends, so the next drag may start on that same cell
        // and toggle it.
        lastGesIndex_.reset();
        photoListView_->setScrollEnabled(true);
    }
}

void ATPhotoPickerPicListVC::picListCellRequestICloudAssetComplete(ATPhotoPickerPicListCell& cell) {
    auto item = cell.photoItem();
    if (!item || !item->dateCellIsVisible)
        return;
    // The cell is redrawn if its item belongs to the album now shown; after a switch of album the
    // lookup finds nothing.
    if (auto i = dateItem(item))
        cell.configPicListCell(item, manager_->selectedStatus(), config_->selectedStatusViewType);
    manager_->addICloudModel(item);
}

void ATPhotoPickerPicListVC::photoPickerPreviewDownLoadICloudAssetCompletePhoto(const ATPhotoItemPtr& item) {
    if (!item)
        return;
    // A non-zero id marks a request still recorded on the item; it is cancelled because the
    // preview has already fetched the asset.
    if (item->iCloudRequestID != 0)
        PHImageManager::defaultManager().cancelImageRequest(item->iCloudRequestID);
    if (item->dateCellIsVisible)
        if (auto i = dateItem(item))
            if (auto cell = std::dynamic_pointer_cast<ATPhotoPickerPicListCell>(
                    photoListView_->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(long(*i), 0))))
                cell->configPicListCell(item, manager_->selectedStatus(), config_->selectedStatusViewType);
    // Reached whether or not a cell was redrawn, so the model learns of the download even if the
    // item is off screen.
    manager_->addICloudModel(item);
}

// --- bar ----------------------------------------------------------------------------------------------------------

void ATPhotoPickerPicListVC::refreshBottomBar() {
    if (bottomBarView_)
        bottomBarView_->refreshBarViewState(manager_->selectedCount(), manager_->selectedPhotoCount(),
                                            manager_->selectedVideoArray().size(), config_->photoCanEdit,
                                            config_->videoCanEdit);
}

// Opens the preview on the same model, with this screen as delegate, so selections made there are
// the picker's own. Without a navigation controller nothing happens.
void ATPhotoPickerPicListVC::pushPreview(const ATPhotoItemList& items, std::size_t index) {
    auto* nav = navigationController();
    if (!nav)
        return;
    auto preview = std::make_shared<ATPhotoPickerPreviewVC>();
    preview->delegate = std::static_pointer_cast<ATPhotoPickerPreviewVCDelegate>(strongSelf(this));
    preview->setModelArray(items);
    preview->setManager(manager_);
    preview->currentModelIndex = index;
    nav->pushViewController(preview, true);
}

void ATPhotoPickerPicListVC::bottomBarDidClickPreviewBtn() {
    pushPreview(manager_->selectedArray(), 0);
}

void ATPhotoPickerPicListVC::photoPickerPreviewDidPop() {
    // The selection may have changed in the preview, so cells and bar are brought up to date on
    // return.
    photoListView_->reloadData();
    refreshBottomBar();
}

// Flips the flag in the model first and then stores that value in the user defaults, so both
// agree.
void ATPhotoPickerPicListVC::bottomBarDidClickOriginalBtn() {
    manager_->setIsOriginal(!manager_->isOriginal());
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setBool(manager_->isOriginal(), kIDUserDefaultsKeyOfPhotoPickerOrigianl);
    (void)defaults.synchronize();
}

// Unlike the bar's handler, this one does not flip the flag: it stores the model's current value
// and copies it to the bar's button.
void ATPhotoPickerPicListVC::photoPickerPreviewDidClickOriginalBtn() {
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setBool(manager_->isOriginal(), kIDUserDefaultsKeyOfPhotoPickerOrigianl);
    (void)defaults.synchronize();
    if (bottomBarView_)
        bottomBarView_->configOriginalBtnSelected(manager_->isOriginal());
}

// Edits the first selected item, even if several are selected. The original image is requested and
// opens the editor when it arrives; if the request yields the invalid id, the item's preview photo
// is used instead, if there is one.
void ATPhotoPickerPicListVC::bottomBarDidClickEditBtn() {
    if (manager_->selectedArray().empty())
        return;
    auto weak = weakSelf(this);
    auto item = manager_->selectedArray().front();
    if (ATPhotoPickerHelper::getPhotoOriginalImage(item,
                                                   [weak](UIImagePtr image) {
                                                       if (auto self = weak.lock())
                                                           self->openEditor(image);
                                                   }) == PHInvalidImageRequestID &&
        item->previewPhoto)
        openEditor(item->previewPhoto);
}

void ATPhotoPickerPicListVC::openEditor(const UIImagePtr& image) {
    auto* nav = navigationController();
    // The editor comes from a replaceable factory in the shared services. With no factory, no
    // image or no navigation controller the call does nothing.
    auto& make = ATPhotoPickerServices::shared().makePaintEditor;
    if (!image || !nav || !make)
        return;
    auto weak = weakSelf(this);
    auto editor = make(image, [weak](UIImagePtr painted) {
        if (auto self = weak.lock())
            self->finishEdit(painted);
    });
    if (editor)
        nav->pushViewController(editor, true);
}

void ATPhotoPickerPicListVC::finishEdit(const UIImagePtr& painted) {
    // The delegate call or close() may drop the last outside reference to this screen; this one
    // keeps it alive until the method returns.
    auto keep = strongSelf(this);
    auto stored = ATEditPhotoItem::factoryEditImageModel(painted);
    // If the painted image cannot be stored, the picker shows an error and stays open, and the
    // delegate hears nothing.
    if (!stored) {
        at_showError(view(), std::string("图片保存失败"), 1.5);
        return;
    }
    if (auto d = delegate.lock())
        d->photoPickerFinishEditPhoto(*stored);
    close();
}

// Stores and reports the image as finishEdit does, but leaves the picker open.
void ATPhotoPickerPicListVC::photoPickerPreviewDidSendEdit(const UIImagePtr& image) {
    auto stored = ATEditPhotoItem::factoryEditImageModel(image);
    if (!stored) {
        at_showError(view(), std::string("图片保存失败"), 1.5);
        return;
    }
    if (auto d = delegate.lock())
        d->photoPickerFinishEditPhoto(*stored);
}

// Pops when the screen was pushed onto an existing stack. Otherwise the navigation controller
// wrapping it is dismissed, or the screen itself if it has none. isPush alone is not enough for
// popping, as that needs a navigation controller.
void ATPhotoPickerPicListVC::close() {
    auto* nav = navigationController();
    if (isPush && nav) {
        nav->popViewControllerAnimated(true);
        return;
    }
    if (nav)
        nav->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}
