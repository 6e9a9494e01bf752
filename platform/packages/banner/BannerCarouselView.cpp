// The banner carousel.
#include "packages/banner/BannerCarouselView.h"

#include "uikit/UIImage.h"
#include "uikit/UITapGestureRecognizer.h"

#include <cmath>

std::shared_ptr<BannerCarouselView> BannerCarouselView::cycleScrollViewWithFrame(CGRect frame) {
    auto view = std::make_shared<BannerCarouselView>(frame);
    view->build();
    return view;
}

void BannerCarouselView::build() {
    scroll_ = std::make_shared<UIScrollView>(bounds());
    scroll_->pagingEnabled = true;
    scroll_->showsHorizontalScrollIndicator = false;
    scroll_->showsVerticalScrollIndicator = false;
    scroll_->setBackgroundColor(UIColor::clearColor());
    addSubview(scroll_);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    std::weak_ptr<BannerCarouselView> weak = std::static_pointer_cast<BannerCarouselView>(shared_from_this());
    tap->addTarget(shared_from_this(), [weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapped();
    });
    scroll_->addGestureRecognizer(tap);
}

void BannerCarouselView::setLocalizationImageNamesGroup(const std::vector<std::string>& names) {
    names_ = names;
    for (auto& view : imageViews_)
        view->removeFromSuperview();
    imageViews_.clear();
    for (const std::string& name : names_) {
        auto image = std::make_shared<UIImageView>(UIImage::imageNamed(name));
        image->setContentMode(bannerImageViewContentMode);
        image->setClipsToBounds(true);
        scroll_->addSubview(image);
        imageViews_.push_back(image);
    }
    scroll_->setScrollEnabled(names_.size() > 1);
    setNeedsLayout();
}

long BannerCarouselView::currentIndex() const {
    const double width = bounds().size.width;
    if (width <= 0 || imageViews_.empty())
        return 0;
    const long index = std::lround(scroll_->contentOffset().x / width);
    return std::clamp(index, 0L, long(imageViews_.size()) - 1);
}

void BannerCarouselView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    scroll_->setFrame(bounds());
    for (std::size_t i = 0; i < imageViews_.size(); ++i)
        imageViews_[i]->setFrame(CGRectMake(size.width * double(i), 0, size.width, size.height));
    scroll_->setContentSize(CGSizeMake(size.width * double(imageViews_.size()), size.height));
}

void BannerCarouselView::tapped() {
    if (imageViews_.empty())
        return;
    if (auto d = delegate.lock())
        d->cycleScrollViewDidSelectItemAtIndex(*this, currentIndex());
}
