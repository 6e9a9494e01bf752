// The picker's grid cell.
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPicListCell.h"

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerHelper.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerManager.h"
#include "Shared/ATDownloadProgressView.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/text/UIFont.h"
#include "uikit/views/UIWindow.h"

#include <map>

namespace {

// The cell that shows an item now: a download's callbacks reach it, whichever cell started the download.
std::map<const ATPhotoItem*, std::weak_ptr<ATPhotoPickerPicListCell>>& showingCells() {
    // Built on first use and shared by all cells, keyed by the item's address and holding cells
    // weakly, so an entry keeps neither its cell nor its item alive.
    static std::map<const ATPhotoItem*, std::weak_ptr<ATPhotoPickerPicListCell>> cells;
    return cells;
}

// Finds the cell to update when a download reports, or null when the item is off screen, in which
// case the callers below do nothing. An entry can outlive its truth: after a cell moves from item
// X to item Y, X still maps to that cell until somebody asks for X.
std::shared_ptr<ATPhotoPickerPicListCell> cellShowing(const ATPhotoItemPtr& item) {
    auto& cells = showingCells();
    auto it = cells.find(item.get());
    if (it == cells.end())
        return nullptr;
    auto cell = it->second.lock();
    // Comparing the cell's present item stops X's progress from being drawn over Y. The stale
    // entry is dropped on the spot.
    if (!cell || cell->photoItem() != item) {
        cells.erase(it);
        return nullptr;
    }
    return cell;
}

// A full-strength colour under a layer opacity, hidden from the start; configPicListCell decides
// what shows for each item.
std::shared_ptr<CALayer> veil(const UIColor& colour, float opacity) {
    auto layer = std::make_shared<CALayer>();
    layer->setBackgroundColor(colour);
    layer->setOpacity(opacity);
    layer->setHidden(true);
    return layer;
}

} // namespace

// Builds the view tree once, with most frames left empty until layoutSubviews. The order of adding
// is the drawing order: picture, then the mask view with its layers below its icons and labels,
// then the progress view over everything.
ATPhotoPickerPicListCell::ATPhotoPickerPicListCell(CGRect frame) : UICollectionViewCell(kReuseIdentifier) {
    setFrame(frame);
    imageView_ = std::make_shared<UIImageView>(bounds());
    imageView_->setContentMode(UIViewContentMode::scaleAspectFill);
    imageView_->setClipsToBounds(true);
    contentView()->addSubview(imageView_);

    maskView_ = UIView::create(bounds());
    contentView()->addSubview(maskView_);
    bottomMaskLayer_ = std::make_shared<CAGradientLayer>();
    bottomMaskLayer_->colors = {UIColor::colorWithWhite(0, 0), UIColor::colorWithWhite(0, 0.35)};
    // The strip stays clear down to 15% of its height and reaches its full 35% black at 90%; on
    // the 25-point strip that is 3.75 and 22.5 points from its top.
    bottomMaskLayer_->locations = {0.15, 0.9};
    bottomMaskLayer_->setHidden(true);
    maskView_->layer().addSublayer(bottomMaskLayer_);
    iCloudMaskLayer_ = veil(UIColor::blackColor(), 0.3f);
    maskView_->layer().addSublayer(iCloudMaskLayer_);
    unableSelectMaskLayer_ = veil(UIColor::whiteColor(), 0.5f);
    maskView_->layer().addSublayer(unableSelectMaskLayer_);
    videoMaskLayer_ = veil(UIColor::blackColor(), 0.5f);
    maskView_->layer().addSublayer(videoMaskLayer_);

    iCloudIcon_ = std::make_shared<UIImageView>(CGRectZero);
    iCloudIcon_->setImage(UIImage::imageNamed("icon_photoPicker_icloud"));
    iCloudIcon_->setHidden(true);
    maskView_->addSubview(iCloudIcon_);
    stateLb_ = std::make_shared<UILabel>(CGRectZero);
    stateLb_->setTextColor(UIColor::whiteColor());
    stateLb_->setFont(UIFont::systemFontOfSize(12));
    stateLb_->setTextAlignment(NSTextAlignment::right);
    stateLb_->setHidden(true);
    maskView_->addSubview(stateLb_);
    selectStatusView_ = std::make_shared<UIImageView>(CGRectZero);
    selectStatusView_->setImage(UIImage::imageNamed("icon_photo_picker_status_normal"));
    maskView_->addSubview(selectStatusView_);
    selectIndexLabel_ = std::make_shared<UILabel>(CGRectZero);
    selectIndexLabel_->setFont(UIFont::systemFontOfSize(14));
    selectIndexLabel_->setTextAlignment(NSTextAlignment::center);
    selectIndexLabel_->setAdjustsFontSizeToFitWidth(true);
    selectIndexLabel_->setHidden(true);
    // The number sits inside the badge view, so hiding or scaling the badge takes the number with
    // it.
    selectStatusView_->addSubview(selectIndexLabel_);

    downloadView_ = ATDownloadProgressView::create(bounds());
    downloadView_->setHidden(true);
    contentView()->addSubview(downloadView_);
}

