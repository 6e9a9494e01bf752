// The playing-position bar.
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayProgressView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"

#include <algorithm>

// The played part is made here through its lazy getter, so it is a subview from the start and not
// only from the first layout.
std::shared_ptr<ATVideoPlayProgressView> ATVideoPlayProgressView::create(CGRect frame) {
    auto bar = std::make_shared<ATVideoPlayProgressView>(frame);
    bar->tintView();
    return bar;
}

const std::shared_ptr<UIView>& ATVideoPlayProgressView::tintView() {
    if (!tintView_) {
        tintView_ = std::make_shared<UIView>();
        tintView_->setBackgroundColor(UIColor_textYellowColor());
        addSubview(tintView_);
    }
    return tintView_;
}

void ATVideoPlayProgressView::setupTintColor(const UIColor& color) {
    tintView()->setBackgroundColor(color);
}

void ATVideoPlayProgressView::layoutSubviews() {
    UIView::layoutSubviews();
    // The width comes from the stored fraction, so a resized bar keeps its proportion: at 0.25, a
    // bar 320 wide gets a played part 80 wide.
    tintView()->setFrame(CGRectMake(0, 0, bounds().size.width * progress_, bounds().size.height));
}

void ATVideoPlayProgressView::updateProgress(double fraction, bool animated) {
    progress_ = std::clamp(fraction, 0.0, 1.0);
    // The played part's frame is set only in layoutSubviews. Without this mark, layoutIfNeeded in
    // the animation block would find nothing to do and the width would not move.
    setNeedsLayout();
    if (!animated)
        return;
    std::weak_ptr<ATVideoPlayProgressView> weak = strongSelf(this);
    UIView::animateWithDuration(0.5, [weak] {
        if (auto self = weak.lock())
            self->layoutIfNeeded();
    });
}
