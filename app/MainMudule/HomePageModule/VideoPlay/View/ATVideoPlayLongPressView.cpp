// The long-press sheet.
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayLongPressView.h"

#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UITapGestureRecognizer.h"

// Builds a dimmed sheet with one button in a container and reports taps through two optional
// blocks. commonInit leaves the container at its starting place, and showAnimation, called
// afterwards, moves it to its final one. Closing the sheet is left to the owner's blocks.
std::shared_ptr<ATVideoPlayLongPressView> ATVideoPlayLongPressView::create(CGRect frame) {
    auto view = std::make_shared<ATVideoPlayLongPressView>(frame);
    view->commonInit();
    return view;
}

void ATVideoPlayLongPressView::commonInit() {
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    std::weak_ptr<ATVideoPlayLongPressView> weak = strongSelf(this);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addAction([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock(); self && self->didTapLongPressViewBlock)
            self->didTapLongPressViewBlock();
    });
    addGestureRecognizer(tap);

    // Sized from the screen, not from the view's frame, so the default zero frame works too. This
    // is the start of the rise: y 406 on a screen 812 pt high.
    containerView_ = std::make_shared<UIView>(CGRectMake(0, screen.height * 0.5, screen.width, 90));
    containerView_->setBackgroundColor(UIColor::clearColor());
    addSubview(containerView_);
    unlikeBtn_ = ATVerticalButton::create(CGRectMake(screen.width * 0.5 - 30, 0, 60, 80));
    unlikeBtn_->setImage(UIImage::imageNamed("icon_uninterested_normal"), UIControlStateNormal);
    unlikeBtn_->setImage(UIImage::imageNamed("icon_uninterested_pressed"), UIControlStateHighlighted);
    unlikeBtn_->setTitle("不感兴趣", UIControlStateNormal);
    unlikeBtn_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    unlikeBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    // The blocks are looked up at the moment of the tap, so the owner can set or replace them
    // after creation.
    unlikeBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock(); self && self->didClickUnLikeBtnBlock)
                self->didClickUnLikeBtnBlock();
        },
        UIControlEventTouchUpInside);
    containerView_->addSubview(unlikeBtn_);
}

// Only the end position is set here, the start being the frame from commonInit: on an 812 pt
// screen the container rises from 406 to 306. A second call fades it in again without a rise, as
// it is already in place.
void ATVideoPlayLongPressView::showAnimation() {
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    containerView_->setAlpha(0);
    std::weak_ptr<UIView> container = containerView_;
    UIView::animateWithDuration(0.25, 0, 0, [container, screen] {
        if (auto c = container.lock()) {
            c->setAlpha(1);
            c->setFrame(CGRectMake(0, screen.height * 0.5 - 100, screen.width, 90));
        }
    });
}