// The item can outlive the cell, so its visibility flag must be cleared here as well as when the
// cell takes another item.
ATPhotoPickerPicListCell::~ATPhotoPickerPicListCell() {
    if (photoItem_)
        photoItem_->dateCellIsVisible = false;
}

void ATPhotoPickerPicListCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    CGRect b = bounds();
    imageView_->setFrame(b);
    maskView_->setFrame(b);
    downloadView_->setFrame(b);
    bottomMaskLayer_->setFrame(CGRectMake(0, b.size.height - 25, b.size.width, 25));
    iCloudMaskLayer_->setFrame(b);
    unableSelectMaskLayer_->setFrame(b);
    videoMaskLayer_->setFrame(b);
    stateLb_->setFrame(CGRectMake(0, b.size.height - 18, b.size.width - 4, 18));
    // The badge and the cloud icon share the top right corner: in a cell 100 wide they span 78 to
    // 98 and 75 to 97. They don't collide because configSelectedStatus hides the badge for a
    // cloud-only item.
    selectStatusView_->setFrame(CGRectMake(b.size.width - 22, 2, 20, 20));
    selectIndexLabel_->setFrame(CGRectMake(0, 0, 20, 20));
    iCloudIcon_->setFrame(CGRectMake(b.size.width - 25, 3, 22, 16));
}

// The item stays in photoItem_ until the next configPicListCell, which needs it to clear the old
// item's visibility flag.
void ATPhotoPickerPicListCell::prepareForReuse() {
    UICollectionViewCell::prepareForReuse();
    cancelRequest();
}

void ATPhotoPickerPicListCell::showThumbnail(const ATPhotoItemPtr& item) {
    // The item's stored thumbnail, or none, replaces the previous item's picture at once, while
    // the requested one is still on its way.
    imageView_->setImage(item->thumbPhoto);
    auto weak = weakSelf(this);
    requestID_ = ATPhotoPickerHelper::getPhotoImage(item, [weak, item](UIImagePtr image) {
        auto self = weak.lock();
        if (!self || self->photoItem_ != item)
            return;
        self->imageView_->setImage(image);
    });
}

// Needs photoItem_ to be set. A chosen item is never veiled, whatever the status; with
// kStatusStillOnly, for example, an unchosen video is veiled and a chosen one stays clear. A
// subType other than 0 or 1 is veiled by kStatusNone alone.
void ATPhotoPickerPicListCell::configVeil(std::uint64_t status) {
    bool veiled = false;
    if (!photoItem_->selected) {
        bool still = photoItem_->subType == 0, video = photoItem_->subType == 1;
        veiled = status == ATPhotoPickerManager::kStatusNone ||
                 (status == ATPhotoPickerManager::kStatusStillOnly && video) ||
                 (status == ATPhotoPickerManager::kStatusVideoOnly && still);
    }
    unableSelectMaskLayer_->setHidden(!veiled);
}

