// One page of the feed.
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayControlView.h"

#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayHelper.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/drawing/CAAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Builds and drives one video page: picture layers at the back, controls above them, and two
// delayed calls that can each be cancelled alone. commonInit creates the subviews once,
// setVideoItem refills them for another video, and layoutSubviews derives the frames from the
// bounds, the bottom insets and pauseShown_. Taps on the page pass through a double-tap filter to
// the delegate or to favoriteView_, whose callbacks adjust the count in the shared item.
// startLoading and stopLoading swap the progress bar for a loading line.
constexpr CGSize kPauseHidden{144, 195};
constexpr CGSize kPauseShown{48, 65};

UIFont countFont() {
    return UIFont_at_regularFontOrSystemOfSize(12);
}

void dressCountLabel(UILabel& label) {
    label.setTextColor(UIColor::whiteColor());
    label.setFont(countFont());
    label.setTextAlignment(NSTextAlignment::center);
    label.layer().setShadowColor(UIColor::colorWithWhite(0, 0.2));
    label.layer().setShadowOpacity(1);
    label.layer().setShadowOffset(CGSizeMake(1.5, 1.5));
    label.layer().setShadowRadius(0);
}

} // namespace

// Construction has two steps because commonInit takes a weak reference to the view, which needs a
// shared_ptr that already owns it.
std::shared_ptr<ATVideoPlayControlView> ATVideoPlayControlView::initVideoPlayControlView(bool shouldDisplayBackView) {
    auto view = std::make_shared<ATVideoPlayControlView>(shouldDisplayBackView);
    view->commonInit();
    return view;
}

// Numbers below 10000 are printed whole; from there on the count is divided by 10000 and rounded
// to one decimal, so 9999 stays "9999", 12345 gives "1.2万" and 99999 gives "10.0万". The largest
// int32 gives "214748.4万", which fits the buffer.
std::string ATVideoPlayControlView::likeCountText(std::int32_t n) {
    if (n < 10000)
        return std::to_string(n);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f万", n / 10000.0);
    return text;
}

void ATVideoPlayControlView::commonInit() {
    setBackgroundColor(UIColor::clearColor());
    // The view owns the controls that hold the closures below, so a strong capture would form a
    // cycle and keep the page alive for good.
    std::weak_ptr<ATVideoPlayControlView> weak = strongSelf(this);
    coverImgView_ = UIImageView::create();
    coverImgView_->setContentMode(UIViewContentMode::scaleAspectFit);
    coverImgView_->setClipsToBounds(true);
    coverImgView_->setBackgroundColor(UIColor_colorWithHexString("161824", 1));
    addSubview(coverImgView_);
    pauseView_ = UIImageView::create(UIImage::imageNamed("icon_shortVideo_play_suspend"));
    pauseView_->setHidden(true);
    addSubview(pauseView_);
    favoriteLabel_ = std::make_shared<UILabel>();
    dressCountLabel(*favoriteLabel_);
    addSubview(favoriteLabel_);
    favoriteView_ = ATFavoriteAnimationView::create();
    favoriteView_->delegate = weak;
    addSubview(favoriteView_);
    commentBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    commentBtn_->setImage(UIImage::imageNamed("icon_course_comment_normal"), UIControlStateNormal);
    commentBtn_->setImage(UIImage::imageNamed("icon_course_comment_pressed"), UIControlStateHighlighted);
    // Moves the icon up 10 pt within the button, leaving room for the count label that
    // layoutSubviews puts in its lowest 14 pt.
    commentBtn_->setImageEdgeInsets(UIEdgeInsetsMake(-10, 0, 10, 0));
    commentBtn_->setHidden(true);
    commentBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                if (auto d = self->delegate.lock())
                    d->controlViewDidClickCommentBtn();
        },
        UIControlEventTouchUpInside);
    commentLabel_ = std::make_shared<UILabel>();
    commentLabel_->setText("0");
    dressCountLabel(*commentLabel_);
    commentLabel_->setHidden(true);
    commentBtn_->addSubview(commentLabel_);
    addSubview(commentBtn_);
    avatarContainerView_ = std::make_shared<UIView>();
    auto avatarTap = std::make_shared<UITapGestureRecognizer>();
    avatarTap->addAction([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            if (auto d = self->delegate.lock())
                d->controlViewDidClickAvatarView(*self);
    });
    avatarContainerView_->addGestureRecognizer(avatarTap);
    avatarView_ = UIImageView::create();
    avatarView_->setContentMode(UIViewContentMode::scaleAspectFit);
    avatarView_->setBackgroundColor(UIColor_commonBackgroundColor());
    // Half of the 50 pt side set in layoutSubviews, so the clipped avatar is a circle; change both
    // together.
    avatarView_->layer().setCornerRadius(25);
    avatarView_->setClipsToBounds(true);
    avatarView_->layer().setBorderColor(UIColor::clearColor());
    avatarView_->setHidden(true);
    avatarContainerView_->addSubview(avatarView_);
    addSubview(avatarContainerView_);
    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setTextColor(UIColor::whiteColor());
    nameLabel_->setFont(UIFont::boldSystemFontOfSize(16));
    nameLabel_->setTextAlignment(NSTextAlignment::left);
    nameLabel_->setNumberOfLines(1);
    addSubview(nameLabel_);
    contentLabel_ = std::make_shared<UILabel>();
    contentLabel_->setTextColor(UIColor::whiteColor());
    contentLabel_->setFont(UIFont::systemFontOfSize(16));
    contentLabel_->setTextAlignment(NSTextAlignment::left);
    // No line limit here: the height is bounded by the 100 pt cap in layoutSubviews.
    contentLabel_->setNumberOfLines(0);
    addSubview(contentLabel_);

    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addAction([weak](UIGestureRecognizer& g) {
        if (auto self = weak.lock())
            self->controlViewDidClick(g);
    });
    addGestureRecognizer(tap);
    // From here on progressView_ is non-null, which layoutSubviews and the loading methods rely on
    // without a check.
    renewProgressView();
}

