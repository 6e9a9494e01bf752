// Label text layout, sizing and drawing.
#include "uikit/controls/UILabel.h"

#include "foundation/Contract.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/text/TextMeasureCache.h"

#include <cmath>
#include <cstring>

namespace {
double ceilPoint(double v) {
    return std::ceil(v - 1e-9);
}

// The sizes of plain-text labels, kept by all that decides them: the text, the font, the line count, break mode
// and alignment, the room's width and the text engine (the process's engines live as long as it). Every layout pass
// asks a label for its size, and a reused cell shows texts it showed before; each of those asks is a lookup. A
// changed text, font or width is another key, so nothing read is stale. Main thread, as labels are.
TextMeasureCache<CGSize>& plainTextSizes() {
    static TextMeasureCache<CGSize> sizes(4096);
    return sizes;
}

template <class T>
void appendBytes(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

void appendText(std::string& key, const std::string& text) {
    appendBytes(key, text.size());
    key += text;
}
} // namespace

UILabel::UILabel(CGRect frame) : UIView(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void UILabel::changed() {
    forgetMeasures();
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
}

void UILabel::setText(const std::string& text) {
    if (text == text_ && !attributed_)
        return;
    text_ = text;
    attributed_.reset();
    changed();
}

void UILabel::setAttributedText(const std::optional<NSAttributedString>& text) {
    attributed_ = text;
    text_ = text ? text->string() : std::string();
    changed();
}

NSAttributedString UILabel::attributedText() const {
    return keptDisplayText();
}

void UILabel::setFont(const UIFont& f) {
    if (f == font_)
        return;
    font_ = f;
    changed();
}
void UILabel::setTextColor(const UIColor& c) {
    textColor_ = c;
    measures_.display.reset();
    setNeedsDisplay();
}
void UILabel::setTextAlignment(NSTextAlignment a) {
    alignment_ = a;
    forgetMeasures();
    setNeedsDisplay();
}
void UILabel::setNumberOfLines(int n) {
    if (n == numberOfLines_)
        return;
    numberOfLines_ = std::max(0, n);
    changed();
}
void UILabel::setLineBreakMode(NSLineBreakMode m) {
    lineBreakMode_ = m;
    changed();
}
void UILabel::setAdjustsFontSizeToFitWidth(bool a) {
    adjustsFontSize_ = a;
    setNeedsDisplay();
}
void UILabel::setMinimumScaleFactor(double f) {
    minimumScaleFactor_ = std::clamp(f, 0.0, 1.0);
    setNeedsDisplay();
}
void UILabel::setBaselineAdjustment(UIBaselineAdjustment a) {
    baselineAdjustment_ = a;
    setNeedsDisplay();
}
void UILabel::setPreferredMaxLayoutWidth(double w) {
    preferredMaxLayoutWidth_ = std::max(0.0, w);
    changed();
}
void UILabel::setEnabled(bool e) {
    enabled_ = e;
    measures_.display.reset();
    setNeedsDisplay();
}

NSAttributedString UILabel::displayText(double scale) const {
    NSAttributes base;
    base.font = scale == 1 ? font_ : font_.fontWithSize(font_.pointSize() * scale);
    base.foregroundColor = enabled_ ? textColor_ : textColor_.colorWithAlphaComponent(textColor_.alpha() * 0.5);
    if (!attributed_)
        return NSAttributedString(text_, base);
    // Attributed text keeps its own attributes; the label's fill in what a run leaves unset.
    NSAttributedString out;
    for (const auto& run : attributed_->runs()) {
        NSAttributes a = base;
        a.merge(run.attributes);
        if (scale != 1 && run.attributes.font)
            a.font = run.attributes.font->fontWithSize(run.attributes.font->pointSize() * scale);
        out.appendAttributedString(
            NSAttributedString::fromUtf16(attributed_->utf16().substr(run.range.location, run.range.length), a));
    }
    return out;
}

void UILabel::forgetMeasures() const {
    measures_ = Measures{};
}

const NSAttributedString& UILabel::keptDisplayText() const {
    if (!measures_.display)
        measures_.display = displayText(1);
    return *measures_.display;
}

std::vector<CGRect> UILabel::attachmentBounds() const {
    std::vector<CGRect> bounds;
    if (!attributed_)
        return bounds;
    for (const auto& run : attributed_->runs())
        if (const auto& a = run.attributes.attachment) {
            const UIFont& f = run.attributes.font ? *run.attributes.font : font_;
            bounds.push_back(a->boundsForLineHeight(f.lineHeight(), {}, run.range.location));
        }
    return bounds;
}

TextLayoutOptions UILabel::options(CGSize size, int lines) const {
    TextLayoutOptions o;
    o.size = size;
    o.numberOfLines = lines;
    o.defaultFont = font_;
    o.defaultColor = textColor_;
    // Plain text follows the label's mode and alignment; attributed text its own paragraph styles when it has them.
    bool styled = false;
    if (attributed_)
        for (const auto& run : attributed_->runs())
            styled = styled || run.attributes.paragraphStyle.has_value();
    if (!styled) {
        o.lineBreakMode = lineBreakMode_;
        o.alignment = alignment_;
    } else {
        // The label's truncation still applies to the last line of multi-line attributed text.
        if (lineBreakMode_ == NSLineBreakMode::byTruncatingTail ||
            lineBreakMode_ == NSLineBreakMode::byTruncatingHead ||
            lineBreakMode_ == NSLineBreakMode::byTruncatingMiddle)
            o.truncatesLastVisibleLine = true;
    }
    return o;
}

namespace {

// The largest font scale, not below `floor`, at which text of several lines shows whole in `size`: every line shown
// within the line count and the lines within the height. Wrapped text does not shrink in proportion to its width,
// so the scale is searched for by halving.
template <typename LayoutAt>
double scaleToFitLines(CGSize size, double floor, LayoutAt layoutAt) {
    auto fits = [&](double scale) {
        const TextLayout layout = layoutAt(scale);
        return !layout.hasHiddenText() && layout.usedSize().height <= size.height + 0.01;
    };
    if (fits(1))
        return 1;
    // Without a minimum the text may go as small as this before it is cut.
    constexpr double kSmallest = 0.05;
    double low = std::max(floor, kSmallest), high = 1;
    if (!fits(low))
        return low;
    // A thousandth of the font's size is finer than any glyph moves on screen.
    while (high - low > 0.001) {
        const double mid = (low + high) / 2;
        (fits(mid) ? low : high) = mid;
    }
    return low;
}

} // namespace

double UILabel::fontScaleForSize(CGSize size) const {
    if (numberOfLines_ == 1 || !adjustsFontSize_ || size.width <= 0 || text_.empty())
        return fontScaleForWidth(size.width);
    return scaleToFitLines(size, minimumScaleFactor_, [&](double s) {
        return TextLayout::make(s == 1 ? keptDisplayText() : displayText(s), options(size, numberOfLines_));
    });
}

double UILabel::fontScaleForWidth(double width) const {
    if (!adjustsFontSize_ || width <= 0 || text_.empty())
        return 1;
    if (numberOfLines_ != 1)
        return fontScaleForSize(CGSize{width, CGFLOAT_MAX_VALUE});
    TextLayoutOptions o = options({CGFLOAT_MAX_VALUE, CGFLOAT_MAX_VALUE}, 1);
    double natural = TextLayout::make(keptDisplayText(), o).usedSize().width;
    if (natural <= width)
        return 1;
    return std::max(width / natural, minimumScaleFactor_ > 0 ? minimumScaleFactor_ : 0.0);
}

TextLayout UILabel::textLayoutForSize(CGSize size) const {
    double scale = fontScaleForSize(size);
    return TextLayout::make(scale == 1 ? keptDisplayText() : displayText(scale), options(size, numberOfLines_));
}

CGRect UILabel::textRectForBounds(CGRect bounds, int lines) const {
    CGSize room = bounds.size;
    const double scale = fontScaleForSize(room);
    TextLayout layout = TextLayout::make(scale == 1 ? keptDisplayText() : displayText(scale), options(room, lines));
    CGSize used = layout.usedSize();
    return CGRect{
        bounds.origin,
        {std::min(ceilPoint(used.width), bounds.size.width), std::min(ceilPoint(used.height), bounds.size.height)}};
}

double UILabel::textTop(CGRect rect, const TextLayout& layout, double fontScale) const {
    const double centred = rect.origin.y + (rect.size.height - layout.usedSize().height) / 2;
    if (fontScale >= 1 || numberOfLines_ != 1 || baselineAdjustment_ == UIBaselineAdjustment::alignCenters ||
        layout.lines().empty())
        return centred;
    // Shrunk text is placed against the full-size text, centred as it would be.
    TextLayout full =
        TextLayout::make(keptDisplayText(), options({CGFLOAT_MAX_VALUE, rect.size.height}, numberOfLines_));
    const double fullTop = rect.origin.y + (rect.size.height - full.usedSize().height) / 2;
    if (baselineAdjustment_ == UIBaselineAdjustment::none || full.lines().empty())
        return fullTop;
    return fullTop + full.lines().front().origin.y - layout.lines().front().origin.y;
}

CGPoint UILabel::textDrawingOrigin(CGRect rect) const {
    const double scale = fontScaleForSize(rect.size);
    TextLayout layout =
        TextLayout::make(scale == 1 ? keptDisplayText() : displayText(scale), options(rect.size, numberOfLines_));
    return {rect.origin.x, textTop(rect, layout, scale)};
}

void UILabel::drawTextInRect(CGRect rect) {
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx || text_.empty())
        return;
    const double scale = fontScaleForSize(rect.size);
    TextLayout layout =
        TextLayout::make(scale == 1 ? keptDisplayText() : displayText(scale), options(rect.size, numberOfLines_));
    layout.draw(*ctx, {rect.origin.x, textTop(rect, layout, scale)});
}

void UILabel::drawRect(CGRect) {
    drawTextInRect(bounds());
}

CGSize UILabel::sizeThatFits(CGSize size) const {
    if (text_.empty())
        return CGSizeZero;
    QUILLORY_ASSERT_MAIN_THREAD(); // the kept sizes are shared by every label
    CGSize room{size.width > 0 ? size.width : CGFLOAT_MAX_VALUE, CGFLOAT_MAX_VALUE};
    const TextEngine* engine = &TextEngine::current();
    std::vector<CGRect> attachments = attachmentBounds();
    if (measures_.engine != engine || measures_.attachments != attachments) {
        measures_.sizes.clear();
        measures_.engine = engine;
        measures_.attachments = std::move(attachments);
    }
    for (const auto& [width, fits] : measures_.sizes)
        if (width == room.width)
            return fits;
    const CGSize fits = measureToFit(room, engine);
    constexpr std::size_t kKeptWidths = 4;
    if (measures_.sizes.size() == kKeptWidths)
        measures_.sizes.erase(measures_.sizes.begin());
    measures_.sizes.emplace_back(room.width, fits);
    return fits;
}

CGSize UILabel::measureToFit(CGSize room, const TextEngine* engine) const {
    // Plain text sizes are also shared by every label; attributed text is measured for this label only.
    std::string key;
    if (!attributed_) {
        key.reserve(text_.size() + font_.fontName().size() + font_.familyName().size() + 80);
        appendText(key, text_);
        appendText(key, font_.fontName());
        appendText(key, font_.familyName());
        appendBytes(key, font_.cssWeight());
        appendBytes(key, font_.pointSize());
        appendBytes(key, numberOfLines_);
        appendBytes(key, lineBreakMode_);
        appendBytes(key, alignment_);
        appendBytes(key, room.width);
        appendBytes(key, engine);
        if (const CGSize* kept = plainTextSizes().find(key))
            return *kept;
    }
    CGSize used = TextLayout::make(keptDisplayText(), options(room, numberOfLines_)).usedSize();
    const CGSize fits{ceilPoint(used.width), ceilPoint(used.height)};
    if (!attributed_)
        plainTextSizes().store(key, fits);
    return fits;
}

CGSize UILabel::intrinsicContentSize() const {
    double w = (numberOfLines_ != 1 && preferredMaxLayoutWidth_ > 0) ? preferredMaxLayoutWidth_ : 0;
    return sizeThatFits({w, 0});
}

CGSize UILabel::intrinsicContentSizeForWidth(double width) const {
    if (!intrinsicContentSizeDependsOnWidth())
        return intrinsicContentSize();
    CGSize s = sizeThatFits({std::max(width, 1.0), 0});
    CGSize natural = intrinsicContentSize();
    return {natural.width, s.height};
}

bool UILabel::intrinsicContentSizeDependsOnWidth() const {
    return numberOfLines_ != 1 && preferredMaxLayoutWidth_ <= 0;
}
