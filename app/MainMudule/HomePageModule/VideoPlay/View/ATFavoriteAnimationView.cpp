// The like button's sequences.
#include "MainMudule/HomePageModule/VideoPlay/View/ATFavoriteAnimationView.h"

#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/CAAnimation.h"
#include "uikit/drawing/CAShapeLayer.h"
#include "uikit/views/UIViewAnimation.h"

#include <cmath>

namespace {

// Draws a like button from two stacked hearts and plays a burst of rays, a ring and a springing
// heart for a like, or a shrinking heart for its removal. Taps and setLikeStatus meet in
// displayAnimationWithLike, which checks the sign-in, tells the delegate and then starts the
// animations. Touches are off from that point until the last completion turns them on again.
// resetViewStatusWithIsLike sets the state directly, without animation or delegate call.
constexpr double kRayDuration = 0.5;
constexpr double kRingSize = 54;

// A thin triangle, 4 wide at 30 above the centre and pointed at the centre. Collapsed, its tip
// moves up to the middle of the base and the area becomes zero. Both forms have the same points in
// the same order, which Core Animation needs to blend one path into the other.
CGPath rayPath(bool collapsed) {
    CGPath path;
    path.moveToPoint(CGPointMake(-2, -30));
    path.addLineToPoint(CGPointMake(2, -30));
    path.addLineToPoint(collapsed ? CGPointMake(0, -30) : CGPointMake(0, 0));
    path.closeSubpath();
    return path;
}

} // namespace

// commonInit takes a shared reference to the view, which does not exist yet inside the
// constructor, so views have to be made through this function.
std::shared_ptr<ATFavoriteAnimationView> ATFavoriteAnimationView::create(CGRect frame) {
    auto view = std::make_shared<ATFavoriteAnimationView>(frame);
    view->commonInit();
    return view;
}

void ATFavoriteAnimationView::commonInit() {
    std::weak_ptr<ATFavoriteAnimationView> weak = strongSelf(this);
    // Both hearts share one handler, which tells them apart by tag.
    auto heart = [&](const char* image, long tag) {
        auto view = UIImageView::create(UIImage::imageNamed(image));
        view->setTag(tag);
        view->setUserInteractionEnabled(true);
        auto tap = std::make_shared<UITapGestureRecognizer>();
        tap->addAction([weak](UIGestureRecognizer& g) {
            if (auto self = weak.lock())
                self->handleTapGesture(g);
        });
        view->addGestureRecognizer(tap);
        addSubview(view);
        return view;
    };
    normalStatusView_ = heart("icon_course_fabulous_normal", kNormalTag);
    // Added second, so the filled heart lies above the empty one and covers it when shown.
    likeStatusView_ = heart("icon_course_fabulous_selected", kLikeTag);
    likeStatusView_->setHidden(true);
}

void ATFavoriteAnimationView::layoutSubviews() {
    UIView::layoutSubviews();
    // Both hearts fill the button; a transform of the filled heart (its spring) is kept.
    for (const auto& view : {normalStatusView_, likeStatusView_}) {
        // Bounds and centre are set instead of the frame, because the frame of a view scaled to
        // 0.5 is its shrunken outline and setting it would give a wrong size.
        view->setBounds(CGRectMake(0, 0, bounds().size.width, bounds().size.height));
        view->setCenter(heartCentre());
    }
}

CGPoint ATFavoriteAnimationView::heartCentre() const {
    return CGPointMake(bounds().size.width / 2, bounds().size.height / 2);
}

void ATFavoriteAnimationView::handleTapGesture(UIGestureRecognizer& tap) {
    auto view = tap.view();
    if (!view)
        return;
    if (view->tag() == kNormalTag)
        displayAnimationWithLike(true);
    else if (view->tag() == kLikeTag)
        displayAnimationWithLike(false);
}

// Likes only: on an already liked video it does nothing, whereas a tap on the filled heart takes
// the like back.
void ATFavoriteAnimationView::setLikeStatus() {
    if (viewStatus_ == 0)
        displayAnimationWithLike(true);
}

void ATFavoriteAnimationView::resetViewStatusWithIsLike(bool isLike) {
    viewStatus_ = isLike ? 1 : 0;
    likeStatusView_->setHidden(!isLike);
    normalStatusView_->setHidden(isLike);
    if (isLike) {
        // fallHeart leaves the filled heart at scale 0.1 and alpha 0, so unhiding it alone would
        // show nothing.
        likeStatusView_->setAlpha(1);
        likeStatusView_->setTransform(CGAffineTransformIdentity);
    }
    layer().removeAllAnimations();
}

void ATFavoriteAnimationView::displayAnimationWithLike(bool like) {
    // Signed out, only the delegate is told; state and hearts stay as they are.
    if (ATCurrentAccountSource::currentUid() < 1) {
        if (auto d = delegate.lock())
            d->didUserFavoriteClickWithUnlogin();
        return;
    }
    if (auto d = delegate.lock())
        d->didUserFavoriteVideo(like);
    // Keeps a second tap from starting the opposite sequence while this one is still changing the
    // same hearts.
    setHeartsTouchable(false);
    if (like) {
        viewStatus_ = 1;
        showRays();
        showRing();
        springHeart();
    } else {
        viewStatus_ = 0;
        fallHeart();
    }
}

void ATFavoriteAnimationView::setHeartsTouchable(bool touchable) {
    normalStatusView_->setUserInteractionEnabled(touchable);
    likeStatusView_->setUserInteractionEnabled(touchable);
}