// In all four cases this is bottomBarInset plus 14, which keeps the texts 14 pt above the bar's
// base line. Change the two methods together.
double ATVideoPlayControlView::bottomTextInset() const {
    const bool inset = ATHasHomeIndicatorInset();
    if (shouldDisplayBackView_)
        return inset ? 48 : 14;
    return inset ? 97 : 63;
}

// The home indicator adds 34, and a page without the back view adds 49, so the four results are 0,
// 34, 49 and 83.
double ATVideoPlayControlView::bottomBarInset() const {
    const bool inset = ATHasHomeIndicatorInset();
    if (shouldDisplayBackView_)
        return inset ? 34 : 0;
    return inset ? 83 : 49;
}

// Places the elements from the bottom up, so the order of the statements matters: the like button
// is set from its label, the avatar from the like button, the text width from the avatar, and the
// title from the description.
void ATVideoPlayControlView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    const double b1 = bottomTextInset(), b2 = bottomBarInset();
    const CGRect whole = CGRectMake(0, 0, size.width, size.height);
    coverImgView_->setFrame(whole);
    if (auto player = playerView_.lock())
        player->setFrame(whole);
    // The flag chooses the icon's size, so showPlayBtn can animate the change by running a layout
    // pass inside its animation block.
    const CGSize pause = pauseShown_ ? kPauseShown : kPauseHidden;
    pauseView_->setFrame(
        CGRectMake((size.width - pause.width) / 2, (size.height - pause.height) / 2, pause.width, pause.height));

    // On a 375 x 812 page with a text inset of 97, the axis is 342, the count starts at y 696, the
    // like button at 662 and the avatar at 583.
    const double axis = size.width - 8 - 25; // the avatar area's vertical axis
    favoriteLabel_->setFrame(CGRectMake(axis - 30, size.height - b1 - 19, 60, 19));
    favoriteView_->setFrame(CGRectMake(axis - 17, favoriteLabel_->frame().origin.y - 34, 34, 34));
    avatarContainerView_->setFrame(CGRectMake(axis - 25, favoriteView_->frame().origin.y - 29 - 50, 50, 50));
    avatarView_->setFrame(CGRectMake(0, 0, 50, 50));
    // This frame overlaps the like button and its count, so the two cannot be shown together;
    // commonInit leaves the comment button hidden.
    commentBtn_->setFrame(CGRectMake(axis - 25, size.height - b1 - 50, 50, 50));
    commentLabel_->setFrame(CGRectMake(0, 50 - 14, 50, 14));

    const double textLeft = 8, textRight = avatarContainerView_->frame().origin.x - 10;
    // Clamped at 0 because a very narrow view, such as one not sized yet, would give a negative
    // width. At 375 pt the avatar starts at 317, the text ends at 307 and the width is 299.
    const double textWidth = std::max(0.0, textRight - textLeft);
    const double contentHeight =
        std::min(100.0, std::ceil(contentLabel_->sizeThatFits(CGSizeMake(textWidth, 1e6)).height));
    contentLabel_->setFrame(CGRectMake(textLeft, size.height - b1 - contentHeight, textWidth, contentHeight));
    const double nameHeight = std::ceil(nameLabel_->intrinsicContentSize().height);
    nameLabel_->setFrame(CGRectMake(textLeft, contentLabel_->frame().origin.y - 8 - nameHeight, textWidth, nameHeight));

    progressView_->setFrame(CGRectMake(0, size.height - b2 - 1.5, size.width, 1.5));
    if (loadingView_) {
        // The line is 1 x 1 and stretched by its animation; its place is the layout's.
        loadingView_->setTransform(CGAffineTransformIdentity);
        loadingView_->setFrame(CGRectMake((size.width - 1) / 2, size.height - b2 - 1, 1, 1));
    }
}

