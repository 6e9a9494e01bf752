// BannerCarouselView: a row of banner pictures that pages sideways, one picture a page, each shown aspect-fill and
// clipped. Pictures are bundle images by name (`localizationImageNamesGroup`); a tap on the page shown tells the
// delegate its index. One picture is one static page: the carousel does not scroll then.
//
// Main thread only; the delegate is weak.
#pragma once

#include "uikit/UIImageView.h"
#include "uikit/UIScrollView.h"
#include "uikit/UIView.h"

#include <memory>
#include <string>
#include <vector>

class BannerCarouselView;

class BannerCarouselViewDelegate {
public:
    virtual ~BannerCarouselViewDelegate() = default;
    virtual void cycleScrollViewDidSelectItemAtIndex(BannerCarouselView&, long /*index*/) {}
};

class BannerCarouselView : public UIView {
public:
    static std::shared_ptr<BannerCarouselView> cycleScrollViewWithFrame(CGRect frame);
    explicit BannerCarouselView(CGRect frame) : UIView(frame) {}
    const char* className() const override { return "BannerCarouselView"; }

    std::weak_ptr<BannerCarouselViewDelegate> delegate;
    UIViewContentMode bannerImageViewContentMode = UIViewContentMode::scaleAspectFill;

    void setLocalizationImageNamesGroup(const std::vector<std::string>& names);
    const std::vector<std::string>& localizationImageNamesGroup() const { return names_; }
    // The page shown now.
    long currentIndex() const;
    const std::vector<std::shared_ptr<UIImageView>>& imageViews() const { return imageViews_; }

    void layoutSubviews() override;

private:
    void build();
    void tapped();

    std::vector<std::string> names_;
    std::shared_ptr<UIScrollView> scroll_;
    std::vector<std::shared_ptr<UIImageView>> imageViews_;
};