void ATFavoriteAnimationView::showRays() {
    for (int k = 0; k < 6; ++k) {
        auto ray = std::make_shared<CAShapeLayer>();
        ray->setPosition(heartCentre());
        ray->setFillColor(UIColor_textRedColor());
        ray->setPath(rayPath(false));
        // Six rays at steps of 60 degrees, each turned about the heart's centre: k = 2 gives 120
        // degrees.
        ray->setAffineTransform(CGAffineTransformMakeRotation(k * M_PI / 3));
        layer().addSublayer(ray);

        auto grow = CABasicAnimation::animationWithKeyPath("transform.scale");
        grow->fromValue = 0.0;
        grow->toValue = 1.0;
        grow->duration = 0.1;
        auto shrink = CABasicAnimation::animationWithKeyPath("path");
        shrink->fromValue = rayPath(false);
        shrink->toValue = rayPath(true);
        // Counted from the start of the group: growth takes 0 to 0.1 s and the collapse 0.1 to 0.5
        // s, which fills kRayDuration exactly. A change to one of these times has to be carried to
        // the others.
        shrink->beginTime = 0.1;
        shrink->duration = 0.4;
        auto group = std::make_shared<CAAnimationGroup>();
        group->animations = {grow, shrink};
        group->duration = kRayDuration;
        group->timingFunction = kCAMediaTimingFunctionEaseInEaseOut;
        group->fillMode = kCAFillModeForwards;
        // Holds the collapsed form after the end. Otherwise the layer would fall back to its own
        // full path and flash until it is removed.
        group->removedOnCompletion = false;
        ray->addAnimation(group, "");
        // Collapsed into its base the ray shows nothing any more: it leaves the button.
        RunLoop::main().performAfter<CAShapeLayer>(ray, kRayDuration,
                                                   [](CAShapeLayer& collapsed) { collapsed.removeFromSuperlayer(); });
    }
}

void ATFavoriteAnimationView::showRing() {
    auto ring = std::make_shared<CALayer>();
    ring->setBounds(CGRectMake(0, 0, kRingSize, kRingSize));
    ring->setPosition(heartCentre());
    ring->setBackgroundColor(UIColor::clearColor());
    // Half the side of 54, so the square layer with its 0.5 border is seen as a circle.
    ring->setCornerRadius(kRingSize / 2);
    ring->setBorderWidth(0.5);
    ring->setBorderColor(UIColor_textRedColor());
    // The ring is visible only while its animation runs; afterwards the layer's own opacity of 0
    // applies.
    ring->setOpacity(0);

    auto scale = CABasicAnimation::animationWithKeyPath("transform.scale");
    scale->fromValue = 0.0;
    scale->toValue = 1.0;
    scale->duration = 0.4;
    auto opacity = CAKeyframeAnimation::animationWithKeyPath("opacity");
    for (int i = 0; i <= 10; ++i) {
        // Eleven even steps, 0, 0.1 and so on up to 1, each at the same fraction of the time: the
        // ring becomes opaque at an even rate as it grows.
        opacity->values.emplace_back(i / 10.0);
        opacity->keyTimes.push_back(i / 10.0);
    }
    auto group = std::make_shared<CAAnimationGroup>();
    group->animations = {scale, opacity};
    group->duration = 0.4;
    group->repeatCount = 0;
    group->timingFunction = kCAMediaTimingFunctionEaseInEaseOut;
    group->fillMode = kCAFillModeRemoved;
    ring->addAnimation(group, "plulsing");
    layer().addSublayer(ring);
    // Kept so that springHeart's completion can remove the layer; the button's layer owns it.
    ring_ = ring;
}

void ATFavoriteAnimationView::springHeart() {
    likeStatusView_->setHidden(false);
    likeStatusView_->setAlpha(0);
    likeStatusView_->setTransform(CGAffineTransformMakeScale(0.5, 0.5));
    std::weak_ptr<ATFavoriteAnimationView> weak = strongSelf(this);
    UIView::animateWithDuration(
        0.4, 0.2, 0.6, 0.8, UIViewAnimationOptionCurveEaseIn,
        [weak] {
            if (auto self = weak.lock()) {
                self->normalStatusView_->setAlpha(0);
                self->likeStatusView_->setAlpha(1);
                self->likeStatusView_->setTransform(CGAffineTransformIdentity);
            }
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            // The empty heart is opaque again beneath the filled one, ready to be uncovered by
            // fallHeart.
            self->normalStatusView_->setAlpha(1);
            self->setHeartsTouchable(true);
            if (auto ring = self->ring_.lock())
                ring->removeFromSuperlayer();
        });
}

void ATFavoriteAnimationView::fallHeart() {
    // resetViewStatusWithIsLike hides the empty heart for a liked video, so it must be shown
    // before the filled one shrinks away from it.
    normalStatusView_->setHidden(false);
    likeStatusView_->setAlpha(1);
    likeStatusView_->setTransform(CGAffineTransformIdentity);
    std::weak_ptr<ATFavoriteAnimationView> weak = strongSelf(this);
    UIView::animateWithDuration(
        0.1,
        [weak] {
            // A short swell to 1.1 in 0.1 s, after which the completion shrinks the heart to 0.1
            // and fades it within 0.2 s.
            if (auto self = weak.lock())
                self->likeStatusView_->setTransform(CGAffineTransformMakeScale(1.1, 1.1));
        },
        [weak](bool) {
            UIView::animateWithDuration(
                0.2, 0, UIViewAnimationOptionCurveEaseIn,
                [weak] {
                    if (auto self = weak.lock()) {
                        self->likeStatusView_->setTransform(CGAffineTransformMakeScale(0.1, 0.1));
                        self->likeStatusView_->setAlpha(0);
                    }
                },
                [weak](bool) {
                    if (auto self = weak.lock()) {
                        // Hidden before touches return, so that taps reach the empty heart below.
                        self->likeStatusView_->setHidden(true);
                        self->setHeartsTouchable(true);
                    }
                });
        });
}
