// The pull-down refresh header.
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayRefreshNavView.h"

std::shared_ptr<ATVideoPlayRefreshNavView> ATVideoPlayRefreshNavView::create(CGRect frame) {
    auto view = std::make_shared<ATVideoPlayRefreshNavView>(frame);
    // commonInit makes the three subviews that layout, startAnimation and stopAnimation use
    // without a null check, so a header made by the constructor alone is not ready for use.
    view->commonInit();
    return view;
}

void ATVideoPlayRefreshNavView::commonInit() {
    setBackgroundColor(UIColor::clearColor());
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setText("下拉刷新内容");
    titleLabel_->setTextColor(UIColor::whiteColor());
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(NSTextAlignment::center);
    addSubview(titleLabel_);
    loadView_ = UIImageView::create(UIImage::imageNamed("icon_video_loading"));
    addSubview(loadView_);
    indicatorView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::white);
    indicatorView_->hidesWhenStopped = true;
    indicatorView_->setHidden(true);
    addSubview(indicatorView_);
}

void ATVideoPlayRefreshNavView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    titleLabel_->setFrame(CGRectMake(0, size.height - 44, size.width, 44));
    // Centre shared by the picture and the spinner: 22 up from the bottom is the middle of the 44
    // high title strip. At a width of 375 it lies at x = 345, so the 20 wide picture spans 335 to
    // 355.
    const CGPoint square = CGPointMake(size.width - 20 - 10, size.height - 22);
    // The picture keeps the turn the page gave it: only its place is set.
    loadView_->setBounds(CGRectMake(0, 0, 20, 20));
    // Bounds and centre do not depend on the transform. A frame would be the box around the turned
    // picture, so setting it would distort the size.
    loadView_->setCenter(square);
    indicatorView_->setFrame(CGRectMake(square.x - 10, square.y - 10, 20, 20));
}

void ATVideoPlayRefreshNavView::startAnimation() {
    titleLabel_->setHidden(true);
    loadView_->setHidden(true);
    indicatorView_->setHidden(false);
    indicatorView_->startAnimating();
}

void ATVideoPlayRefreshNavView::stopAnimation() {
    titleLabel_->setHidden(false);
    // Undoes the turn left over from the pull; layoutSubviews leaves the transform alone, so it
    // would otherwise stay.
    loadView_->setTransform(CGAffineTransformIdentity);
    loadView_->setHidden(false);
    indicatorView_->stopAnimating();
    indicatorView_->setHidden(true);
}
