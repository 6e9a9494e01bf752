#include "MainMudule/MessageModule/ChatList/IDBubbleButton.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "foundation/Contract.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/NSAttributedString.h"
#include "uikit/views/UIPanGestureRecognizer.h"
#include "uikit/views/UIWindow.h"

#include <cmath>
#include <string>

namespace {

constexpr double kBadgeSide = 40;
constexpr double kBurstSide = 34;
constexpr double kBurstDuration = 0.25;

double distanceBetween(CGPoint a, CGPoint b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

std::string countText(std::int32_t count) {
    return count > 99 ? "99+" : std::to_string(count);
}

std::vector<UIImagePtr> burstFrames(const std::string& suffix) {
    std::vector<UIImagePtr> frames;
    for (int i = 0; i < 5; ++i)
        frames.push_back(UIImage::imageNamed("bomb" + std::to_string(i) + suffix));
    return frames;
}

} // namespace

// --- the drawing view -------------------------------------------------------------------------------------------

void IDBubbleAnimationView::setOringinCenter(CGPoint a) {
    origin_ = a;
    moving_ = a;
    setNeedsDisplay();
}

void IDBubbleAnimationView::setRadius(float r) {
    radius_ = r;
    maxDistance_ = 8 * r;
}

void IDBubbleAnimationView::setCurrentDistance(float d) {
    distance_ = d;
    if (d > maxDistance_)
        state_ = kStateBroken;
}

void IDBubbleAnimationView::setCurrentMovingPoint(CGPoint b) {
    moving_ = b;
    setCurrentDistance(static_cast<float>(distanceBetween(origin_, moving_)));
    updateRadius();
    setNeedsDisplay();
}

void IDBubbleAnimationView::updateRadius() {
    fromRadius_ = radius_ - 0.09f * distance_;
    toRadius_ = radius_ - 0.05f * distance_;
    viscosity_ = maxDistance_ > 0 ? 1 - distance_ / maxDistance_ : 0;
}

CGPath IDBubbleAnimationView::bezierPathWithFromPoint(CGPoint a, CGPoint b, double r1, double r2, double s) {
    CGPath path;
    const double d = distanceBetween(a, b);
    if (d <= std::fabs(r1 - r2)) {
        const CGPoint c = r1 >= r2 ? a : b;
        const double r = r1 >= r2 ? r1 : r2;
        path.moveToPoint({c.x + r, c.y});
        path.addArc(c, r, 0, 2 * M_PI, true);
        path.closeSubpath();
        return path;
    }
    const double dx = b.x - a.x, dy = b.y - a.y;
    // atan of dy/0 is ±pi/2, which is the direction for a vertical drag.
    const double theta = dx == 0 ? (dy >= 0 ? M_PI / 2 : -M_PI / 2) : std::atan(dy / dx);
    const double phi = dx >= 0 ? theta : theta + M_PI;
    const double psi = dx < 0 ? theta : theta + M_PI;
    const double alpha = std::acos(std::fabs(r1 - r2) / d);
    const double beta1 = r1 >= r2 ? alpha : M_PI - alpha;
    const double beta2 = r1 < r2 ? alpha : M_PI - alpha;
    const CGPoint p1{a.x + r1 * std::cos(phi + beta1), a.y + r1 * std::sin(phi + beta1)};
    path.moveToPoint(p1);
    path.addArc(a, r1, phi + beta1, phi - beta1, true);
    if (d > r1 + r2) {
        const CGPoint m{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const double half = (r1 + r2) / 2;
        const CGPoint n{std::sin(phi), -std::cos(phi)};
        const CGPoint q1{b.x + r2 * std::cos(psi + beta2), b.y + r2 * std::sin(psi + beta2)};
        path.addQuadCurveToPoint({m.x + half * s * n.x, m.y + half * s * n.y}, q1);
        path.addArc(b, r2, psi + beta2, psi - beta2, true);
        path.addQuadCurveToPoint({m.x - half * s * n.x, m.y - half * s * n.y}, p1);
    } else {
        path.addArc(b, r2, psi + beta2, psi - beta2, true);
    }
    path.closeSubpath();
    return path;
}

void IDBubbleAnimationView::drawRect(CGRect) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context)
        return;
    context->setFillColor(borderColor_);
    context->setStrokeColor(borderColor_);
    if (!isBroken()) {
        context->setLineWidth(1);
        context->addPath(bezierPathWithFromPoint(origin_, moving_, fromRadius_, toRadius_, viscosity_));
        context->drawPath(CGPathDrawingMode::fillStroke);
        return;
    }
    const double r = radius_;
    context->fillEllipseInRect(CGRectMake(moving_.x - r - 1, moving_.y - r - 1, 2 * r + 2, 2 * r + 2));
    const bool many = badgeNumber_ > 99;
    NSAttributes attributes;
    attributes.font = UIFont::boldSystemFontOfSize(many ? 10 : (r >= 9 ? 12 : 10));
    attributes.foregroundColor = UIColor::whiteColor();
    NSParagraphStyle centred;
    centred.alignment = NSTextAlignment::center;
    attributes.paragraphStyle = centred;
    NSAttributedString text(countText(badgeNumber_), attributes);
    const double drop = r < 9 ? 1 : (many ? 2 : 0);
    const double lineHeight = text.boundingRectWithSize(CGSizeMake(2 * r, 1e6), 0).size.height;
    text.drawInRect(CGRectMake(moving_.x - r, moving_.y - lineHeight / 2 + drop, 2 * r, lineHeight));
}

