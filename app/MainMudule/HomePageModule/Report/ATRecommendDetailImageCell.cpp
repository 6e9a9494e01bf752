// The report picture tile.
#include "MainMudule/HomePageModule/Report/ATRecommendDetailImageCell.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/ImageCodec.h"
#include "uikit/UIImage.h"
#include "uikit/UIScreen.h"
#include "uikit/UITapGestureRecognizer.h"

ATRecommendDetailImageCell::ATRecommendDetailImageCell(const std::string& reuseIdentifier)
    : UICollectionViewCell(reuseIdentifier) {
    setBackgroundColor(UIColor::clearColor());
    imageView_ = UIImageView::create(nullptr);
    imageView_->setContentMode(UIViewContentMode::scaleAspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->layer().setCornerRadius(6);
    deleteBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    deleteBtn_->setImage(UIImage::imageNamed("icon_delete_pictures_normal"), UIControlStateNormal);
    indicatorView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::gray);
    indicatorView_->hidesWhenStopped = true;
    reqLabel_ = UILabel::create();
    reqLabel_->setText("点击重新加载");
    reqLabel_->setFont(UIFont::systemFontOfSize(12));
    reqLabel_->setTextColor(UIColor_textDarkGrayColor());
    reqLabel_->setTextAlignment(NSTextAlignment::center);
    reqLabel_->setHidden(true);
    reqLabel_->setUserInteractionEnabled(true);
    for (const std::shared_ptr<UIView>& v :
         std::initializer_list<std::shared_ptr<UIView>>{imageView_, indicatorView_, reqLabel_, deleteBtn_})
        contentView()->addSubview(v);
}

std::shared_ptr<ATRecommendDetailImageCell> ATRecommendDetailImageCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<ATRecommendDetailImageCell>(reuseIdentifier);
    std::weak_ptr<ATRecommendDetailImageCell> weak = cell;
    cell->deleteBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->clickDeleteBtn();
        },
        UIControlEventTouchUpInside);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(cell, [weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapReqLabel();
    });
    cell->reqLabel_->addGestureRecognizer(tap);
    return cell;
}

void ATRecommendDetailImageCell::configImageItem(const std::shared_ptr<ATRecommendDetailImageItem>& record,
                                                 bool hideDelete) {
    item = record;
    deleteBtn_->setHidden(hideDelete || !record || record->isDefalut);
    if (!record)
        return;
    if (record->isDefalut) {
        sd_cancelCurrentImageLoad(imageView_);
        imageView_->setImage(UIImage::imageNamed("icon_add_pictures_normal"));
        indicatorView_->stopAnimating();
        reqLabel_->setHidden(true);
        return;
    }
    if (!record->fileUrl.empty()) {
        loadRemote();
        return;
    }
    indicatorView_->stopAnimating();
    reqLabel_->setHidden(true);
    sd_cancelCurrentImageLoad(imageView_);
    const double side = std::max(bounds().size.width, 78.0) * UIScreen::mainScreen().scale();
    CGImageRef picture = ImageCodec::decodeFileFitting(record->filepath, unsigned(side), unsigned(side));
    imageView_->setImage(picture ? UIImage::imageWithCGImage(picture) : nullptr);
}

void ATRecommendDetailImageCell::loadRemote() {
    indicatorView_->startAnimating();
    reqLabel_->setHidden(true);
    std::weak_ptr<ATRecommendDetailImageCell> weak =
        std::static_pointer_cast<ATRecommendDetailImageCell>(shared_from_this());
    const std::string url = item ? item->fileUrl : std::string();
    sd_setImageWithURL(
        imageView_, url, UIImage_imageWithColor(UIColor_commonBackgroundColor()),
        [weak, url](UIImagePtr, const std::optional<SDWebImageError>& error, SDImageCacheType, const std::string&) {
            auto self = weak.lock();
            if (!self || !self->item || self->item->fileUrl != url)
                return;
            self->indicatorView_->stopAnimating();
            self->reqLabel_->setHidden(!error.has_value());
        });
}

void ATRecommendDetailImageCell::tapReqLabel() {
    if (item && !item->fileUrl.empty())
        loadRemote();
}

void ATRecommendDetailImageCell::clickDeleteBtn() {
    imageView_->setImage(nullptr);
    sd_cancelCurrentImageLoad(imageView_);
    if (clickDeleteBlock)
        clickDeleteBlock(item);
}

void ATRecommendDetailImageCell::prepareForReuse() {
    UICollectionViewCell::prepareForReuse();
    imageView_->setImage(nullptr);
    sd_cancelCurrentImageLoad(imageView_);
    indicatorView_->stopAnimating();
}

void ATRecommendDetailImageCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    imageView_->setFrame(CGRectMake(0, 0, size.width, size.height));
    deleteBtn_->setFrame(CGRectMake(size.width - 17, 0, 17, 17));
    indicatorView_->setFrame(CGRectMake((size.width - 20) / 2, (size.height - 20) / 2, 20, 20));
    reqLabel_->setFrame(CGRectMake(0, (size.height - 50) / 2, size.width, 50));
}
