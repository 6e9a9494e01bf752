// ATPhotoPickerPreviewCell: one full-screen page of the preview pager and of the chosen-photo preview: the item's
// picture fitted to the page inside a zooming scroll view (double tap zooms to the maximum and back), a quick
// preview first and, on the current page only (requestHDImage), the high-quality picture, a live photo played once
// (again each time the page becomes current), a GIF's animation (decoded once while the page stays on screen) or a
// video behind its play button, looping until paused; a progress ring while an iCloud item downloads.
// cancelRequest stops the request in flight and all playback: a GIF is left on its still first frame, a live photo
// on its still, a video's player is let go. A page reused for another item cancels what the previous item started;
// late answers for another item are dropped. Main thread only.
#pragma once

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoItem.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerHelper.h"
#include "foundation/NSNotificationCenter.h"
#include "media/photos/PHLivePhotoView.h"
#include "media/video/AVPlayer.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UICollectionViewCell.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/views/UIScrollView.h"

#include <functional>
#include <memory>

class ATCircleProgressView;

class ATPhotoPickerPreviewCell : public UICollectionViewCell, public UIScrollViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "DatePreviewCellId";
    explicit ATPhotoPickerPreviewCell(CGRect frame = CGRectZero);
    ~ATPhotoPickerPreviewCell() override;
    // A cell with its play button and tap recognisers wired.
    static std::shared_ptr<ATPhotoPickerPreviewCell> create();
    const char* className() const override { return "ATPhotoPickerPreviewCell"; }

    std::function<void(bool playing)> cellDidPlayVideoBtn;
    std::function<void(ATPhotoPickerPreviewCell&)> cellDownloadICloudAssetComplete;
    std::function<void()> cellTapClick;

    void setModel(const ATPhotoItemPtr& item);
    const ATPhotoItemPtr& model() const { return model_; }
    void requestHDImage();
    void cancelRequest();
    void resetScale();
    void doubleTapAt(CGPoint pointInImage);

    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIButton>& videoPlayBtn() const { return videoPlayBtn_; }
    const std::shared_ptr<PHLivePhotoView>& livePhotoView() const { return livePhotoView_; }
    const AVPlayerRef& player() const { return player_; }
    const UIImagePtr& gifImage() const { return gifImage_; }
    bool progressShown() const;
    PHImageRequestID requestID() const { return requestID_; }
    // The picture's frame on the page, and the zoom limit, for an image size on a page size.
    static CGRect fittedFrame(CGSize image, CGSize page, double* maximumZoom);

    void layoutSubviews() override;
    void prepareForReuse() override;
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override;
    void scrollViewDidZoom(UIScrollView& scroll) override;

private:
    void showImage(const UIImagePtr& image);
    void layoutImage();
    void downloadComplete();
    void togglePlay();
    void wireActions();
    void hideRing();
    CGSize quickPreviewSize() const;
    void requestLivePhoto();
    void requestGif();
    void requestVideo();
    void showLivePhoto(const std::shared_ptr<PHLivePhoto>& live);
    void showGif(const UIImagePtr& gif);
    // A player over the video, looping at its end.
    void adoptPlayer(AVPlayerRef player);
    void dropPlayer();
    template <typename R>
    ATCloudRequestCallbacks<R> callbacks(std::function<void(ATPhotoPickerPreviewCell&, R)> completion);

    ATPhotoItemPtr model_;
    PHImageRequestID requestID_ = 0;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIButton> videoPlayBtn_;
    std::shared_ptr<ATCircleProgressView> progressView_;
    UIImagePtr gifFirstFrame_;
    UIImagePtr gifImage_;
    std::shared_ptr<PHLivePhotoView> livePhotoView_;
    AVPlayerRef player_;
    NSNotificationToken endToken_{};
    std::shared_ptr<AVPlayerLayer> playerLayer_;
};
