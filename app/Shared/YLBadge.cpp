// Badge sizing, placement and shapes.
#include "Shared/YLBadge.h"

#include "uikit/drawing/UIScreen.h"
#include "uikit/text/NSAttributedString.h"

#include <cmath>
#include <cstdio>

namespace {

// Where alignments 1 to 8 centre the badge on the rectangle: column and row 0 the minimum edge, 1 the middle and 2
// the maximum edge (top-left, top, top-right, left, right, bottom-left, bottom, bottom-right).
struct Anchor {
    int column, row;
};
// Indexed by alignment - 1. Alignment 3, for example, reads {2, 0}: the maximum x and the minimum
// y, which is the top-right corner.
constexpr Anchor kAnchors[8] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

double along(double minimum, double middle, double maximum, int at) {
    return at == 0 ? minimum : at == 1 ? middle : maximum;
}

} // namespace

YLBadge::YLBadge(CGRect frame) : UIView(frame) {
    setUserInteractionEnabled(false);
    setClipsToBounds(false);
    backgroundLayer_ = CAShapeLayer::layer();
    borderLayer_ = CAShapeLayer::layer();
    // The background layer is added first so that the border is drawn over it, and the label,
    // added later, lies over both.
    for (auto& l : {backgroundLayer_, borderLayer_}) {
        l->setContentsScale(UIScreen::mainScreen().scale());
        auto path = CABasicAnimation::animationWithKeyPath("path");
        path->duration = animationDuration_;
        path->timingFunction = kCAMediaTimingFunctionLinear;
        // Registering the animation as the layer's action for "path" makes a plain setPath()
        // animate, so updateShapes() needs no animation code.
        l->actions()["path"] = path;
        layer().addSublayer(l);
    }
    backgroundLayer_->setFillColor(background_);
    backgroundLayer_->setStrokeColor(std::nullopt);
    borderLayer_->setFillColor(std::nullopt);
    borderLayer_->setStrokeColor(borderColor_);
    borderLayer_->setLineWidth(borderWidth_);
    label_ = std::make_shared<UILabel>(bounds());
    label_->setFont(font_);
    label_->setTextColor(textColor_);
    label_->setTextAlignment(NSTextAlignment::center);
    addSubview(label_);
}