// --- the badge --------------------------------------------------------------------------------------------------

IDBubbleButton::IDBubbleButton() : UIView(CGRectMake(0, 0, kBadgeSide, kBadgeSide)) {}

std::shared_ptr<IDBubbleButton> IDBubbleButton::initWithLocationCenter(CGPoint center, double height,
                                                                       std::int32_t count, Callback willDismiss) {
    auto badge = std::make_shared<IDBubbleButton>();
    badge->build(center, height);
    badge->setBagdeNumber(count);
    badge->dismissCallBackBlock = std::move(willDismiss);
    return badge;
}

void IDBubbleButton::build(CGPoint center, double height) {
    setBackgroundColor(UIColor::clearColor());
    setCenter(center);
    pointHeight_ = height;
    bgView_ = UIImageView::create(UIImage_imageWithColor(UIColor_redPointColor()));
    bgView_->setFrame(CGRectMake((kBadgeSide - height) / 2, (kBadgeSide - height) / 2, height, height));
    bgView_->layer().setCornerRadius(height / 2);
    bgView_->setClipsToBounds(true);
    addSubview(bgView_);
    label_ = UILabel::create(bgView_->bounds());
    label_->setTextColor(UIColor::whiteColor());
    label_->setTextAlignment(NSTextAlignment::center);
    label_->setFont(UIFont::systemFontOfSize(height >= 18 ? 12 : 10));
    bgView_->addSubview(label_);
    bombRedImages_ = burstFrames("");
    bombBlueImages_ = burstFrames("_blue");
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    std::weak_ptr<IDBubbleButton> weak = weakSelf(this);
    pan->addAction([weak](UIGestureRecognizer& recognizer) {
        if (auto self = weak.lock())
            self->gestureAction(recognizer);
    });
    addGestureRecognizer(pan);
}

void IDBubbleButton::setBagdeNumber(std::int32_t count) {
    count_ = count;
    if (count <= 0) {
        setHidden(true);
        return;
    }
    setHidden(false);
    const double h = pointHeight_;
    const bool wide = (h >= 18 && count > 9) || (h < 18 && count > 99);
    const double width = wide ? 27 : h;
    const CGPoint middle = bgView_->center();
    bgView_->setFrame(CGRectMake(middle.x - width / 2, middle.y - h / 2, width, h));
    bgView_->layer().setCornerRadius(h / 2);
    label_->setFrame(bgView_->bounds());
    label_->setFont(UIFont::systemFontOfSize(count > 99 ? 10 : (h >= 18 ? 12 : 10)));
    label_->setText(countText(count));
}

