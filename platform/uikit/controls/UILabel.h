// A label: plain or attributed text drawn in its bounds, vertically centred, in the label's font, colour,
// alignment, line count and break mode (truncating the tail by default). Text is measured and laid out by the
// current text engine. Subclasses change where the text goes by overriding textRectForBounds or
// drawTextInRect. Main thread only.
#pragma once

#include "uikit/text/TextLayout.h"
#include "uikit/views/UIView.h"

// Where single-line text that shrinks to fit sits: on the baseline the text would have at full size, centred in the
// label, or with its top where the full-size text's top would be.
enum class UIBaselineAdjustment { alignBaselines = 0, alignCenters = 1, none = 2 };

class UILabel : public UIView {
public:
    explicit UILabel(CGRect frame = CGRectZero);
    static std::shared_ptr<UILabel> create(CGRect frame = CGRectZero) { return std::make_shared<UILabel>(frame); }
    const char* className() const override { return "UILabel"; }

    const std::string& text() const { return text_; }
    // Plain text; replaces any attributed text.
    void setText(const std::string& text);
    // The attributed text shown (plain text gets the label's attributes).
    NSAttributedString attributedText() const;
    void setAttributedText(const std::optional<NSAttributedString>& text);
    const UIFont& font() const { return font_; }
    void setFont(const UIFont& f);
    const UIColor& textColor() const { return textColor_; }
    void setTextColor(const UIColor& c);
    NSTextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(NSTextAlignment a);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int n);
    NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(NSLineBreakMode m);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool a);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double f);
    // Only matters while the text is shrunk to fit; alignBaselines by default.
    UIBaselineAdjustment baselineAdjustment() const { return baselineAdjustment_; }
    void setBaselineAdjustment(UIBaselineAdjustment a);
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double w);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);

    // The rectangle the text takes within `bounds` with at most `numberOfLines` lines (0: any): its origin is the
    // bounds' origin, its size the text's (rounded up to whole points).
    virtual CGRect textRectForBounds(CGRect bounds, int numberOfLines) const;
    // Lays the text out in `rect` and draws it centred vertically there.
    virtual void drawTextInRect(CGRect rect);

    // The layout drawing uses for a rectangle: lines, runs and truncation, for tests and hit testing.
    TextLayout textLayoutForSize(CGSize size) const;
    // The font scale drawing applies when the text must shrink to fit (1 when it fits or shrinking is off): for one
    // line, to the width; for several, to the width, the line count and the height of `size`.
    double fontScaleForWidth(double width) const;
    double fontScaleForSize(CGSize size) const;
    // Where drawTextInRect puts the top-left of the laid-out text within `rect`: centred vertically, or, for shrunk
    // text, as the baseline adjustment says.
    CGPoint textDrawingOrigin(CGRect rect) const;

    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    CGSize intrinsicContentSizeForWidth(double width) const override;
    bool intrinsicContentSizeDependsOnWidth() const override;
    void drawRect(CGRect rect) override;

private:
    NSAttributedString displayText(double fontScale) const;
    TextLayoutOptions options(CGSize size, int lines) const;
    CGSize measureToFit(CGSize room, const TextEngine* engine) const;
    double textTop(CGRect rect, const TextLayout& layout, double fontScale) const;
    void changed();
    // Forgets the kept display text and sizes (what decides them changed).
    void forgetMeasures() const;
    const NSAttributedString& keptDisplayText() const;
    std::vector<CGRect> attachmentBounds() const;

    // What this label last built and measured, kept until its text, font or attributes change: the display text at
    // full size, and the sizes that fit a few room widths under one text engine (attributed text with the bounds
    // its attachments had then, which can change behind the label).
    struct Measures {
        std::optional<NSAttributedString> display;
        const TextEngine* engine = nullptr;
        std::vector<CGRect> attachments;
        std::vector<std::pair<double, CGSize>> sizes; // room width -> size that fits
    };
    mutable Measures measures_;

    std::string text_;
    std::optional<NSAttributedString> attributed_;
    UIFont font_ = UIFont::systemFontOfSize(17);
    UIColor textColor_ = UIColor::blackColor();
    NSTextAlignment alignment_ = NSTextAlignment::natural;
    int numberOfLines_ = 1;
    NSLineBreakMode lineBreakMode_ = NSLineBreakMode::byTruncatingTail;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
    UIBaselineAdjustment baselineAdjustment_ = UIBaselineAdjustment::alignBaselines;
    double preferredMaxLayoutWidth_ = 0;
    bool enabled_ = true;
};
