/*
 * Draws the scanner's overlay and works out which part of the camera picture to search for codes.
 * One crop rectangle, computed from the view's size and the configuration, drives it all: layout
 * hands it to the dimming mask, the border, the corner marks and the tip, the sweep runs inside
 * it, and it is converted to normalised picture coordinates for the metadata output. The factory
 * fills in configuration and layers before the view is used. The sweep stands apart from layout
 * and takes its geometry at the moment it is started.
 */
#include "MainMudule/MessageModule/Scan/YFScanPreviewView.h"

#include "uikit/drawing/UIScreen.h"
#include "uikit/text/UIFont.h"

#include <cmath>

// --- scan line ----------------------------------------------------------------------------------------------------

void YFScanningLineAnimation::startAnimationInView(UIView& view, CGRect limit) {
    if (!lineView) {
        lineView = UIView::create(CGRectMake(limit.origin.x, limit.origin.y + 1, limit.size.width - 4, 1));
        lineView->setBackgroundColor(UIColor::greenColor());
    }
    // Hidden while it changes parent and frame, so it does not flash at its old place. Adding it
    // again also brings it in front of the view's other subviews.
    lineView->setHidden(true);
    lineView->removeFromSuperview();
    view.addSubview(lineView);
    const CGRect current = lineView->frame();
    // The line keeps the width it already has unless the crop is narrower, and is then centred: a
    // fresh line in a crop 255 wide is 251 wide and starts 2 in from the left.
    const double width = std::min(limit.size.width, current.size.width);
    const CGRect line =
        CGRectMake(limit.origin.x + (limit.size.width - width) / 2, limit.origin.y + 1, width, current.size.height);
    lineView->setFrame(line);
    lineView->setHidden(false);
    // The fixed key makes a second start replace a running sweep instead of adding another, and
    // lets stopAnimation find it.
    lineView->layer().addAnimation(animationForLineRect(line, limit), kScanPostionKeyframeValueAnimation);
}

void YFScanningLineAnimation::stopAnimation() {
    // A stop before the first start has no line to remove. After a stop the line is kept for the
    // next start.
    if (!lineView)
        return;
    lineView->layer().removeAnimationForKey(kScanPostionKeyframeValueAnimation);
    lineView->setHidden(true);
    lineView->removeFromSuperview();
}

// The sweep repeats until it is removed by its key. One pass takes duration / speed seconds, so a
// speed of 0.5 gives 2 seconds.
std::shared_ptr<CAKeyframeAnimation> YFScanningLineAnimation::animationForLineRect(CGRect line, CGRect limit) const {
    auto a = CAKeyframeAnimation::animationWithKeyPath("position");
    a->duration = 1;
    a->speed = static_cast<float>(speed);
    a->repeatCount = HUGE_REPEAT;
    a->removedOnCompletion = false;
    a->fillMode = kCAFillModeForwards;
    a->timingFunction = timingFunction.value_or(kCAMediaTimingFunctionLinear);
    const double x = line.origin.x + line.size.width / 2;
    // The line starts 1 below the crop's top, so b + h - 1 is exactly the bottom edge. For a crop
    // at y 100 with height 200, b is 101: the plain sweep passes 101, 151, 201, 251, 300, and type
    // 1 passes 101, 201, 300, 201, 101.
    const double b = line.origin.y, h = limit.size.height;
    std::vector<double> ys;
    if (lineAnimationType == 1)
        ys = {b, b + h / 2, b + h - 1, b + h / 2, b};
    else
        ys = {b, b + h / 4, b + h / 2, b + 3 * h / 4, b + h - 1};
    for (double y : ys)
        a->values.emplace_back(CGPointMake(x, y));
    return a;
}

// --- the overlay --------------------------------------------------------------------------------------------------

std::shared_ptr<YFScanPreviewView> YFScanPreviewView::defaultPreview() {
    return initWithFrame(CGRectZero, nullptr);
}

// Views must come from here or from defaultPreview: the constructor alone leaves configuration_
// and the layers null, and layout dereferences both.
std::shared_ptr<YFScanPreviewView> YFScanPreviewView::initWithFrame(CGRect frame,
                                                                    YFScanPreviewViewConfigurationRef configuration) {
    auto view = std::make_shared<YFScanPreviewView>(frame);
    view->configuration_ =
        configuration ? std::move(configuration) : YFScanPreviewViewConfiguration::defaultConfiguration();
    view->commonInit();
    return view;
}