// Swaps in a new bar rather than rewinding the old one, so no earlier progress carries over. The
// new bar starts visible and on top of its siblings; a caller that needs it hidden has to hide it
// again.
void ATVideoPlayControlView::renewProgressView() {
    if (progressView_)
        progressView_->removeFromSuperview();
    progressView_ = ATVideoPlayProgressView::create();
    progressView_->setupBgColor(UIColor::clearColor());
    progressView_->setupTintColor(UIColor_textYellowColor());
    addSubview(progressView_);
    setNeedsLayout();
}

// Refills the page for another video. A null item is allowed: it clears the title and description,
// resets the like button and shows a count of 0. The item is kept by shared pointer, so later
// count changes are seen by its other holders.
void ATVideoPlayControlView::setVideoItem(const ATPlayVideoItemRef& item) {
    videoItem_ = item;
    renewProgressView();
    sd_setImageWithURL(coverImgView_, item ? item->videoImgUrl : std::string());
    avatarView_->setImage(UIImage_imageWithColor(UIColor_commonBackgroundColor()));
    nameLabel_->setText(item ? item->title : std::string());
    contentLabel_->setText(item ? item->remark : std::string());
    favoriteView_->resetViewStatusWithIsLike(item && item->isLike);
    refreshFavariteNumInfo();
    setNeedsLayout();
}

void ATVideoPlayControlView::refreshFavariteNumInfo() {
    favoriteLabel_->setText(likeCountText(videoItem_ ? videoItem_->likeNums : 0));
}

// The second sendSubviewToBack puts the cover below the player, so the cover shows until the
// player draws over it. Swapping the two calls would hide the video. The page keeps just a weak
// reference, since the view hierarchy holds the player; a null player is ignored.
void ATVideoPlayControlView::setupPlayerView(const std::shared_ptr<UIView>& playerView) {
    if (!playerView)
        return;
    playerView->removeFromSuperview();
    addSubview(playerView);
    sendSubviewToBack(playerView);
    sendSubviewToBack(coverImgView_);
    playerView_ = playerView;
    playerView->setFrame(bounds());
}

void ATVideoPlayControlView::startLoading() {
    std::weak_ptr<ATVideoPlayControlView> weak = strongSelf(this);
    // The half-second delay keeps short loads from flashing the line. loadingTarget_ identifies
    // the call, so stopLoading can cancel it without touching a pending single tap.
    RunLoop::main().performAfter(std::weak_ptr<void>(loadingTarget_), 0.5, [weak] {
        if (auto self = weak.lock())
            self->delayDisplayLoadingView();
    });
    progressView_->setHidden(true);
    bringSubviewToFront(progressView_);
}

void ATVideoPlayControlView::delayDisplayLoadingView() {
    if (!loadingView_) {
        loadingView_ = std::make_shared<UIView>();
        loadingView_->setBackgroundColor(UIColor::whiteColor());
        addSubview(loadingView_);
        // Gives the new line its 1 x 1 frame now; layoutSubviews places it only once loadingView_
        // is set.
        layoutIfNeeded();
        auto stretch = CABasicAnimation::animationWithKeyPath("transform.scale.x");
        stretch->fromValue = 1.0;
        // The line is 1 pt wide, so a scale equal to the page width stretches it from edge to
        // edge: 375 on a 375 pt page.
        stretch->toValue = bounds().size.width;
        auto fade = CABasicAnimation::animationWithKeyPath("opacity");
        fade->fromValue = 1.0;
        fade->toValue = 0.1;
        auto group = std::make_shared<CAAnimationGroup>();
        group->animations = {stretch, fade};
        group->duration = 0.6;
        group->beginTime = 0;
        group->repeatCount = HUGE_REPEAT;
        loadingView_->layer().addAnimation(group, "loading");
    }
    loadingView_->setHidden(false);
}

