// ATPhotoPickerPicListCell: one square of the picker's grid: the thumbnail, a kind label ("GIF", "Live" or the
// video's duration) over a dark strip, the numbered selection badge, a cloud mark and veil for cloud-only items, a
// white veil over items that can no longer be picked, and a progress ring while a cloud item downloads.
//
// The cell keeps the ids of its thumbnail request and its download. A reload of a cell whose item is downloading
// keeps that item's running request (its id stays in the item and the cell) and never starts a second one; a late
// thumbnail is shown only while the cell still shows the same item. Main thread only.
#pragma once

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoItem.h"
#include "uikit/controls/UICollectionViewCell.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/CAGradientLayer.h"

#include <memory>

class ATDownloadProgressView;
class ATPhotoPickerManager;
class ATPhotoPickerPicListCell;

class ATPhotoPickerPicListCellDelegate {
public:
    virtual ~ATPhotoPickerPicListCellDelegate() = default;
    virtual void picListCellRequestICloudAssetComplete(ATPhotoPickerPicListCell&) {}
};

class ATPhotoPickerPicListCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ATPhotoPickerPicListCellId";
    explicit ATPhotoPickerPicListCell(CGRect frame = CGRectZero);
    ~ATPhotoPickerPicListCell() override;
    const char* className() const override { return "ATPhotoPickerPicListCell"; }

    std::weak_ptr<ATPhotoPickerManager> manager;
    std::weak_ptr<ATPhotoPickerPicListCellDelegate> delegate;

    void configPicListCell(const ATPhotoItemPtr& item, std::uint64_t selectedStatus, std::uint64_t viewType);
    void configSelectedStatus(bool selected, std::uint64_t viewType);
    // Draws the badge; selected pops it.
    void configSelectedStatus(bool selected);
    void startRequestICloudAsset();
    void downloadError(const PHImageInfo& info);
    void cancelRequest();

    const ATPhotoItemPtr& photoItem() const { return photoItem_; }
    PHImageRequestID requestID() const { return requestID_; }
    PHImageRequestID iCloudRequestID() const { return iCloudRequestID_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& stateLabel() const { return stateLb_; }
    const std::shared_ptr<UIImageView>& selectStatusView() const { return selectStatusView_; }
    const std::shared_ptr<UILabel>& selectIndexLabel() const { return selectIndexLabel_; }
    const std::shared_ptr<UIImageView>& iCloudIcon() const { return iCloudIcon_; }
    bool iCloudVeilShown() const { return !iCloudMaskLayer_->isHidden(); }
    bool unableSelectVeilShown() const { return !unableSelectMaskLayer_->isHidden(); }
    const std::shared_ptr<ATDownloadProgressView>& downloadView() const { return downloadView_; }

    void layoutSubviews() override;
    void prepareForReuse() override;

private:
    void showThumbnail(const ATPhotoItemPtr& item);
    void configVeil(std::uint64_t selectedStatus);
    void downloadFinished();

    PHImageRequestID requestID_ = 0;
    PHImageRequestID iCloudRequestID_ = 0;
    ATPhotoItemPtr photoItem_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIView> maskView_;
    std::shared_ptr<UILabel> stateLb_;
    std::shared_ptr<CAGradientLayer> bottomMaskLayer_;
    std::shared_ptr<UIImageView> selectStatusView_;
    std::shared_ptr<UILabel> selectIndexLabel_;
    std::shared_ptr<UIImageView> iCloudIcon_;
    std::shared_ptr<CALayer> iCloudMaskLayer_;
    std::shared_ptr<CALayer> unableSelectMaskLayer_;
    std::shared_ptr<CALayer> videoMaskLayer_;
    std::shared_ptr<ATDownloadProgressView> downloadView_;
};
