// A small rounded label drawn over another view (the unread count on a tab icon): a filled background shape
// under a stroked border shape, both animating their path over animationDuration, and a centred label. It
// ignores touches and does not clip. Its frame follows its text and alignment once it has been laid out.
// Main thread only.
#pragma once

#include "uikit/controls/UILabel.h"
#include "uikit/drawing/CAShapeLayer.h"
#include "uikit/views/UIView.h"

class YLBadge : public UIView {
public:
    explicit YLBadge(CGRect frame = CGRectMake(0, 0, 10, 10));
    static std::shared_ptr<YLBadge> create() { return std::make_shared<YLBadge>(); }
    const char* className() const override { return "YLBadge"; }

    const std::string& text() const { return text_; }
    // A whole-number text longer than maxDigit characters shows as 10^maxDigit - 1 followed by "+".
    void setText(const std::string& text);
    const UIColor& textColor() const { return textColor_; }
    void setTextColor(const UIColor& c);
    const UIFont& font() const { return font_; }
    // Stored for measuring; the label took the font when it was made.
    void setFont(const UIFont& f) { font_ = f; }
    // The fill of the background shape (the view's own background stays empty).
    const UIColor& badgeBackgroundColor() const { return background_; }
    void setBackgroundColor(std::optional<UIColor> c) override;
    const UIColor& borderColor() const { return borderColor_; }
    void setBorderColor(const UIColor& c);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w);
    // -1 (within 0.001) means half the current height.
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r);
    // 0-8, see adjustBadgeFrameIfNeeded.
    int alignment() const { return alignment_; }
    void setAlignment(int a);
    CGVector offset() const { return offset_; }
    void setOffset(CGVector o);
    CGRect relativeRect() const { return relativeRect_; }
    void setRelativeRect(CGRect r);
    double maxWidth() const { return maxWidth_; }
    void setMaxWidth(double w);
    double maxDigit() const { return maxDigit_; }
    void setMaxDigit(double d) { maxDigit_ = d; }
    bool animateWhenChanged() const { return animateWhenChanged_; }
    void setAnimateWhenChanged(bool a) { animateWhenChanged_ = a; }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double d) { animationDuration_ = d; }

    const std::shared_ptr<UILabel>& badgeLabel() const { return label_; }
    const std::shared_ptr<CAShapeLayer>& backgroundLayer() const { return backgroundLayer_; }
    const std::shared_ptr<CAShapeLayer>& borderLayer() const { return borderLayer_; }

    // Size of the text in the badge font, plus 2 x 0.375 x the point size in width when padding is asked.
    CGSize sizeForString(const std::string& text, bool autoPadding) const;
    // True when the whole text reads as one integer (an optional sign, then digits only).
    static bool isPureInt(const std::string& text);
    // Sizes and places the badge on its reference rectangle; skipped until the first layout pass.
    void adjustBadgeFrameIfNeeded();

    void layoutSubviews() override;

private:
    double effectiveCornerRadius() const;
    void updateShapes();

    std::string text_;
    UIColor textColor_ = UIColor::whiteColor();
    UIFont font_ = UIFont::systemFontOfSize(10);
    UIColor background_ = UIColor::redColor();
    UIColor borderColor_ = UIColor::whiteColor();
    double borderWidth_ = 0;
    double cornerRadius_ = -1;
    int alignment_ = 0;
    CGVector offset_;
    CGRect relativeRect_;
    double maxWidth_ = CGFLOAT_MAX_VALUE;
    double maxDigit_ = 2;
    bool animateWhenChanged_ = true;
    double animationDuration_ = 0.2;
    bool needsAdjust_ = false;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<CAShapeLayer> backgroundLayer_;
    std::shared_ptr<CAShapeLayer> borderLayer_;
};
