// ATPhotoPickerPreviewCell: one full-screen page of the preview pager and of the chosen-photo preview: the item's
// picture fitted to the page inside a zooming scroll view (double tap zooms to the maximum around the point and
// back), a quick preview first and, on the current page only (requestHDImage), the high-quality picture, a GIF's
// animation or a video's first frame with its play button; a progress ring while an iCloud item downloads.
// A page reused for another item cancels what the previous item started; late answers for another item are dropped.
// Main thread only.
#pragma once

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoItem.h"
#include "media/video/AVPlayer.h"
#include "uikit/UIButton.h"
#include "uikit/UICollectionViewCell.h"
#include "uikit/UIImageView.h"
#include "uikit/UIScrollView.h"

#include <functional>
#include <memory>

class ATCircleProgressView;

class ATPhotoPickerPreviewCell : public UICollectionViewCell, public UIScrollViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "DatePreviewCellId";
    explicit ATPhotoPickerPreviewCell(CGRect frame = CGRectZero);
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
    bool progressShown() const;
    PHImageRequestID requestID() const { return requestID_; }
    // The picture's frame on the page, and the zoom limit, for an image size on a page size.
    static CGRect fittedFrame(CGSize image, CGSize page, double* maximumZoom);

    void layoutSubviews() override;
    void prepareForReuse() override;
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return imageView_; }
    void scrollViewDidZoom(UIScrollView& scroll) override;

private:
    void showImage(const UIImagePtr& image);
    void layoutImage();
    void downloadComplete();
    void togglePlay();
    void wireActions();
    void hideRing();

    ATPhotoItemPtr model_;
    PHImageRequestID requestID_ = 0;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIButton> videoPlayBtn_;
    std::shared_ptr<ATCircleProgressView> progressView_;
    UIImagePtr gifFirstFrame_;
    AVPlayerRef player_;
    std::shared_ptr<AVPlayerLayer> playerLayer_;
    bool laidOut_ = false;
};