// Cancelling first means that a load finishing within 0.5 s shows no line. The line is discarded,
// not just hidden, so the next load builds it again with the current width and a new animation.
// Calling this with no load running is harmless to the line.
void ATVideoPlayControlView::stopLoading() {
    RunLoop::main().cancelPerforms(loadingTarget_.get());
    progressView_->setHidden(false);
    if (loadingView_) {
        loadingView_->setHidden(true);
        loadingView_->layer().removeAllAnimations();
        loadingView_->removeFromSuperview();
        loadingView_.reset();
    }
}

void ATVideoPlayControlView::updatePlayProgressView(double fraction) {
    if (fraction != 0) {
        progressView_->updateProgress(fraction, true);
        return;
    }
    // A fraction of 0 starts over with a new bar. Its hidden state is carried across, as otherwise
    // a reset during loading would reveal the bar beside the loading line.
    const bool hidden = progressView_->isHidden();
    renewProgressView();
    progressView_->setHidden(hidden);
}

void ATVideoPlayControlView::showPlayBtn() {
    pauseView_->setHidden(false);
    bringSubviewToFront(pauseView_);
    std::weak_ptr<ATVideoPlayControlView> weak = strongSelf(this);
    UIView::animateWithDuration(0.25, [weak] {
        if (auto self = weak.lock()) {
            self->pauseView_->setAlpha(1);
            // Set inside the block and followed by a forced layout, so the icon shrinks from 144 x
            // 195 to 48 x 65 as part of the animation.
            self->pauseShown_ = true;
            self->setNeedsLayout();
            self->layoutIfNeeded();
        }
    });
}

void ATVideoPlayControlView::hidePlayBtn() {
    pauseView_->setHidden(true);
    pauseView_->setAlpha(0);
    // Returns the icon to its large size at the next layout, ready to shrink again when it is next
    // shown.
    pauseShown_ = false;
    setNeedsLayout();
}

void ATVideoPlayControlView::configCurrentDisplayVideoLike(bool like) {
    if (like)
        favoriteView_->setLikeStatus();
    else
        favoriteView_->resetViewStatusWithIsLike(false);
}

// Each tap is compared with the one before. Taps at 10.0, 10.1, 10.2 and 10.6 s give a pending
// single tap, a double tap that cancels it, another double tap, and a new single tap.
void ATVideoPlayControlView::controlViewDidClick(UIGestureRecognizer& tap) {
    const double t = Clock::wallTimeNow();
    const double d = t - lastTapTime_;
    if (d > kDoubleTapInterval) {
        std::weak_ptr<ATVideoPlayControlView> weak = strongSelf(this);
        RunLoop::main().performAfter(std::weak_ptr<void>(singleTapTarget_), kDoubleTapInterval, [weak] {
            if (auto self = weak.lock())
                self->singleTapActionCallback();
        });
    } else {
        RunLoop::main().cancelPerforms(singleTapTarget_.get());
        favoriteView_->setLikeStatus();
        ATVideoPlayHelper::showPraiseAnimationWithTap(tap);
    }
    // Updated after double taps too, which is what lets a quick series of taps keep adding hearts.
    lastTapTime_ = t;
}

void ATVideoPlayControlView::singleTapActionCallback() {
    if (auto d = delegate.lock())
        d->controlViewDidClickSelf(*this);
}

// Counts only a real change of state, so a repeated like leaves the number alone. The count stops
// at 0 and at INT32_MAX instead of wrapping; 9999 plus one like shows "1.0万". It is updated before
// the delegate is called, so the delegate already sees the new number; isLike is not written here.
void ATVideoPlayControlView::didUserFavoriteVideo(bool isLike) {
    if (videoItem_ && isLike != videoItem_->isLike) {
        if (isLike)
            videoItem_->likeNums = videoItem_->likeNums < INT32_MAX ? videoItem_->likeNums + 1 : INT32_MAX;
        else
            videoItem_->likeNums = videoItem_->likeNums <= 0 ? 0 : videoItem_->likeNums - 1;
        refreshFavariteNumInfo();
    }
    if (auto d = delegate.lock())
        d->controlViewDidLike(*this, isLike);
}

// Passes the event on and leaves the item and its count as they are.
void ATVideoPlayControlView::didUserFavoriteClickWithUnlogin() {
    if (auto d = delegate.lock())
        d->controlViewDidClickLikeWithUserShouldLogin();
}
