// The feed's loading and failure cover.
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayListLoadView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"

#include <cmath>

// Shows either a spinner or an error group over a plain background, and switches between them with
// a few state methods. loadingFailed and finishLoading both stop the spinner and differ in whether
// the error group is shown. A retry returns to the spinner and then hands over to the owner's
// block, which is expected to start the load and report its end through one of those two methods.
std::shared_ptr<ATVideoPlayListLoadView> ATVideoPlayListLoadView::create(CGRect frame) {
    auto view = std::make_shared<ATVideoPlayListLoadView>(frame);
    view->commonInit();
    return view;
}

void ATVideoPlayListLoadView::commonInit() {
    setBackgroundColor(UIColor_colorWithHexString("161824", 1));
    loadView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::white);
    // Stopping the spinner also hides it, which is why stopAnimation and showFailure do not hide
    // it themselves.
    loadView_->hidesWhenStopped = true;
    addSubview(loadView_);
    failView_ = UIImageView::create(UIImage::imageNamed("pic_placeholder_noNet"));
    addSubview(failView_);
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setText("网络错误");
    titleLabel_->setTextColor(UIColor::whiteColor());
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(NSTextAlignment::center);
    addSubview(titleLabel_);
    subTitleLabel_ = std::make_shared<UILabel>();
    subTitleLabel_->setText("请检查网络连接后重试");
    subTitleLabel_->setTextColor(UIColor_textLightGrayColor());
    subTitleLabel_->setFont(UIFont::systemFontOfSize(13));
    subTitleLabel_->setTextAlignment(NSTextAlignment::center);
    addSubview(subTitleLabel_);
    retryBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    retryBtn_->setBackgroundColor(UIColor::clearColor());
    retryBtn_->setTitle("重试", UIControlStateNormal);
    retryBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    retryBtn_->setTitleColor(UIColor_buttonNormalBackgroundColor(), UIControlStateNormal);
    retryBtn_->setTitleColor(UIColor_buttonHighlightedBackgroundColor(), UIControlStateHighlighted);
    retryBtn_->layer().setCornerRadius(18);
    retryBtn_->setClipsToBounds(true);
    retryBtn_->layer().setBorderWidth(0.5);
    retryBtn_->layer().setBorderColor(UIColor_buttonNormalBackgroundColor());
    // The button belongs to this view and keeps the closure, so the capture is weak to avoid a
    // cycle.
    std::weak_ptr<ATVideoPlayListLoadView> weak = strongSelf(this);
    retryBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->didClickRetryBtn();
        },
        UIControlEventTouchUpInside);
    addSubview(retryBtn_);
}

// The title is centred and the rest hangs from it, so it must be placed first. With a centre at y
// 400 and text heights of 21 and 16, the title starts at 389.5, the subtitle at 415.5, the button
// at 458.5 and the picture at 227.5.
void ATVideoPlayListLoadView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    const CGPoint centre = CGPointMake(size.width / 2, size.height / 2);
    loadView_->setCenter(centre);
    const double titleHeight = std::ceil(titleLabel_->intrinsicContentSize().height);
    titleLabel_->setFrame(CGRectMake(0, centre.y - titleHeight / 2, size.width, titleHeight));
    const double subHeight = std::ceil(subTitleLabel_->intrinsicContentSize().height);
    subTitleLabel_->setFrame(CGRectMake(0, CGRectGetMaxY(titleLabel_->frame()) + 5, size.width, subHeight));
    retryBtn_->setFrame(CGRectMake(centre.x - 65, CGRectGetMaxY(subTitleLabel_->frame()) + 27, 130, 36));
    failView_->setFrame(CGRectMake(centre.x - 147.0 / 2, titleLabel_->frame().origin.y - 22 - 140, 147, 140));
}

// Toggles the four error elements together; the spinner is handled apart by its callers.
void ATVideoPlayListLoadView::showFailure(bool shown) {
    for (const auto& view :
         std::initializer_list<std::shared_ptr<UIView>>{titleLabel_, subTitleLabel_, retryBtn_, failView_})
        view->setHidden(!shown);
}

void ATVideoPlayListLoadView::startAnimation() {
    loadView_->setHidden(false);
    loadView_->startAnimating();
    showFailure(false);
}

// Leaves the error group as it was; use loadingFailed or finishLoading to settle both.
void ATVideoPlayListLoadView::stopAnimation() {
    loadView_->stopAnimating();
}

void ATVideoPlayListLoadView::loadingFailed() {
    stopAnimation();
    showFailure(true);
}

// The cover stays in the hierarchy with its background, so taking it away is up to the owner.
void ATVideoPlayListLoadView::finishLoading() {
    stopAnimation();
    showFailure(false);
}

void ATVideoPlayListLoadView::didClickRetryBtn() {
    // Runs before the block, so that a block that fails at once and calls loadingFailed has the
    // last word; in the other order the spinner would replace the error.
    beginLoading();
    if (didClickRetryBtnBlock)
        didClickRetryBtnBlock();
}