void IDBubbleButton::switchBubbleBlueColor(bool blue) {
    blue_ = blue;
    bgView_->setImage(UIImage_imageWithColor(blue ? UIColor_textLightGrayColor() : UIColor_redPointColor()));
    ensureAnimationView();
    animationView_->setBorderColor(blue ? systemBlueColor() : UIColor_redPointColor());
}

void IDBubbleButton::ensureAnimationView() {
    if (animationView_)
        return;
    UIView* host = hostWindow();
    animationView_ = IDBubbleAnimationView::create(host ? host->bounds() : UIScreen::mainScreen().bounds());
    animationView_->setBackgroundColor(UIColor::clearColor());
}

UIView* IDBubbleButton::hostWindow() const {
    if (UIWindow* key = UIApplication::sharedApplication().keyWindow())
        return key;
    return window();
}

void IDBubbleButton::bomb() {
    if (!bombView_)
        return;
    bombView_->setAnimationImages(blue_ ? bombBlueImages_ : bombRedImages_);
    bombView_->setAnimationDuration(kBurstDuration);
    bombView_->setAnimationRepeatCount(1);
    bombView_->startAnimating();
}

void IDBubbleButton::gestureAction(UIGestureRecognizer& recognizer) {
    const CGPoint location = recognizer.locationInView(hostWindow());
    switch (recognizer.state()) {
        case UIGestureRecognizerState::began:
            dragBegan(location);
            break;
        case UIGestureRecognizerState::changed:
            if (animationView_)
                animationView_->setCurrentMovingPoint(location);
            break;
        case UIGestureRecognizerState::ended:
            dragEnded(location);
            break;
        case UIGestureRecognizerState::cancelled:
            dragCancelled();
            break;
        default:
            break;
    }
}

void IDBubbleButton::dragBegan(CGPoint location) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (moveBeginBlock)
        moveBeginBlock(*this);
    setHidden(true);
    ensureAnimationView();
    UIView* host = hostWindow();
    if (host)
        host->addSubview(animationView_);
    const CGPoint a = convertPointToView(CGPointMake(kBadgeSide / 2, kBadgeSide / 2), host);
    if (!bombView_) {
        bombView_ = UIImageView::create();
        bombView_->setFrame(CGRectMake(a.x - kBurstSide / 2, a.y - kBurstSide / 2, kBurstSide, kBurstSide));
        bombView_->setAnimationImages(blue_ ? bombBlueImages_ : bombRedImages_);
        bombView_->setAnimationDuration(kBurstDuration);
        bombView_->setAnimationRepeatCount(1);
        if (host)
            host->addSubview(bombView_);
    }
    touchesStartPotin_ = location;
    animationView_->setOringinCenter(a);
    animationView_->setRadius(static_cast<float>(pointHeight_ / 2));
    if (blue_)
        animationView_->setBorderColor(systemBlueColor());
    animationView_->setBadgeNumber(count_);
    animationView_->clearViewState();
}

void IDBubbleButton::dragEnded(CGPoint location) {
    setHidden(count_ <= 0);
    const bool farAway = animationView_ && distanceBetween(touchesStartPotin_, location) > 8 * animationView_->radius();
    if (farAway) {
        if (dismissCallBackBlock) {
            if (bombView_) {
                bombView_->setCenter(location);
                bomb();
            }
            auto keep = strongSelf(this);
            dismissCallBackBlock(*this);
        }
        if (animationView_)
            animationView_->removeFromSuperview();
        return;
    }
    if (animationView_)
        animationView_->removeFromSuperview();
    if (moveCancelBlock)
        moveCancelBlock(*this);
}

void IDBubbleButton::dragCancelled() {
    if (moveCancelBlock)
        moveCancelBlock(*this);
    setHidden(count_ <= 0);
    if (animationView_)
        animationView_->removeFromSuperview();
}