// Runs once per view, since it adds layers without removing earlier ones. The order of adding is
// the stacking order: dimming, border, tip, corner marks.
void YFScanPreviewView::commonInit() {
    maskLayer_ = CAShapeLayer::layer();
    maskLayer_->setFillRule(kCAFillRuleEvenOdd);
    layer().addSublayer(maskLayer_);
    interestRectLayer_ = CAShapeLayer::layer();
    interestRectLayer_->setFillColor(UIColor::clearColor());
    layer().addSublayer(interestRectLayer_);
    tipTextLabel_ = UILabel::create();
    tipTextLabel_->setFont(UIFont::systemFontOfSize(15));
    tipTextLabel_->setTextAlignment(NSTextAlignment::center);
    tipTextLabel_->setNumberOfLines(0);
    addSubview(tipTextLabel_);
    for (auto& corner : angleLayers_) {
        corner = CAShapeLayer::layer();
        layer().addSublayer(corner);
    }
}

void YFScanPreviewView::setConfiguration(YFScanPreviewViewConfigurationRef configuration) {
    // Compares pointers, not contents: a configuration edited in place and passed again asks for
    // no new layout. Null stands for fresh defaults.
    if (configuration && configuration == configuration_)
        return;
    configuration_ = configuration ? std::move(configuration) : YFScanPreviewViewConfiguration::defaultConfiguration();
    setNeedsLayout();
}

// The margin applies to all four sides, then the aspect ratio replaces the height around the same
// centre. With the defaults, 375 x 667 gives an inset of (60, 60, 255, 547), and ratio 1 turns it
// into (60, 206, 255, 255). A positive centre offset moves it down.
CGRect YFScanPreviewView::scanCropRect(CGSize bounds, const YFScanPreviewViewConfiguration& c) {
    CGRect r = CGRectMake(c.scanCropXMargin, c.scanCropXMargin, bounds.width - 2 * c.scanCropXMargin,
                          bounds.height - 2 * c.scanCropXMargin);
    if (c.scanCropAspectRatio != 0) {
        const double height = r.size.width / c.scanCropAspectRatio;
        r.origin.y += (r.size.height - height) / 2;
        r.size.height = height;
    }
    r.origin.y += c.scanCropCenterYOffset;
    return r;
}

// The result is in fractions of the landscape picture, so its x runs along the portrait view's
// height and its y along the width. Aspect fill cuts the overflow evenly on both sides, hence the
// halves. An unsized view gives a zero rectangle, which YFScanner::setRectOfInterest ignores.
CGRect YFScanPreviewView::rectOfInterest(CGSize bounds, CGRect crop) {
    const double W = bounds.width, H = bounds.height;
    const double x = crop.origin.x, y = crop.origin.y, w = crop.size.width, h = crop.size.height;
    if (W <= 0 || H <= 0)
        return CGRectZero;
    // The view is at least as tall as 16:9, so the picture's sides are cut off. For 375 x 812, P
    // is 456.75 and 40.875 is hidden on each side; a crop of (60, 278.5, 255, 255) becomes about
    // (0.343, 0.221, 0.314, 0.558).
    if (H / W >= 1.7777777777777777) {
        const double P = H * 1080 / 1920;
        return CGRectMake(y / H, ((P - W) / 2 + x) / P, h / H, w / P);
    }
    // A squatter view loses the picture's top and bottom instead: 768 x 1024 gives Q of about
    // 1365.3, with 170.7 hidden at each end.
    const double Q = W * 1920 / 1080;
    return CGRectMake(((Q - H) / 2 + y) / Q, x / W, h / Q, w / W);
}

CGRect YFScanPreviewView::getScanCropRect() const {
    return scanCropRect(bounds().size, *configuration_);
}

CGRect YFScanPreviewView::getRectOfInterest() const {
    return rectOfInterest(bounds().size, getScanCropRect());
}

// Reads the crop from the current bounds, and layout does not move a running line, so start after
// the view has its size and start again when the size changes.
void YFScanPreviewView::startScanningAnimation() {
    if (configuration_->scanningAnimationItem)
        configuration_->scanningAnimationItem->startAnimationInView(*this, getScanCropRect());
}

void YFScanPreviewView::stopScanningAnimation() {
    if (configuration_->scanningAnimationItem)
        configuration_->scanningAnimationItem->stopAnimation();
}

void YFScanPreviewView::hideTipView() {
    tipTextLabel_->setHidden(true);
}

void YFScanPreviewView::didMoveToSuperview() {
    // On removal there is no parent and the last frame stays.
    if (auto parent = superview())
        setFrame(parent->bounds());
}

