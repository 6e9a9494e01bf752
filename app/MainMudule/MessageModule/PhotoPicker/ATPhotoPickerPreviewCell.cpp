// A page of the preview pager.
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPreviewCell.h"

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerHelper.h"
#include "Shared/ATCircleProgressView.h"
#include "foundation/WeakSelf.h"
#include "uikit/UITapGestureRecognizer.h"

#include <algorithm>

ATPhotoPickerPreviewCell::ATPhotoPickerPreviewCell(CGRect frame) : UICollectionViewCell(kReuseIdentifier) {
    setFrame(frame);
    scrollView_ = std::make_shared<UIScrollView>(bounds());
    scrollView_->minimumZoomScale = 1;
    scrollView_->showsHorizontalScrollIndicator = false;
    scrollView_->showsVerticalScrollIndicator = false;
    contentView()->addSubview(scrollView_);
    imageView_ = std::make_shared<UIImageView>(CGRectZero);
    imageView_->setContentMode(UIViewContentMode::scaleAspectFill);
    imageView_->setClipsToBounds(true);
    scrollView_->addSubview(imageView_);
    playerLayer_ = std::make_shared<AVPlayerLayer>();
    playerLayer_->setHidden(true);
    contentView()->layer().addSublayer(playerLayer_);
    videoPlayBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    videoPlayBtn_->setImage(UIImage::imageNamed("icon_message_cell_videoPlay_gray"), UIControlStateNormal);
    videoPlayBtn_->setImage(UIImage::imageNamed("icon_message_cell_videoPlay_gray"), UIControlStateHighlighted);
    videoPlayBtn_->setImage(nullptr, UIControlStateSelected);
    videoPlayBtn_->setHidden(true);
    contentView()->addSubview(videoPlayBtn_);
    progressView_ = ATCircleProgressView::create(CGRectZero);
    progressView_->setHidden(true);
    contentView()->addSubview(progressView_);
}

std::shared_ptr<ATPhotoPickerPreviewCell> ATPhotoPickerPreviewCell::create() {
    auto cell = std::make_shared<ATPhotoPickerPreviewCell>();
    cell->wireActions();
    return cell;
}

void ATPhotoPickerPreviewCell::wireActions() {
    auto weak = weakSelf(this);
    videoPlayBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->togglePlay();
        },
        UIControlEventTouchUpInside);
    auto doubleTap = std::make_shared<UITapGestureRecognizer>();
    doubleTap->numberOfTapsRequired = 2;
    doubleTap->addAction([weak](UIGestureRecognizer& g) {
        if (auto self = weak.lock())
            self->doubleTapAt(g.locationInView(self->imageView_.get()));
    });
    auto singleTap = std::make_shared<UITapGestureRecognizer>();
    singleTap->requireGestureRecognizerToFail(doubleTap);
    singleTap->addAction([weak](UIGestureRecognizer&) {
        auto self = weak.lock();
        if (self && self->cellTapClick)
            self->cellTapClick();
    });
    scrollView_->addGestureRecognizer(singleTap);
    scrollView_->addGestureRecognizer(doubleTap);
    scrollView_->delegate = std::static_pointer_cast<UIScrollViewDelegate>(strongSelf(this));
}

void ATPhotoPickerPreviewCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    scrollView_->setFrame(bounds());
    scrollView_->setContentSize(bounds().size);
    progressView_->setFrame(CGRectMake((bounds().size.width - 50) / 2, (bounds().size.height - 50) / 2, 50, 50));
    if (scrollView_->zoomScale() == 1)
        layoutImage();
}

void ATPhotoPickerPreviewCell::prepareForReuse() {
    UICollectionViewCell::prepareForReuse();
    cancelRequest();
}

CGRect ATPhotoPickerPreviewCell::fittedFrame(CGSize image, CGSize page, double* maximumZoom) {
    double W = page.width, H = page.height;
    double w = image.width > 0 ? image.width : W, h = image.height > 0 ? image.height : H;
    double F = W / w * h;
    CGSize size;
    double zoom = 2.5;
    if (F > H) {
        size = CGSizeMake(w * H / h, H);
        zoom = W / size.width + 0.5;
    } else {
        size = CGSizeMake(W, F);
    }
    if (maximumZoom)
        *maximumZoom = zoom;
    return CGRectMake((W - size.width) / 2, (H - size.height) / 2, size.width, size.height);
}

