// A page of the preview pager.
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPreviewCell.h"

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerHelper.h"
#include "Shared/ATCircleProgressView.h"
#include "foundation/WeakSelf.h"
#include "media/video/CMTime.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <algorithm>

namespace {

// A clear point: a button given none for a state falls back to its normal image.
UIImagePtr emptyImage() {
    // Passing false for opaque and drawing nothing leaves the bitmap transparent, and a scale of 1
    // makes it a single pixel. The begin and end calls must stay paired, since the context sits on
    // a stack.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(1, 1), false, 1);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

} // namespace

// Builds the view tree only. Taps and the scroll delegate are left to wireActions, because they
// need a shared pointer to the cell and none can be had while a constructor runs. A cell made
// without create() shows pictures but has no tap handling.
ATPhotoPickerPreviewCell::ATPhotoPickerPreviewCell(CGRect frame) : UICollectionViewCell(kReuseIdentifier) {
    setFrame(frame);
    scrollView_ = std::make_shared<UIScrollView>(bounds());
    scrollView_->minimumZoomScale = 1;
    scrollView_->showsHorizontalScrollIndicator = false;
    scrollView_->showsVerticalScrollIndicator = false;
    contentView()->addSubview(scrollView_);
    imageView_ = std::make_shared<UIImageView>(CGRectZero);
    // The picture fills its frame and is clipped to it, so a thumbnail whose proportions differ
    // from the item's is cropped instead of leaving bars.
    imageView_->setContentMode(UIViewContentMode::scaleAspectFill);
    imageView_->setClipsToBounds(true);
    scrollView_->addSubview(imageView_);
    playerLayer_ = std::make_shared<AVPlayerLayer>();
    playerLayer_->setHidden(true);
    // The layer goes in above the scroll view and below the play button and the ring, which are
    // added later and so stay visible over a video. Being outside the scroll view, it is not
    // scaled by a pinch.
    contentView()->layer().addSublayer(playerLayer_);
    videoPlayBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    videoPlayBtn_->setImage(UIImage::imageNamed("icon_message_cell_videoPlay_gray"), UIControlStateNormal);
    videoPlayBtn_->setImage(UIImage::imageNamed("icon_message_cell_videoPlay_gray"), UIControlStateHighlighted);
    videoPlayBtn_->setImage(emptyImage(), UIControlStateSelected); // a playing video shows no button
    videoPlayBtn_->setHidden(true);
    contentView()->addSubview(videoPlayBtn_);
    progressView_ = ATCircleProgressView::create(CGRectZero);
    progressView_->setHidden(true);
    contentView()->addSubview(progressView_);
}

ATPhotoPickerPreviewCell::~ATPhotoPickerPreviewCell() {
    // Only a positive id is worth cancelling: 0 means no request was made, and -1 that the last
    // one was cancelled.
    if (requestID_ > 0)
        PHImageManager::defaultManager().cancelImageRequest(requestID_);
}

std::shared_ptr<ATPhotoPickerPreviewCell> ATPhotoPickerPreviewCell::create() {
    auto cell = std::make_shared<ATPhotoPickerPreviewCell>();
    cell->wireActions();
    return cell;
}

void ATPhotoPickerPreviewCell::wireActions() {
    // The cell owns the button and the recognisers, and these store the actions. A strong pointer
    // in an action would close a cycle and the cell would never be freed.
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
    // The single tap waits until the double tap has failed; otherwise the first tap of a double
    // tap would already run cellTapClick.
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
    // Centres the 50-point ring: on a page 375 wide it starts at x = (375 - 50) / 2 = 162.5.
    progressView_->setFrame(CGRectMake((bounds().size.width - 50) / 2, (bounds().size.height - 50) / 2, 50, 50));
    // While zoomed, the picture carries a scale transform, and setting the frame of a transformed
    // view gives no usable result. The picture is therefore fitted again only at scale 1.
    if (scrollView_->zoomScale() == 1)
        layoutImage();
}

void ATPhotoPickerPreviewCell::prepareForReuse() {
    UICollectionViewCell::prepareForReuse();
    // model_ stays set here, so the page still counts as showing the old item until setModel
    // replaces it.
    cancelRequest();
}

CGRect ATPhotoPickerPreviewCell::fittedFrame(CGSize image, CGSize page, double* maximumZoom) {
    double W = page.width, H = page.height;
    // An unknown width or height takes the page's own. With both unknown, F equals H and the
    // picture covers the whole page.
    double w = image.width > 0 ? image.width : W, h = image.height > 0 ? image.height : H;
    // F is the height the picture gets at full page width. It decides whether width or height is
    // the limiting side.
    double F = W / w * h;
    CGSize size;
    double zoom = 2.5;
    // Too tall at full width, so the height is fitted instead. A 1000 x 8000 image on a 400 x 800
    // page has F = 3200, which gives a size of 100 x 800 starting at x = 150.
    if (F > H) {
        size = CGSizeMake(w * H / h, H);
        // A narrow strip needs a higher limit to become readable. In the same example 400 / 100 +
        // 0.5 = 4.5: zoom 4 fills the page width and the rest goes half a step beyond.
        zoom = W / size.width + 0.5;
    } else {
        size = CGSizeMake(W, F);
    }
    if (maximumZoom)
        *maximumZoom = zoom;
    // Centres the result on both axes. A 4000 x 3000 image on a 400 x 800 page becomes 400 x 300
    // at y = 250.
    return CGRectMake((W - size.width) / 2, (H - size.height) / 2, size.width, size.height);
}

void ATPhotoPickerPreviewCell::layoutImage() {
    if (!model_)
        return;
    double zoom = 2.5;
    // Picture, player layer and play button share one frame, so a video covers its still exactly
    // and a tap anywhere on it reaches the button.
    CGRect f = fittedFrame(model_->resolvedImageSize(), bounds().size, &zoom);
    scrollView_->maximumZoomScale = zoom;
    imageView_->setFrame(f);
    playerLayer_->setFrame(f);
    videoPlayBtn_->setFrame(f);
}

void ATPhotoPickerPreviewCell::showImage(const UIImagePtr& image) {
    // A null answer is ignored, which leaves the picture already on show in place.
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
    // Must run before model_ changes: cancelRequest looks at the old item's type to decide whether
    // a GIF has to be stopped, and it uses gifFirstFrame_, which is cleared just below.
    cancelRequest();
    model_ = item;
    gifFirstFrame_.reset();
    playerLayer_->setPlayer(nullptr);
    player_.reset();
    hideRing();
    // The scale goes back to 1 without animation before layoutImage sets the frame, because the
    // frame can only be set properly on an unscaled view.
    resetScale();
    if (!item)
        return;
    layoutImage();
    imageView_->setHidden(false);
    UIImagePtr carried;
    if (item->type == ATPhotoItem::kCameraPhoto || item->type == ATPhotoItem::kCameraVideo)
        carried = item->thumbPhoto;
    else if (item->type == ATPhotoItem::kLivePhoto)
        carried = item->tempImage;
    else
        carried = item->previewPhoto ? item->previewPhoto : item->tempImage;
    // Set even when nothing was carried: a null image clears the previous item's picture, and the
    // quick request below tests for exactly that.
    imageView_->setImage(carried);
    if (carried) {
        // The image view now holds the picture it shows, so the item can give up its temporary
        // copy.
        item->tempImage.reset();
    } else if (item->asset) {
        auto weak = weakSelf(this);
        requestID_ =
            ATPhotoPickerHelper::getPhotoForPHAsset(*item->asset, quickPreviewSize(), [weak, item](UIImagePtr image) {
                auto self = weak.lock();
                // The quick preview only fills an empty page. If a better picture got there first,
                // or the page moved on to another item, the answer is dropped.
                if (self && self->model_ == item && !self->imageView_->image())
                    self->showImage(image);
            });
    }
    // Items of subType 1 are the ones shown through the player layer. The play button stays hidden
    // until requestHDImage leads to a player.
    playerLayer_->setHidden(item->subType != 1);
    videoPlayBtn_->setHidden(true);
}

// Quick previews are small: half the page for a live photo, 0.6 of it for a long image, else 0.8 of the item's
// size in the pager.
CGSize ATPhotoPickerPreviewCell::quickPreviewSize() const {
    CGSize page = bounds().size;
    if (model_->type == ATPhotoItem::kLivePhoto)
        return CGSizeMake(page.width * 0.5, page.height * 0.5);
    CGSize image = model_->resolvedImageSize();
    // A width of 0 would divide by zero. F = 0 then fails the long-image test below, and the size
    // comes from endImageSize.
    double F = image.width > 0 ? page.width / image.width * image.height : 0;
    if (F > image.width * 17 / 9)
        return CGSizeMake(page.width * 0.6, page.height * 0.6);
    CGSize end = model_->endImageSize();
    return CGSizeMake(end.width * 0.8, end.height * 0.8);
}

void ATPhotoPickerPreviewCell::requestHDImage() {
    auto item = model_;
    if (!item)
        return;
    // Also ends a quick preview still in flight, so its small picture cannot compete with the
    // better one asked for below.
    if (requestID_ != 0) {
        PHImageManager::defaultManager().cancelImageRequest(requestID_);
        requestID_ = -1;
    }
    if (item->asset) {
        if (item->type == ATPhotoItem::kLivePhoto) {
            requestLivePhoto();
        } else if (item->type == ATPhotoItem::kGif) {
            requestGif();
        } else if (item->type == ATPhotoItem::kPhoto) {
            CGSize imageSize = item->resolvedImageSize();
            CGSize end = item->endImageSize();
            // An image taller than 17/9 of its width counts as long: at 900 wide the limit is
            // 1700, so 900 x 1800 qualifies. It is asked for at 1.5 times the page, for example
            // 600 x 1200 for a 400 x 800 page.
            CGSize size = imageSize.height > imageSize.width / 9 * 17
                              ? CGSizeMake(frame().size.width * 1.5, frame().size.height * 1.5)
                              : CGSizeMake(end.width * 2.5, end.height * 2.5);
            requestID_ = ATPhotoPickerHelper::getHighQualityFormatPhoto(
                *item->asset, size,
                callbacks<UIImagePtr>([](ATPhotoPickerPreviewCell& self, UIImagePtr image) { self.showImage(image); }));
        }
    }
    // A page that already has a player keeps it. This preserves the playing position and keeps
    // adoptPlayer from registering a second end observer over the first.
    if (player_)
        return;
    if (item->type == ATPhotoItem::kVideo && item->asset) {
        requestVideo();
    } else if (item->type == ATPhotoItem::kCameraVideo && !item->videoURL.empty()) {
        // A camera video is played from its URL with no library request, so its button can appear
        // at once. A library video waits for requestVideo's answer.
        videoPlayBtn_->setHidden(false);
        adoptPlayer(AVPlayer::playerWithURL(item->videoURL));
    }
}

// The four callbacks of a page's request: they act only while the page still shows the item that asked.
template <typename R>
ATCloudRequestCallbacks<R>
ATPhotoPickerPreviewCell::callbacks(std::function<void(ATPhotoPickerPreviewCell&, R)> completion) {
    auto weak = weakSelf(this);
    auto item = model_;
    // The captured item keeps the object alive, so its address cannot be reused and comparing
    // pointers reliably tells whether the page still shows it.
    auto mine = [weak, item]() -> std::shared_ptr<ATPhotoPickerPreviewCell> {
        auto self = weak.lock();
        return self && self->model_ == item ? self : nullptr;
    };
    ATCloudRequestCallbacks<R> c;
    c.start = [mine, item](PHImageRequestID id) {
        if (auto self = mine()) {
            if (item->isICloud)
                self->progressView_->setHidden(false);
            // Records the id as soon as the request starts, so cancelRequest can already reach it
            // while the download runs.
            self->requestID_ = id;
            if (item->isVideo())
                self->videoPlayBtn_->setHidden(true);
        }
    };
    c.progress = [mine, item](double p) {
        if (auto self = mine()) {
            if (item->isICloud)
                self->progressView_->setHidden(false);
            self->progressView_->setProgress(p);
        }
    };
    c.completion = [mine, completion](R result) {
        if (auto self = mine()) {
            // Runs before the result is shown, so the ring is gone and the item's iCloud flags are
            // cleared by the time the completion acts.
            self->downloadComplete();
            completion(*self, std::move(result));
        }
    };
    c.failed = [mine, item](const PHImageInfo&) {
        if (auto self = mine()) {
            self->hideRing();
            // The start callback hid the play button; a failed video gets it back.
            if (item->isVideo())
                self->videoPlayBtn_->setHidden(false);
        }
    };
    return c;
}

void ATPhotoPickerPreviewCell::requestLivePhoto() {
    auto item = model_;
    // The live photo is still loaded, so it is played again from the start without a new request.
    if (livePhotoView_ && livePhotoView_->livePhoto()) {
        livePhotoView_->stopPlayback();
        livePhotoView_->startPlaybackWithStyle(PHLivePhotoViewPlaybackStyle::full);
        return;
    }
    // The page's own request replaces a download the grid may still run for the item.
    if (item->iCloudRequestID != 0) {
        PHImageManager::defaultManager().cancelImageRequest(item->iCloudRequestID);
        item->iCloudRequestID = -1;
    }
    requestID_ = ATPhotoPickerHelper::getLivePhotoForAsset(
        *item->asset, item->endImageSize(),
        callbacks<std::shared_ptr<PHLivePhoto>>(
            [](ATPhotoPickerPreviewCell& self, std::shared_ptr<PHLivePhoto> live) { self.showLivePhoto(live); }));
}

void ATPhotoPickerPreviewCell::showLivePhoto(const std::shared_ptr<PHLivePhoto>& live) {
    if (!livePhotoView_) {
        livePhotoView_ = PHLivePhotoView::create();
    }
    livePhotoView_->setFrame(imageView_->frame());
    // Adding it to the scroll view makes viewForZoomingInScrollView return this view, so pinches
    // act on the live photo while the still is hidden.
    scrollView_->addSubview(livePhotoView_);
    imageView_->setHidden(true);
    livePhotoView_->setLivePhoto(live);
    livePhotoView_->startPlaybackWithStyle(PHLivePhotoViewPlaybackStyle::full);
}

void ATPhotoPickerPreviewCell::requestGif() {
    if (gifImage_) {
        imageView_->setImage(gifImage_);
        return;
    }
    requestID_ = ATPhotoPickerHelper::getImageData(
        *model_->asset, callbacks<ATImageData>([](ATPhotoPickerPreviewCell& self, ATImageData data) {
            self.showGif(UIImage::animatedImageWithGIFData(data.data));
        }));
}

void ATPhotoPickerPreviewCell::showGif(const UIImagePtr& gif) {
    // Data that does not decode leaves the quick preview on show, and gifImage_ stays empty so the
    // next requestGif asks again.
    if (!gif)
        return;
    // This still is what cancelRequest puts back. An image without separate frames serves as its
    // own still.
    gifFirstFrame_ = gif->images().empty() ? gif : gif->images().front();
    model_->tempImage.reset();
    imageView_->setImage(gif);
    gifImage_ = gif;
}

void ATPhotoPickerPreviewCell::requestVideo() {
    requestID_ = ATPhotoPickerHelper::getAVAssetWithPHAsset(
        *model_->asset, callbacks<AVURLAssetRef>([](ATPhotoPickerPreviewCell& self, AVURLAssetRef asset) {
            self.videoPlayBtn_->setHidden(false);
            self.adoptPlayer(AVPlayer::playerWithPlayerItem(AVPlayerItem::playerItemWithAsset(asset)));
        }));
}

void ATPhotoPickerPreviewCell::adoptPlayer(AVPlayerRef player) {
    player_ = std::move(player);
    playerLayer_->setPlayer(player_);
    auto weak = weakSelf(this);
    // Registered for this player's current item only, so another video reaching its end does not
    // rewind this one. endToken_ holds a single registration, so dropPlayer has to run before
    // another player is adopted.
    endToken_ =
        NSNotificationCenter::defaultCenter().addObserver(strongSelf(this), AVPlayerItemDidPlayToEndTimeNotification,
                                                          player_->currentItem(), [weak](const NSNotification&) {
                                                              auto self = weak.lock();
                                                              if (self && self->player_) {
                                                                  self->player_->seekToTime(kCMTimeZero);
                                                                  self->player_->play();
                                                              }
                                                          });
}

void ATPhotoPickerPreviewCell::dropPlayer() {
    // The observer goes first, ahead of the early return, so no end notification can restart the
    // player while it is being let go.
    if (endToken_) {
        NSNotificationCenter::defaultCenter().removeObserver(endToken_);
        endToken_ = {};
    }
    if (!player_)
        return;
    player_->pause();
    videoPlayBtn_->setSelected(false);
    player_->seekToTime(kCMTimeZero);
    playerLayer_->setPlayer(nullptr);
    player_.reset();
}

void ATPhotoPickerPreviewCell::downloadComplete() {
    hideRing();
    // The flags are cleared before the callback, so its receiver sees a local item, and a further
    // completion for the same item does not report again.
    if (model_ && model_->isICloud) {
        model_->iCloudDownloading = false;
        model_->isICloud = false;
        if (cellDownloadICloudAssetComplete)
            cellDownloadICloudAssetComplete(*this);
    }
}

void ATPhotoPickerPreviewCell::togglePlay() {
    // The selected state is the record of playing or paused. It is flipped first, and both the
    // player and the callback follow the new value.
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
    // Clearing the live photo makes the next requestLivePhoto load it again. Taking the view out
    // of the scroll view hands zooming back to the still.
    if (livePhotoView_ && livePhotoView_->livePhoto()) {
        livePhotoView_->setLivePhoto(nullptr);
        livePhotoView_->removeFromSuperview();
        imageView_->setHidden(false);
    }
    if (model_ && model_->type == ATPhotoItem::kGif) {
        // Releases the decoded frames, so the next requestGif decodes again. If the animation
        // never arrived there is no first frame, and the current picture stays.
        gifImage_.reset();
        imageView_->setImage(gifFirstFrame_ ? gifFirstFrame_ : imageView_->image());
    }
    dropPlayer();
}

std::shared_ptr<UIView> ATPhotoPickerPreviewCell::viewForZoomingInScrollView(UIScrollView&) {
    if (livePhotoView_ && livePhotoView_->superview())
        return livePhotoView_;
    return imageView_;
}

void ATPhotoPickerPreviewCell::resetScale() {
    scrollView_->setZoomScale(1, false);
}

void ATPhotoPickerPreviewCell::doubleTapAt(CGPoint) {
    // Any zoom above 1 goes back to 1, even one short of the maximum. The tapped point plays no
    // part.
    if (scrollView_->zoomScale() > 1)
        scrollView_->setZoomScale(1, true);
    else
        scrollView_->setZoomScale(scrollView_->maximumZoomScale, true);
}

void ATPhotoPickerPreviewCell::scrollViewDidZoom(UIScrollView& scroll) {
    CGSize content = scroll.contentSize();
    CGSize b = scroll.bounds().size;
    // Half the unused space is added on each axis to keep a small picture centred. For content of
    // 800 x 600 in 400 x 800 bounds, dx = 0 and dy = 100, so the centre is (400, 400), halfway
    // down the page.
    double dx = b.width > content.width ? (b.width - content.width) / 2 : 0;
    double dy = b.height > content.height ? (b.height - content.height) / 2 : 0;
    imageView_->setCenter(CGPointMake(content.width / 2 + dx, content.height / 2 + dy));
}