void YFScanPreviewView::layoutSubviews() {
    const CGRect crop = getScanCropRect();
    configMaskLayer(crop);
    configInterestRectLayer(crop);
    configInterestRectAngleLayer(crop);
    configTipTextLayer(crop);
}

void YFScanPreviewView::configMaskLayer(CGRect crop) {
    CGPath path;
    path.addRect(bounds());
    // Under the even-odd rule the area inside both rectangles is left unfilled, which cuts the
    // clear window.
    path.addRect(crop);
    maskLayer_->setFrame(bounds());
    maskLayer_->setPath(path);
    const UIColor& c = configuration_->maskFillColor;
    // The colour goes in opaque and its alpha becomes the layer's opacity, so the transparency is
    // applied just once.
    maskLayer_->setFillColor(UIColor::colorWithRed(c.red(), c.green(), c.blue(), 1));
    maskLayer_->setOpacity(static_cast<float>(c.alpha()));
}

void YFScanPreviewView::configInterestRectLayer(CGRect crop) {
    CGPath path;
    path.addRect(crop);
    interestRectLayer_->setFrame(bounds());
    interestRectLayer_->setPath(path);
    interestRectLayer_->setLineWidth(configuration_->scanCropBorderWidth);
    interestRectLayer_->setStrokeColor(configuration_->showScanCropBorder ? configuration_->scanCropBorderColor
                                                                          : UIColor::clearColor());
}

void YFScanPreviewView::configInterestRectAngleLayer(CGRect crop) {
    const auto& c = *configuration_;
    const double bw = c.scanCropBorderWidth, lw = c.angleLineWidth, lh = c.angleLineHeight;
    double offset = 0;
    switch (c.angleAttachment) {
        case 0:
            offset = bw - lw;
            break;
        case 1:
            offset = -bw / 2;
            break;
        case 2:
            offset = (bw - lw) / 2;
            break;
        default:
            break;
    }
    const double x = crop.origin.x, y = crop.origin.y, w = crop.size.width, h = crop.size.height;
    const CGPoint origins[4] = {CGPointMake(x + offset, y + offset), CGPointMake(x + w - offset, y + offset),
                                CGPointMake(x + offset, y + h - offset), CGPointMake(x + w - offset, y + h - offset)};
    // Quarter turns clockwise on screen: top left 0, top right 1, bottom right 2, bottom left 3.
    const int turns[4] = {0, 1, 3, 2};
    for (int i = 0; i < 4; ++i) {
        // Two bars form an L with its outer corner at the origin. Rotating about that point keeps
        // the corner fixed, and with empty bounds the layer's position places exactly that point.
        CGPath shape;
        shape.addRect(CGRectMake(0, 0, lw, lh));
        shape.addRect(CGRectMake(0, 0, lh, lw));
        shape.applyTransform(CGAffineTransformMakeRotation(M_PI / 2 * turns[i]));
        auto& corner = angleLayers_[i];
        corner->setBounds(CGRectZero);
        corner->setPosition(origins[i]);
        corner->setPath(shape);
        corner->setFillColor(c.angleLineColor);
    }
}

void YFScanPreviewView::configTipTextLayer(CGRect crop) {
    const auto& tip = configuration_->tipText;
    if (tip.string().empty())
        return;
    // The height is measured with the label's own font size at a width of 280, whatever attributes
    // the tip carries.
    NSAttributes measure;
    measure.font = UIFont::systemFontOfSize(15);
    const CGRect box = NSAttributedString(tip.string(), measure)
                           .boundingRectWithSize(CGSizeMake(280, 1e9), NSStringDrawingUsesLineFragmentOrigin |
                                                                           NSStringDrawingUsesFontLeading |
                                                                           NSStringDrawingTruncatesLastVisibleLine);
    const double height = box.size.height;
    // Set only what changed: a new text or frame asks the view for another layout pass.
    if (!(tipTextLabel_->attributedText() == tip))
        tipTextLabel_->setAttributedText(tip);
    const double width = UIScreen::mainScreen().bounds().size.width;
    // With a height of 18 and the crop's top at 206, the centre is at 180 and the label covers 171
    // to 189.
    const CGPoint centre = CGPointMake(crop.origin.x + crop.size.width / 2, crop.origin.y - height - 8);
    const CGRect frame = CGRectMake(centre.x - width / 2, centre.y - height / 2, width, height);
    if (!(tipTextLabel_->frame() == frame))
        tipTextLabel_->setFrame(frame);
}
