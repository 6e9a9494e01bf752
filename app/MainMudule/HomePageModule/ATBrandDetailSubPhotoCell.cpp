// A gallery picture.
#include "MainMudule/HomePageModule/ATBrandDetailSubPhotoCell.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "packages/banner/BannerCarouselView.h"
#include "packages/webimage/UIImageView+WebCache.h"

namespace {
// Shows one gallery picture across a whole reusable grid cell. The constructor sets up the image
// view once, configUrl changes its picture each time the cell is given another item, and
// layoutSubviews keeps it as large as the content view.
const UIImagePtr& placeholder() {
    static const UIImagePtr image = UIImage_imageWithColor(UIColor_commonBackgroundColor());
    return image;
}
} // namespace

ATBrandDetailSubPhotoCell::ATBrandDetailSubPhotoCell(const std::string& reuseIdentifier)
    : UICollectionViewCell(reuseIdentifier), iconView_(std::make_shared<UIImageView>()) {
    iconView_->setContentMode(UIViewContentMode::scaleAspectFill);
    iconView_->setClipsToBounds(true);
    iconView_->layer().setBorderColor(UIColor_tableViewSeparatorColor());
    iconView_->layer().setBorderWidth(0.5);
    iconView_->layer().setCornerRadius(8);
    iconView_->setImage(placeholder());
    contentView()->addSubview(iconView_);
}

void ATBrandDetailSubPhotoCell::configUrl(const ATBrandDetailSubPhotoItem& item) {
    // Only web addresses are fetched; any other keeps the placeholder.
    if (BannerCarouselView::isFetchable(item.picUrl)) {
        sd_setImageWithURL(iconView_, item.picUrl, placeholder());
    } else {
        // A reused cell may still be loading the picture of its former item. Without the cancel,
        // that picture could arrive later and replace the placeholder set on the next line.
        sd_cancelCurrentImageLoad(iconView_);
        iconView_->setImage(placeholder());
    }
}

void ATBrandDetailSubPhotoCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    iconView_->setFrame(contentView()->bounds());
}