void ATPhotoPickerPicListCell::configPicListCell(const ATPhotoItemPtr& item, std::uint64_t selectedStatus,
                                                 std::uint64_t viewType) {
    if (!item)
        return;
    // Reloading the same item leaves its flag alone; only a change of item clears the old one.
    if (photoItem_ && photoItem_ != item)
        photoItem_->dateCellIsVisible = false;
    // Must come before the steps below: the thumbnail callback compares against photoItem_, and
    // the badge and the veil read it. The map entry is overwritten, so the cell configured last
    // for an item receives its download callbacks.
    photoItem_ = item;
    showingCells()[item.get()] = weakSelf(this);
    showThumbnail(item);

    std::string kind;
    if (item->type == ATPhotoItem::kGif)
        kind = "GIF";
    else if (item->type == ATPhotoItem::kLivePhoto)
        kind = "Live";
    else if (item->subType == 1)
        kind = item->videoTime;
    // Decided by kind rather than by the text, so a video with an empty duration still gets its
    // strip.
    bool labelled = item->type == ATPhotoItem::kGif || item->type == ATPhotoItem::kLivePhoto || item->subType == 1;
    stateLb_->setText(kind);
    stateLb_->setHidden(!labelled);
    bottomMaskLayer_->setHidden(!labelled);

    configSelectedStatus(item->selected, viewType);
    iCloudIcon_->setHidden(!item->isICloud);
    iCloudMaskLayer_->setHidden(!item->isICloud);
    configVeil(selectedStatus);
    videoMaskLayer_->setHidden(true);
    setUserInteractionEnabled(true);

    if (item->iCloudDownloading && item->isICloud) {
        // The download keeps running under its own id; this cell shows its progress from now on.
        iCloudRequestID_ = item->iCloudRequestID;
        downloadView_->setHidden(false);
        downloadView_->setProgress(item->iCloudProgress);
        iCloudIcon_->setHidden(true);
        iCloudMaskLayer_->setHidden(true);
    } else if (item->iCloudDownloading) {
        // The item is no longer cloud-only, so a download flag still set on it is out of date and
        // is cleared, and the ring goes away.
        item->iCloudDownloading = false;
        downloadView_->setHidden(true);
    } else {
        downloadView_->setHidden(true);
    }
}

// View type 2 shows no badge at all and type 1 none on videos. Otherwise the badge shows unless
// the item is cloud-only, and the call below draws its state.
void ATPhotoPickerPicListCell::configSelectedStatus(bool selected, std::uint64_t viewType) {
    if (viewType == 2)
        selectStatusView_->setHidden(true);
    else if (viewType == 1 && photoItem_ && photoItem_->subType == 1)
        selectStatusView_->setHidden(true);
    else {
        selectStatusView_->setHidden(photoItem_ && photoItem_->isICloud);
        configSelectedStatus(selected);
    }
}

void ATPhotoPickerPicListCell::configSelectedStatus(bool selected) {
    if (!selected) {
        selectStatusView_->setImage(UIImage::imageNamed("icon_photo_picker_status_normal"));
        selectIndexLabel_->setHidden(true);
        return;
    }
    // With the manager gone, the label keeps the colour it had.
    if (auto m = manager.lock())
        selectIndexLabel_->setTextColor(m->configuration()->badgeNumColor);
    selectIndexLabel_->setText(photoItem_ ? photoItem_->selectIndexStr : "");
    selectIndexLabel_->setHidden(false);
    selectStatusView_->setImage(UIImage::imageNamed("icon_photo_picker_status_selected"));
    // The badge starts at a tenth of its size, 2 points instead of 20, and springs back to full
    // size over 0.7 seconds. The animation holds the badge view itself, not the cell.
    selectStatusView_->setTransform(CGAffineTransformMakeScale(0.1, 0.1));
    auto badge = selectStatusView_;
    UIView::animateWithDuration(0.7, 0, 0.4, 0.4, 0, [badge] { badge->setTransform(CGAffineTransformIdentity); });
}

