// The praise picture.
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayHelper.h"

#include "foundation/Random.h"
#include "foundation/RunLoop.h"

#include <cmath>

// Puts a heart on the tapped view and carries it through a chain of steps, each started by the end
// of the one before: grow, settle, wait, then praiseFly. The closures hold the picture weakly and
// its superview keeps it alive, so a picture released early simply ends its chain.
std::shared_ptr<UIImageView> ATVideoPlayHelper::showPraiseAnimationWithTap(UIGestureRecognizer& tap) {
    auto view = tap.view();
    if (!view)
        return nullptr;
    const CGPoint at = tap.locationInView(view.get());
    auto picture = UIImageView::create(UIImage::imageNamed("icon_course_fabulous_selected"));
    picture->setFrame(CGRectMake(at.x - 40, at.y - 40, 80, 80));
    picture->setContentMode(UIViewContentMode::scaleAspectFill);
    // Lets further quick taps reach the page instead of landing on the heart.
    picture->setUserInteractionEnabled(false);
    const double tilt = (Random::next() % 2 == 1) ? M_PI / 9 : -M_PI / 9;
    picture->setTransform(CGAffineTransformMakeRotation(tilt));
    view->addSubview(picture);
    std::weak_ptr<UIImageView> weak = picture;
    UIView::animateWithDuration(
        0.1,
        [weak] {
            if (auto p = weak.lock())
                p->setTransform(CGAffineTransformScale(p->transform(), 1.4, 1.4));
        },
        [weak](bool) {
            auto p = weak.lock();
            if (!p)
                return;
            // Scales multiply: 1.4 times 0.8 leaves the heart at 1.12 of its 80 pt, about 90 pt,
            // with the tilt kept.
            p->setTransform(CGAffineTransformScale(p->transform(), 0.8, 0.8));
            RunLoop::main().performAfter<UIImageView>(p, 0.3, [](UIImageView& settled) {
                praiseFly(std::static_pointer_cast<UIImageView>(settled.shared_from_this()));
            });
        });
    return picture;
}

// Works from the current centre and transform, so the final scale is 1.12 times 1.8, about 2. The
// picture is removed on completion, whether or not the animation finished.
void ATVideoPlayHelper::praiseFly(const std::shared_ptr<UIImageView>& imageView) {
    if (!imageView)
        return;
    std::weak_ptr<UIImageView> weak = imageView;
    UIView::animateWithDuration(
        0.7,
        [weak] {
            auto p = weak.lock();
            if (!p)
                return;
            p->setCenter(CGPointMake(p->center().x, p->center().y - 100));
            p->setTransform(CGAffineTransformScale(p->transform(), 1.8, 1.8));
            p->setAlpha(0);
        },
        [weak](bool) {
            if (auto p = weak.lock())
                p->removeFromSuperview();
        });
}