void ATPhotoPickerPreviewCell::layoutImage() {
    if (!model_)
        return;
    double zoom = 2.5;
    CGRect f = fittedFrame(model_->resolvedImageSize(), bounds().size, &zoom);
    scrollView_->maximumZoomScale = zoom;
    imageView_->setFrame(f);
    playerLayer_->setFrame(f);
    videoPlayBtn_->setFrame(f);
}

void ATPhotoPickerPreviewCell::showImage(const UIImagePtr& image) {
    if (image)
        imageView_->setImage(image);
}

bool ATPhotoPickerPreviewCell::progressShown() const {
    return !progressView_->isHidden();
}

void ATPhotoPickerPreviewCell::hideRing() {
    progressView_->setHidden(true);
    progressView_->setProgress(0);
}

void ATPhotoPickerPreviewCell::setModel(const ATPhotoItemPtr& item) {
    cancelRequest();
    model_ = item;
    playerLayer_->setPlayer(nullptr);
    player_.reset();
    hideRing();
    resetScale();
    if (!item)
        return;
    layoutImage();
    imageView_->setHidden(false);
    UIImagePtr carried;
    if (item->type == ATPhotoItem::kCameraPhoto || item->type == ATPhotoItem::kCameraVideo)
        carried = item->thumbPhoto;
    else
        carried = item->previewPhoto ? item->previewPhoto : item->tempImage;
    imageView_->setImage(carried);
    if (carried) {
        item->tempImage.reset();
    } else if (item->asset) {
        CGSize page = bounds().size;
        CGSize end = item->endImageSize();
        double F = item->resolvedImageSize().width > 0
                       ? page.width / item->resolvedImageSize().width * item->resolvedImageSize().height
                       : 0;
        CGSize size = F > item->resolvedImageSize().width * 17 / 9 ? CGSizeMake(page.width * 0.6, page.height * 0.6)
                                                                   : CGSizeMake(end.width * 0.8, end.height * 0.8);
        auto weak = weakSelf(this);
        requestID_ = ATPhotoPickerHelper::getPhotoForPHAsset(*item->asset, size, [weak, item](UIImagePtr image) {
            auto self = weak.lock();
            if (self && self->model_ == item && !self->imageView_->image())
                self->showImage(image);
        });
    }
    playerLayer_->setHidden(item->subType != 1);
    videoPlayBtn_->setHidden(true);
}

