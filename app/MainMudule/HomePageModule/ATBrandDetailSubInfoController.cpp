// The brand's intro page.
#include "MainMudule/HomePageModule/ATBrandDetailSubInfoController.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "packages/attributed/AttributedStringBuilder.h"

#include <cmath>

// Shows the intro text in a scroll view sized to it, and passes each scroll on to the pager. The
// views are built once on load, and each layout pass measures the text again for the current
// width.
void ATBrandDetailSubInfoController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    scroll_ = UIScrollView::create(view()->bounds());
    scroll_->setBackgroundColor(UIColor::whiteColor());
    scroll_->showsHorizontalScrollIndicator = false;
    scroll_->showsVerticalScrollIndicator = false;
    scroll_->delegate = std::shared_ptr<UIScrollViewDelegate>(strongSelf(this));
    view()->addSubview(scroll_);
    label_ = std::make_shared<UILabel>();
    label_->setNumberOfLines(0);
    label_->setAttributedText(AttributedStringBuilder()
                                  .append(detailText_.value_or(""))
                                  .font(UIFont::systemFontOfSize(15))
                                  .color(UIColor_textBlackColor())
                                  .lineSpacing(5)
                                  .build());
    scroll_->addSubview(label_);
}

void ATBrandDetailSubInfoController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    scroll_->setFrame(CGRectMake(0, 0, size.width, size.height));
    // 16 on each side: 390 leaves 358. Never negative, even before the view has a size.
    const double width = std::max(0.0, size.width - 32);
    // Rounded up so the last line is not clipped, with at least 20 for an empty text.
    const double textHeight = std::max(20.0, std::ceil(label_->intrinsicContentSizeForWidth(width).height));
    label_->setFrame(CGRectMake(16, 20, width, textHeight));
    scroll_->setContentSize(CGSizeMake(size.width, 20 + textHeight + 30));
}

std::shared_ptr<UIScrollView> ATBrandDetailSubInfoController::listScrollView() {
    // Forces the view to load; before viewDidLoad scroll_ is null.
    view();
    return scroll_;
}

void ATBrandDetailSubInfoController::scrollViewDidScroll(UIScrollView& scroll) {
    // An empty std::function would throw when called, and scrolling can precede the pager's
    // registration.
    if (scrollCallback)
        scrollCallback(scroll);
}