// Shows the ring first, then starts the request that fits the item's type. The callbacks capture
// the item and never this cell, so the download can go on after the cell is reused or destroyed.
void ATPhotoPickerPicListCell::startRequestICloudAsset() {
    auto item = photoItem_;
    if (!item)
        return;
    downloadView_->setHidden(false);
    downloadView_->startAnima();
    iCloudIcon_->setHidden(true);
    iCloudMaskLayer_->setHidden(true);
    // Each callback goes to whichever cell shows the item when it arrives.
    auto onStart = [item](PHImageRequestID id) {
        if (auto cell = cellShowing(item)) {
            cell->downloadView_->setHidden(false);
            cell->iCloudRequestID_ = id;
        }
    };
    auto onProgress = [item](double p) {
        if (auto cell = cellShowing(item)) {
            cell->downloadView_->setHidden(false);
            cell->downloadView_->setProgress(p);
        }
    };
    auto onFailed = [item](const PHImageInfo& info) {
        if (auto cell = cellShowing(item))
            cell->downloadError(info);
    };
    auto onDone = [item] {
        if (auto cell = cellShowing(item))
            cell->downloadFinished();
    };
    // The three requests deliver different results, but the cell only needs to know that one
    // arrived, so each result is dropped and onDone is called. GIFs and plain stills take the last
    // branch.
    if (item->type == ATPhotoItem::kVideo) {
        iCloudRequestID_ = ATPhotoPickerHelper::getAVAssetWithModel(
            item, {onStart, onProgress, [onDone](AVURLAssetRef) { onDone(); }, onFailed});
    } else if (item->type == ATPhotoItem::kLivePhoto) {
        // Asks for one and a half times the preview size: a preview of 200 by 300 requests 300 by
        // 450.
        CGSize s = item->previewViewSize();
        iCloudRequestID_ = ATPhotoPickerHelper::getLivePhotoWithModel(
            item, CGSizeMake(s.width * 1.5, s.height * 1.5),
            {onStart, onProgress, [onDone](std::shared_ptr<PHLivePhoto>) { onDone(); }, onFailed});
    } else {
        iCloudRequestID_ = ATPhotoPickerHelper::getImageDataWithModel(
            item, {onStart, onProgress, [onDone](ATImageData) { onDone(); }, onFailed});
    }
}

// The cloud icon and veil need no change here, since they were hidden when the download began to
// show. The delegate is told last, once the ring is gone.
void ATPhotoPickerPicListCell::downloadFinished() {
    downloadView_->setProgress(1);
    downloadView_->setHidden(true);
    if (auto d = delegate.lock())
        d->picListCellRequestICloudAssetComplete(*this);
}

void ATPhotoPickerPicListCell::downloadError(const PHImageInfo& info) {
    // A cancelled download shows no message but still goes through the reset below.
    if (!info.cancelled)
        if (UIWindow* window = UIApplication::sharedApplication().keyWindow())
            at_showError(std::static_pointer_cast<UIView>(window->shared_from_this()),
                         std::string("下载失败，请重试！"), 1.2);
    downloadView_->setHidden(true);
    downloadView_->resetState();
    // The cloud marks come back only if the item is still cloud-only, returning the cell to its
    // look before the download.
    bool cloud = photoItem_ && photoItem_->isICloud;
    iCloudIcon_->setHidden(!cloud);
    iCloudMaskLayer_->setHidden(!cloud);
}

// Treats the two requests differently: the thumbnail request is really cancelled, the download is
// only forgotten. An id of 0 means none was ever stored, and -1 marks one that was let go.
void ATPhotoPickerPicListCell::cancelRequest() {
    if (requestID_ != 0) {
        PHImageManager::defaultManager().cancelImageRequest(requestID_);
        requestID_ = -1;
    }
    if (iCloudRequestID_ != 0) {
        // A download belongs to its item, not to the cell: the cell only stops watching it.
        iCloudRequestID_ = -1;
    }
}