void ATPhotoPickerPreviewCell::requestHDImage() {
    auto item = model_;
    if (!item || !item->asset) {
        if (item && item->type == ATPhotoItem::kCameraVideo && !item->videoURL.empty()) {
            videoPlayBtn_->setHidden(false);
            player_ = AVPlayer::playerWithURL(item->videoURL);
            playerLayer_->setPlayer(player_);
        }
        return;
    }
    if (requestID_ != 0) {
        PHImageManager::defaultManager().cancelImageRequest(requestID_);
        requestID_ = -1;
    }
    CGSize imageSize = item->resolvedImageSize();
    CGSize end = item->endImageSize();
    CGSize size = imageSize.height > imageSize.width / 9 * 17
                      ? CGSizeMake(frame().size.width * 1.5, frame().size.height * 1.5)
                      : CGSizeMake(end.width * 2.5, end.height * 2.5);
    auto weak = weakSelf(this);
    auto mine = [weak, item]() -> std::shared_ptr<ATPhotoPickerPreviewCell> {
        auto self = weak.lock();
        return self && self->model_ == item ? self : nullptr;
    };
    auto onStart = [mine, item](PHImageRequestID id) {
        if (auto self = mine()) {
            if (item->isICloud)
                self->progressView_->setHidden(false);
            self->requestID_ = id;
            if (item->subType == 1)
                self->videoPlayBtn_->setHidden(true);
        }
    };
    auto onProgress = [mine, item](double p) {
        if (auto self = mine()) {
            if (item->isICloud)
                self->progressView_->setHidden(false);
            self->progressView_->setProgress(p);
        }
    };
    auto onFailed = [mine, item](const PHImageInfo&) {
        if (auto self = mine()) {
            self->hideRing();
            if (item->subType == 1)
                self->videoPlayBtn_->setHidden(false);
        }
    };
    if (item->type == ATPhotoItem::kGif) {
        requestID_ = ATPhotoPickerHelper::getImageData(
            *item->asset, {onStart, onProgress,
                           [mine](ATImageData data) {
                               auto self = mine();
                               if (!self)
                                   return;
                               self->downloadComplete();
                               auto gif = UIImage::animatedImageWithGIFData(data.data);
                               if (!gif)
                                   return;
                               self->gifFirstFrame_ = gif->images().empty() ? gif : gif->images().front();
                               self->model_->tempImage.reset();
                               self->imageView_->setImage(gif);
                           },
                           onFailed});
    } else if (item->subType == 1) {
        if (player_)
            return;
        requestID_ = ATPhotoPickerHelper::getAVAssetWithPHAsset(
            *item->asset, {onStart, onProgress,
                           [mine](AVURLAssetRef asset) {
                               auto self = mine();
                               if (!self)
                                   return;
                               self->downloadComplete();
                               self->videoPlayBtn_->setHidden(false);
                               self->player_ = AVPlayer::playerWithPlayerItem(AVPlayerItem::playerItemWithAsset(asset));
                               self->playerLayer_->setPlayer(self->player_);
                           },
                           onFailed});
    } else {
        requestID_ = ATPhotoPickerHelper::getHighQualityFormatPhoto(*item->asset, size,
                                                                    {onStart, onProgress,
                                                                     [mine](UIImagePtr image) {
                                                                         if (auto self = mine()) {
                                                                             self->downloadComplete();
                                                                             self->showImage(image);
                                                                         }
                                                                     },
                                                                     onFailed});
    }
}

void ATPhotoPickerPreviewCell::downloadComplete() {
    hideRing();
    if (model_ && model_->isICloud) {
        model_->iCloudDownloading = false;
        model_->isICloud = false;
        if (cellDownloadICloudAssetComplete)
            cellDownloadICloudAssetComplete(*this);
    }
}

void ATPhotoPickerPreviewCell::togglePlay() {
    videoPlayBtn_->setSelected(!videoPlayBtn_->isSelected());
    if (player_) {
        if (videoPlayBtn_->isSelected())
            player_->play();
        else
            player_->pause();
    }
    if (cellDidPlayVideoBtn)
        cellDidPlayVideoBtn(videoPlayBtn_->isSelected());
}

void ATPhotoPickerPreviewCell::cancelRequest() {
    if (requestID_ != 0) {
        PHImageManager::defaultManager().cancelImageRequest(requestID_);
        requestID_ = -1;
    }
    videoPlayBtn_->setHidden(true);
    hideRing();
    if (model_ && model_->type == ATPhotoItem::kGif) {
        imageView_->setImage(gifFirstFrame_);
    }
    if (player_) {
        player_->pause();
        videoPlayBtn_->setSelected(false);
        playerLayer_->setPlayer(nullptr);
        player_.reset();
    }
}

void ATPhotoPickerPreviewCell::resetScale() {
    scrollView_->setZoomScale(1, false);
}

void ATPhotoPickerPreviewCell::doubleTapAt(CGPoint) {
    if (scrollView_->zoomScale() > 1)
        scrollView_->setZoomScale(1, true);
    else
        scrollView_->setZoomScale(scrollView_->maximumZoomScale, true);
}

void ATPhotoPickerPreviewCell::scrollViewDidZoom(UIScrollView& scroll) {
    CGSize content = scroll.contentSize();
    CGSize b = scroll.bounds().size;
    double dx = b.width > content.width ? (b.width - content.width) / 2 : 0;
    double dy = b.height > content.height ? (b.height - content.height) / 2 : 0;
    imageView_->setCenter(CGPointMake(content.width / 2 + dx, content.height / 2 + dy));
}