bool YLBadge::isPureInt(const std::string& text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Empty text or a lone sign is not a number: "+5" passes, "-" and "" do not.
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

void YLBadge::setText(const std::string& text) {
    std::string shown = text;
    // With maxDigit 2, "128" has three characters, so cap becomes 100 and "99+" is shown, while
    // "99" stays as it is. Longer text that is not a number, such as "new", is left whole.
    if (double(shown.size()) > maxDigit_ && isPureInt(shown)) {
        // 10^maxDigit - 1, kept within what a 64-bit count can hold.
        double digits = std::clamp(std::floor(maxDigit_), 0.0, 18.0);
        long long cap = 1;
        for (int i = 0; i < int(digits); ++i)
            cap *= 10;
        shown = std::to_string(cap - 1) + "+";
    }
    // The shortened form is what is kept, so text() returns "99+" and the width is measured from
    // it. The full number is gone, and a later setMaxDigit() does not bring it back.
    text_ = shown;
    label_->setText(shown);
    adjustBadgeFrameIfNeeded();
}

void YLBadge::setTextColor(const UIColor& c) {
    textColor_ = c;
    label_->setTextColor(c);
}

void YLBadge::setBackgroundColor(std::optional<UIColor> c) {
    background_ = c.value_or(UIColor::clearColor());
    if (backgroundLayer_)
        backgroundLayer_->setFillColor(background_);
}

void YLBadge::setBorderColor(const UIColor& c) {
    borderColor_ = c;
    borderLayer_->setStrokeColor(c);
}

void YLBadge::setBorderWidth(double w) {
    borderWidth_ = w;
    borderLayer_->setLineWidth(w);
}

void YLBadge::setCornerRadius(double r) {
    cornerRadius_ = r;
    // Only the outline depends on the radius, so the shapes are redrawn without a new placement,
    // even before the first layout pass.
    updateShapes();
}

void YLBadge::setAlignment(int a) {
    alignment_ = a;
    adjustBadgeFrameIfNeeded();
}
void YLBadge::setOffset(CGVector o) {
    offset_ = o;
    adjustBadgeFrameIfNeeded();
}
void YLBadge::setRelativeRect(CGRect r) {
    relativeRect_ = r;
    adjustBadgeFrameIfNeeded();
}
void YLBadge::setMaxWidth(double w) {
    maxWidth_ = w;
    adjustBadgeFrameIfNeeded();
}

CGSize YLBadge::sizeForString(const std::string& text, bool autoPadding) const {
    NSAttributes a;
    a.font = font_;
    // The box is unbounded, so the text is not wrapped and the result is its natural size.
    CGSize s = NSAttributedString(text, a)
                   .boundingRectWithSize({CGFLOAT_MAX_VALUE, CGFLOAT_MAX_VALUE}, NSStringDrawingUsesLineFragmentOrigin)
                   .size;
    // At the default 10-point font this adds 2 x 0.375 x 10 = 7.5 points.
    if (autoPadding)
        s.width += 2 * 0.375 * font_.pointSize();
    return s;
}

double YLBadge::effectiveCornerRadius() const {
    // -1 is compared with a tolerance because the radius is a double. A badge 14 high then gets a
    // radius of 7, which makes its ends round.
    if (std::fabs(cornerRadius_ + 1) < 0.001)
        return bounds().size.height / 2;
    return cornerRadius_;
}

void YLBadge::updateShapes() {
    CGPath path;
    path.addRoundedRect(bounds(), effectiveCornerRadius());
    backgroundLayer_->setPath(path);
    borderLayer_->setPath(path);
}

void YLBadge::layoutSubviews() {
    // Opens the gate for the setters: before the first layout pass their calls return early, and
    // afterwards each one repositions the badge at once, as nothing resets the flag.
    needsAdjust_ = true;
    adjustBadgeFrameIfNeeded();
}

void YLBadge::adjustBadgeFrameIfNeeded() {
    if (!needsAdjust_)
        return;
    double w = frame().size.width, h = frame().size.height;
    if (!text_.empty()) {
        // With text, the badge is at least 14 by 14 and wide enough for the padded text. The
        // maxWidth_ limit is applied last, so it wins even over the 14-point minimum.
        h = std::max(h, 14.0);
        w = std::max({w, 14.0, sizeForString(text_, true).width});
        w = std::min(w, maxWidth_);
    }
    CGRect R = relativeRect_;
    // Without a reference rectangle the parent's size is used from 0, 0, because the badge's frame
    // is in its parent's coordinates. With no parent either, the rectangle is zero.
    if (CGRectIsEmpty(R)) {
        auto parent = superview();
        R = parent ? CGRectMake(0, 0, parent->frame().size.width, parent->frame().size.height) : CGRectZero;
    }
    const double dx = offset_.dx, dy = offset_.dy;
    double x = frame().origin.x, y = frame().origin.y;
    // This case places the badge's origin, not its centre: on a 30 by 30 rectangle at 0, 0 it
    // lands at 22, -3 whatever its size. An alignment outside 0 to 8 matches neither branch and
    // keeps the current origin.
    if (alignment_ == 0) {
        // The top-right corner, without the offset.
        x = CGRectGetMaxX(R) - 8;
        y = CGRectGetMinY(R) - 3;
    } else if (alignment_ >= 1 && alignment_ <= 8) {
        const Anchor anchor = kAnchors[alignment_ - 1];
        // Half the size is subtracted to centre the badge on the anchor point. For a 40-wide
        // rectangle at 0, 0, alignment 3, a 20 by 14 badge and no offset, x = 40 - 10 = 30 and y =
        // 0 - 7 = -7.
        x = along(CGRectGetMinX(R), CGRectGetMidX(R), CGRectGetMaxX(R), anchor.column) - w / 2 + dx;
        y = along(CGRectGetMinY(R), CGRectGetMidY(R), CGRectGetMaxY(R), anchor.row) - h / 2 + dy;
    }
    setFrame(CGRectMake(x, y, w, h));
    // The label and both layers live inside the badge, so their frames start at 0, 0 rather than
    // at x, y.
    label_->setFrame(CGRectMake(0, 0, w, h));
    backgroundLayer_->setFrame(CGRectMake(0, 0, w, h));
    borderLayer_->setFrame(CGRectMake(0, 0, w, h));
    // Must follow setFrame(), since both the outline and the automatic radius are taken from
    // bounds().
    updateShapes();
}
