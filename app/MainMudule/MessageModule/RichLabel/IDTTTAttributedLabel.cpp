// The rich-text label: text and links, styling, layout and drawing, touches and accessibility.
#include "MainMudule/MessageModule/RichLabel/IDTTTAttributedLabel.h"
#include "foundation/WeakSelf.h"

#include "foundation/Dispatch.h"
#include "foundation/Utf16.h"
#include "uikit/controls/UIPasteboard.h"
#include "uikit/drawing/CATransaction.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/CGPath.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/text/NSLayoutManager.h"
#include "uikit/views/UILongPressGestureRecognizer.h"
#include "uikit/views/UITouch.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// Stands in for an unbounded width or height when text is laid out, so line counting and measuring
// aren't cut short by the label's own size.
constexpr double kNoLimit = 100000;
constexpr double kWrappedWidthFactor = 1.1557273497909217; // pi / e
// Equals the largest ring radius that linkAtPoint probes, so a touch further outside the bounds
// than this is turned away before any layout work.
constexpr double kLinkTouchMargin = 15;

// Plain characters of whichever form the variant holds; a value that is neither a string nor an
// attributed string yields an empty string.
std::string textOf(const IDTTTText& v) {
    if (auto s = std::get_if<std::string>(&v))
        return *s;
    if (auto a = std::get_if<NSAttributedString>(&v))
        return a->string();
    return {};
}

// The fallback covers a missing key only. A value that is present but doesn't start with a number
// reads as 0, because that is what strtod returns.
double numberValue(const NSAttributes& a, const std::string& key, double fallback = 0) {
    auto it = a.custom.find(key);
    if (it == a.custom.end())
        return fallback;
    return std::strtod(it->second.c_str(), nullptr);
}

// Reads text such as "{2, 4, 2, 4}" in the order top, left, bottom, right. Sides that can't be
// parsed keep their zero, so a missing or malformed value means no padding on those sides.
UIEdgeInsets insetsValue(const NSAttributes& a, const std::string& key) {
    auto it = a.custom.find(key);
    UIEdgeInsets in{0, 0, 0, 0};
    if (it != a.custom.end())
        std::sscanf(it->second.c_str(), "{%lf, %lf, %lf, %lf}", &in.top, &in.left, &in.bottom, &in.right);
    return in;
}

bool truncating(NSLineBreakMode m) {
    return m == NSLineBreakMode::byTruncatingHead || m == NSLineBreakMode::byTruncatingTail ||
           m == NSLineBreakMode::byTruncatingMiddle;
}

// Subtracting instead of adding location and length keeps a huge length from wrapping round. With
// length 10, the range {8, 5} fails because 5 > 2, while the empty range {10, 0} passes.
bool rangeInside(NSRange r, std::size_t length) {
    return r.location != NSNotFound && r.location <= length && r.length <= length - r.location;
}

// Removes from the range every key that `keys` sets.
void removeAttributes(NSAttributedString& text, const NSAttributes& keys, NSRange range) {
    // The attributes can't be listed by name, so each candidate name is tested below: it is
    // removed from a copy of `keys`, and if the copy then differs, `keys` had set it. An attribute
    // name absent from this list is not removed from the text.
    const NSAttributeName names[] = {NSAttributeName::font,
                                     NSAttributeName::foregroundColor,
                                     NSAttributeName::backgroundColor,
                                     NSAttributeName::paragraphStyle,
                                     NSAttributeName::kern,
                                     NSAttributeName::baselineOffset,
                                     NSAttributeName::link,
                                     NSAttributeName::attachment,
                                     NSAttributeName::underlineStyle,
                                     NSAttributeName::strikethroughStyle};
    NSAttributes probe;
    for (auto n : names) {
        probe = keys;
        probe.remove(n);
        if (!(probe == keys))
            text.removeAttribute(n, range);
    }
    if (keys.custom.empty())
        return;
    // Custom keys have no single removal call here, so the runs are copied out, stripped and
    // written back. Collecting them first keeps the text from being edited while it is still being
    // enumerated.
    std::vector<std::pair<NSRange, NSAttributes>> runs;
    text.enumerateAttributes(range, [&](const NSAttributes& a, NSRange r) { runs.push_back({r, a}); });
    for (auto& [r, a] : runs) {
        for (const auto& [k, v] : keys.custom)
            a.custom.erase(k);
        text.setAttributes(a, r);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Creation

IDTTTAttributedLabel::IDTTTAttributedLabel(CGRect frame) : UILabel(frame) {}

IDTTTAttributedLabel::~IDTTTAttributedLabel() {
    if (longPress_)
        removeGestureRecognizer(longPress_.get());
}

// Construction takes two steps because commonInit calls shared_from_this, which works only once a
// shared_ptr owns the label. A label built without this method has no default link styles and no
// long-press recogniser from commonInit.
std::shared_ptr<IDTTTAttributedLabel> IDTTTAttributedLabel::create(CGRect frame) {
    auto label = std::make_shared<IDTTTAttributedLabel>(frame);
    label->commonInit();
    return label;
}

// Resets insets, links and the three link styles to their defaults and installs the long-press
// recogniser. Anything a caller configured in those fields before the call is lost.
void IDTTTAttributedLabel::commonInit() {
    setUserInteractionEnabled(true);
    textInsets = {0, 0, 0, 0};
    lineHeightMultiple = 1.0;
    linkModels_.clear();
    linkBackgroundEdgeInset = {0, -1, 0, -1};
    linkAttributes = {};
    linkAttributes.underlineStyle = 1;
    linkAttributes.foregroundColor = UIColor::blueColor();
    activeLinkAttributes = {};
    activeLinkAttributes.underlineStyle = 0;
    activeLinkAttributes.foregroundColor = UIColor::redColor();
    inactiveLinkAttributes = {};
    inactiveLinkAttributes.underlineStyle = 0;
    inactiveLinkAttributes.foregroundColor = UIColor::grayColor();
    extendsLinkTouchArea = false;
    // A repeated call replaces the earlier recogniser; without this the label would carry two, and
    // one press would be reported twice.
    if (longPress_)
        removeGestureRecognizer(longPress_.get());
    longPress_ = std::make_shared<UILongPressGestureRecognizer>();
    // The label owns the recogniser, so the callback holds the label weakly; a strong capture
    // would tie the two together in a reference cycle.
    std::weak_ptr<IDTTTAttributedLabel> weak = std::static_pointer_cast<IDTTTAttributedLabel>(shared_from_this());
    longPress_->addTarget(shared_from_this(), [weak](UIGestureRecognizer& g) {
        if (auto self = weak.lock())
            self->longPressGestureDidFire(g);
    });
    longPress_->delegate = std::static_pointer_cast<UIGestureRecognizerDelegate>(weak.lock());
    addGestureRecognizer(longPress_);
}

// ---------------------------------------------------------------------------------------------------------------
// Text and links

NSAttributedString IDTTTAttributedLabel::inheritedAttributes(NSAttributedString text) const {
    // These attributes are laid over the whole text, so for the keys set here the label's values
    // replace those the text already had. Other keys, such as links and custom ones, stay.
    NSAttributes a;
    // A size below 1 counts as unset and the label's own font is used.
    a.font = mFontSize >= 1 ? UIFont::systemFontOfSize(mFontSize) : font();
    a.foregroundColor = textColor();
    a.kern = kern;
    NSParagraphStyle p;
    p.alignment = textAlignment();
    p.lineSpacing = lineSpacing;
    // The line-height fall-back follows the label's font even when mFontSize picks another size.
    double natural = font().lineHeight() * lineHeightMultiple;
    // When neither limit is set, minimum and maximum both become the natural height, which fixes
    // the line height. A font line height of 20 with a multiple of 1.5 gives 30 for both.
    p.minimumLineHeight = minimumLineHeight > 0 ? minimumLineHeight : natural;
    p.maximumLineHeight = maximumLineHeight > 0 ? maximumLineHeight : natural;
    p.lineHeightMultiple = lineHeightMultiple;
    p.firstLineHeadIndent = firstLineIndent;
    // Text of several lines must wrap by words here, since a truncating paragraph mode would keep
    // it from breaking into lines. drawFramesetter then applies the label's truncation to the last
    // visible line by itself.
    p.lineBreakMode = numberOfLines() == 1 ? lineBreakMode() : NSLineBreakMode::byWordWrapping;
    a.paragraphStyle = p;
    text.addAttributes(a, NSMakeRange(0, text.length()));
    return text;
}

// Builds an attributed string, lays the label's attributes over it, then lets `configure` adjust
// it. Since `configure` runs last, its changes win over the label's settings. A value of neither
// text type ends up as an empty attributed string.
void IDTTTAttributedLabel::setTextAfterInheritingLabelAttributes(
    const IDTTTText& value, const std::function<NSAttributedString(NSAttributedString)>& configure) {
    NSAttributedString s;
    if (auto plain = std::get_if<std::string>(&value))
        s = NSAttributedString(*plain);
    else if (auto attributed = std::get_if<NSAttributedString>(&value))
        s = *attributed;
    s = inheritedAttributes(std::move(s));
    if (configure)
        s = configure(std::move(s));
    setText(IDTTTText(std::move(s)));
}

// Main queue only. A plain string takes a detour through setTextAfterInheritingLabelAttributes,
// which calls back with an attributed string, so the recursion is one level deep. A value holding
// no text clears the label.
void IDTTTAttributedLabel::setText(const IDTTTText& value) {
    assert(dispatch_queue_is_current(dispatch_get_main_queue()));
    if (std::holds_alternative<std::string>(value)) {
        setTextAfterInheritingLabelAttributes(value);
        return;
    }
    text_ = value;
    ++textGeneration_;
    const NSAttributedString* v = std::get_if<NSAttributedString>(&value);
    setAttributedText(v ? std::optional<NSAttributedString>(*v) : std::nullopt);
    setActiveLink(nullptr);
    // The old links' ranges refer to the previous text, so they are dropped before links for the
    // new text are added.
    setLinkModels({});
    // Detection finishes later on the main queue, so the links it finds are added after the
    // explicit ones below.
    if (v && attributedText_ && enabledTextCheckingTypes_ != 0)
        detectLinks(*v);
    if (!attributedText_)
        return;
    // Explicit links: the link attribute's runs, in text order.
    std::vector<std::pair<std::string, NSRange>> explicitLinks;
    for (const auto& run : attributedText_->runs())
        if (run.attributes.link)
            explicitLinks.push_back({*run.attributes.link, run.range});
    // Done in a second pass because each call restyles the text through addLinks and so replaces
    // attributedText_, whose runs the loop above was reading.
    for (const auto& [url, range] : explicitLinks)
        addLinkToURL(url, range);
}

// The one place that swaps the displayed text: it marks the framesetter stale, asks for a redraw
// and a new size, and hands the plain characters to UILabel. Equal text returns early, so a caller
// that needs a redraw regardless must request it itself.
void IDTTTAttributedLabel::setAttributedText(const std::optional<NSAttributedString>& text) {
    if (text == attributedText_)
        return;
    attributedText_ = text;
    setNeedsFramesetter();
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
    UILabel::setText(text ? text->string() : std::string());
}

// Scans on a background queue and adds the links back on the main queue. The label is held weakly,
// so a slow scan doesn't keep it alive, and the string is copied so the scan doesn't read label
// state.
void IDTTTAttributedLabel::detectLinks(const NSAttributedString& value) {
    std::weak_ptr<IDTTTAttributedLabel> weak = std::static_pointer_cast<IDTTTAttributedLabel>(shared_from_this());
    std::string string = value.string();
    dispatch_async(dispatch_get_global_queue(0), [weak, string] {
        std::shared_ptr<const NSDataDetector> detector;
        // The strong reference ends with this statement, while the detector stays alive through
        // its own shared pointer even if setEnabledTextCheckingTypes replaces it during the scan.
        if (auto self = weak.lock())
            detector = self->dataDetector();
        if (!detector)
            return;
        auto matches = detector->matchesInString(string);
        if (matches.empty())
            return;
        dispatch_async(dispatch_get_main_queue(), [weak, string, matches] {
            auto self = weak.lock();
            // The text may have changed during the scan, and then the found ranges would point at
            // the wrong characters. Only the characters are compared, so restyling alone, such as
            // a touch highlight, doesn't discard the result.
            if (!self || !self->attributedText_ || self->attributedText_->string() != string)
                return;
            self->addLinksWithTextCheckingResults(matches, self->linkAttributes);
        });
    });
}

IDTTTAttributedLabelLinkPtr IDTTTAttributedLabel::addLinkToURL(const std::string& url, NSRange range) {
    return addLinkWithTextCheckingResult(NSTextCheckingResult::linkCheckingResult(range, url));
}
IDTTTAttributedLabelLinkPtr IDTTTAttributedLabel::addLinkToAddress(const std::map<std::string, std::string>& address,
                                                                   NSRange range) {
    return addLinkWithTextCheckingResult(NSTextCheckingResult::addressCheckingResult(range, address));
}
IDTTTAttributedLabelLinkPtr IDTTTAttributedLabel::addLinkToPhoneNumber(const std::string& number, NSRange range) {
    return addLinkWithTextCheckingResult(NSTextCheckingResult::phoneNumberCheckingResult(range, number));
}
IDTTTAttributedLabelLinkPtr IDTTTAttributedLabel::addLinkToDate(double date, NSRange range) {
    return addLinkWithTextCheckingResult(NSTextCheckingResult::dateCheckingResult(range, date));
}
IDTTTAttributedLabelLinkPtr IDTTTAttributedLabel::addLinkToDate(double date, const std::string& timeZone,
                                                                double duration, NSRange range) {
    return addLinkWithTextCheckingResult(NSTextCheckingResult::dateCheckingResult(range, date, timeZone, duration));
}
IDTTTAttributedLabelLinkPtr
IDTTTAttributedLabel::addLinkToTransitInformation(const std::map<std::string, std::string>& c, NSRange range) {
    return addLinkWithTextCheckingResult(NSTextCheckingResult::transitInformationCheckingResult(range, c));
}
// Uses the label's current linkAttributes. Changing that field later leaves links that were
// already added as they are.
IDTTTAttributedLabelLinkPtr IDTTTAttributedLabel::addLinkWithTextCheckingResult(const NSTextCheckingResult& result) {
    return addLinkWithTextCheckingResult(result, linkAttributes);
}
IDTTTAttributedLabelLinkPtr
IDTTTAttributedLabel::addLinkWithTextCheckingResult(const NSTextCheckingResult& result,
                                                    const std::optional<NSAttributes>& attributes) {
    // Returns null when the range doesn't fit the current text, so callers must check before
    // setting a block on the link.
    auto links = addLinksWithTextCheckingResults({result}, attributes);
    return links.empty() ? nullptr : links.front();
}

// Turns results into links and adds them in one go. Results with a range outside the text are
// skipped, so the returned list can be shorter than the input and positions in the two need not
// match.
std::vector<IDTTTAttributedLabelLinkPtr>
IDTTTAttributedLabel::addLinksWithTextCheckingResults(const std::vector<NSTextCheckingResult>& results,
                                                      const std::optional<NSAttributes>& attributes) {
    std::vector<IDTTTAttributedLabelLinkPtr> made;
    for (const auto& r : results) {
        if (!rangeInside(r.range(), textLength()))
            continue;
        // Without attributes the link gets none of the three styles: its text looks unchanged and
        // tint changes leave it alone, but it can still be tapped, and setActiveLink then falls
        // back to the label's activeLinkAttributes.
        made.push_back(std::make_shared<IDTTTAttributedLabelLink>(
            attributes, attributes ? std::optional(activeLinkAttributes) : std::nullopt,
            attributes ? std::optional(inactiveLinkAttributes) : std::nullopt, r));
    }
    addLinks(made);
    return made;
}

void IDTTTAttributedLabel::addLink(const IDTTTAttributedLabelLinkPtr& link) {
    addLinks({link});
}

// All links are styled on one copy of the text, which is set once at the end, so adding many links
// costs one text change instead of one per link.
void IDTTTAttributedLabel::addLinks(const std::vector<IDTTTAttributedLabelLinkPtr>& links) {
    std::vector<IDTTTAttributedLabelLinkPtr> accepted;
    NSAttributedString styled = attributedText_.value_or(NSAttributedString());
    for (const auto& link : links) {
        // Checked here as well, because callers can pass links they built themselves, with ranges
        // that were never compared with this text.
        if (!link || !rangeInside(link->range(), styled.length()))
            continue;
        if (link->attributes())
            styled.addAttributes(*link->attributes(), link->range());
        accepted.push_back(link);
    }
    if (accepted.empty())
        return;
    // A label without text stays without text; setting `styled` here would turn the missing value
    // into an empty string, which other methods treat differently.
    if (attributedText_)
        setAttributedText(styled);
    setNeedsDisplay();
    auto all = linkModels_;
    all.insert(all.end(), accepted.begin(), accepted.end());
    setLinkModels(std::move(all));
}

// Every change of the link list in this class goes through here after setup, because the cached
// accessibility elements are built from the links and have to be dropped with them.
void IDTTTAttributedLabel::setLinkModels(std::vector<IDTTTAttributedLabelLinkPtr> links) {
    linkModels_ = std::move(links);
    std::lock_guard lock(objectLock_);
    accessibility_.reset();
}

std::vector<NSTextCheckingResult> IDTTTAttributedLabel::links() const {
    std::vector<NSTextCheckingResult> out;
    for (const auto& l : linkModels_)
        out.push_back(l->result());
    return out;
}

// Highlights the touched link, or with null puts the normal look back. The text without highlight
// is kept in inactiveAttributedText_ for as long as a highlight is shown.
void IDTTTAttributedLabel::setActiveLink(const IDTTTAttributedLabelLinkPtr& link) {
    activeLink_ = link;
    // The link's own active style comes first, then the label's. If the chosen style is empty, no
    // highlight is drawn, yet activeLink_ stays set and the tap still works.
    NSAttributes styling = link && link->activeAttributes() ? *link->activeAttributes() : activeLinkAttributes;
    if (link && !styling.empty()) {
        // Saved only for the first highlight. Going straight from one link to another starts again
        // from the clean text, so the first link's highlight doesn't remain.
        if (!inactiveAttributedText_)
            inactiveAttributedText_ = attributedText_;
        NSAttributedString touched = inactiveAttributedText_.value_or(NSAttributedString());
        NSRange r = link->range();
        // The length test comes first because an empty range at location 0 would make
        // NSMaxRange(r) - 1 wrap round. For {4, 3} the last character is 6, so the text must hold
        // at least 7.
        if (r.length > 0 && NSMaxRange(r) - 1 < touched.length())
            touched.addAttributes(styling, r);
        setAttributedText(touched);
        setNeedsDisplay();
        // Commits the pending changes at once, so the highlight can appear without waiting for the
        // run loop to finish its turn.
        CATransaction::flush();
    } else if (inactiveAttributedText_) {
        setAttributedText(inactiveAttributedText_);
        inactiveAttributedText_.reset();
        setNeedsDisplay();
    }
}

// The detector is built once per mask and shared by later scans. A mask of 0 leaves none, which
// makes detectLinks stop early. Text already shown isn't scanned again; the new mask applies from
// the next setText.
void IDTTTAttributedLabel::setEnabledTextCheckingTypes(std::uint64_t mask) {
    if (mask == enabledTextCheckingTypes_)
        return;
    enabledTextCheckingTypes_ = mask;
    std::shared_ptr<const NSDataDetector> detector;
    if (mask != 0)
        if (auto d = NSDataDetector::dataDetectorWithTypes(mask))
            detector = std::make_shared<const NSDataDetector>(*d);
    // detectLinks reads the detector from a background queue, so the swap is guarded. Building it
    // before taking the lock keeps that reader from waiting.
    std::lock_guard lock(detectorLock_);
    dataDetector_ = detector;
}

std::shared_ptr<const NSDataDetector> IDTTTAttributedLabel::dataDetector() const {
    std::lock_guard lock(detectorLock_);
    return dataDetector_;
}

// The framesetter has to be rebuilt because runs marked to take their colour from the context get
// textColor in renderedAttributedText. Other runs keep the colour they were given when the text
// was set.
void IDTTTAttributedLabel::setTextColor(const UIColor& c) {
    if (c == textColor())
        return;
    UILabel::setTextColor(c);
    setNeedsFramesetter();
    setNeedsDisplay();
}

void IDTTTAttributedLabel::setHighlighted(bool h) {
    highlighted_ = h;
    setNeedsDisplay();
}

void IDTTTAttributedLabel::setTintAdjustmentMode(UIViewTintAdjustmentMode m) {
    if (m == tintAdjustmentMode_)
        return;
    tintAdjustmentMode_ = m;
    tintColorDidChange();
}

// Swaps each link between its normal and its inactive style as the tint is dimmed or restored.
// With empty inactiveLinkAttributes the label takes no part in dimming.
void IDTTTAttributedLabel::tintColorDidChange() {
    if (inactiveLinkAttributes.empty() || !attributedText_)
        return;
    const bool dimmed = tintAdjustmentMode_ == UIViewTintAdjustmentMode::dimmed;
    NSAttributedString text = *attributedText_;
    for (const auto& link : linkModels_) {
        // The outgoing style is removed before the other is added; otherwise a key that only the
        // outgoing style sets, say a background colour, would stay behind.
        const auto& remove = dimmed ? link->attributes() : link->inactiveAttributes();
        const auto& add = dimmed ? link->inactiveAttributes() : link->attributes();
        NSRange r = link->range();
        if (NSMaxRange(r) > text.length())
            continue;
        if (remove)
            removeAttributes(text, *remove, r);
        if (add)
            text.addAttributes(*add, r);
    }
    setAttributedText(text);
    setNeedsDisplay();
}

// ---------------------------------------------------------------------------------------------------------------
// Rendered text and framesetter

const NSAttributedString& IDTTTAttributedLabel::renderedAttributedText() const {
    if (!rendered_) {
        // Result of the lazy build, kept until setNeedsFramesetter drops it, so a returned
        // reference is valid only until the text or its colour changes.
        NSAttributedString r = attributedText_.value_or(NSAttributedString());
        std::vector<NSRange> fromContext;
        for (const auto& run : r.runs())
            if (run.attributes.custom.count(kCTForegroundColorFromContextAttributeName))
                fromContext.push_back(run.range);
        // The ranges were gathered beforehand because setAttributes changes the runs being looked
        // at. It replaces the whole attribute set of the run, so the marker key goes too.
        for (NSRange range : fromContext) {
            NSAttributes only;
            only.foregroundColor = textColor();
            r.setAttributes(only, range);
        }
        rendered_ = std::move(r);
    }
    return *rendered_;
}

// Only marks the caches stale. The rebuild waits for the next framesetter call, so several text
// changes in a row cost one rebuild.
void IDTTTAttributedLabel::setNeedsFramesetter() {
    rendered_.reset();
    needsFramesetter_ = true;
}

std::shared_ptr<CTFramesetter> IDTTTAttributedLabel::framesetter() const {
    if (needsFramesetter_) {
        std::lock_guard lock(objectLock_);
        framesetter_ = std::make_shared<CTFramesetter>(renderedAttributedText(), font());
        // The highlighted variant was made from the previous text and must be dropped together
        // with it; drawTextInRect makes a new one when needed.
        highlightFramesetter_.reset();
        needsFramesetter_ = false;
    }
    return framesetter_;
}

// ---------------------------------------------------------------------------------------------------------------
// Layout

CGRect IDTTTAttributedLabel::textRectForBounds(CGRect bounds, int lines) const {
    CGRect inset = UIEdgeInsetsInsetRect(bounds, textInsets);
    if (!attributedText_)
        return UILabel::textRectForBounds(inset, lines);
    // Leaves room for at least two lines even if the bounds are lower, because Core Text leaves
    // out lines that don't fit the frame. With a line height of 20, one line and an inner height
    // of 30, the result is 40.
    double height = std::max(font().lineHeight() * std::max(lines, 2), inset.size.height);
    CGSize suggested =
        framesetter()->suggestFrameSizeWithConstraints(NSMakeRange(0, textLength()), {inset.size.width, height});
    double textHeight = std::ceil(suggested.height);
    double move = 0;
    // Only text shorter than the inner area is moved. With an inner height of 50 and text 20 high,
    // centring moves it down 15 and bottom alignment 30. Taller text starts at the top.
    if (textHeight < inset.size.height) {
        double diff = inset.size.height - textHeight;
        if (verticalAlignment == TTTAttributedLabelVerticalAlignment::center)
            move = std::floor(diff / 2);
        else if (verticalAlignment == TTTAttributedLabelVerticalAlignment::bottom)
            move = diff;
    }
    return CGRectMake(inset.origin.x, inset.origin.y + move, inset.size.width, height);
}

// Size of the text without insets, limited to numberOfLines. A width of zero or less counts as
// unlimited, and a single-line label ignores the width altogether.
CGSize IDTTTAttributedLabel::measure(const CTFramesetter& fs, CGSize size) const {
    const std::size_t length = fs.attributedString().length();
    NSRange range = NSMakeRange(0, length);
    CGSize constraints{size.width > 0 ? size.width : kNoLimit, kNoLimit};
    if (numberOfLines() == 1)
        constraints = {kNoLimit, kNoLimit};
    else if (numberOfLines() > 1) {
        // Lays the text out to see where the last allowed line ends, then measures up to there.
        // With a limit of 2 and lines covering 0-9, 10-18 and 19-25, the range becomes 19
        // characters long.
        CTFrame frame = fs.createFrame(range, CGRectMake(0, 0, constraints.width, kNoLimit));
        if (!frame.lines().empty()) {
            std::size_t n = std::min<std::size_t>(numberOfLines(), frame.lines().size());
            range.length = NSMaxRange(frame.lines()[n - 1].stringRange());
        }
    }
    if (range.length == 0)
        return CGSizeZero;
    CGSize s = fs.suggestFrameSizeWithConstraints(range, constraints);
    return {std::ceil(s.width), std::ceil(s.height)};
}

CGSize IDTTTAttributedLabel::sizeThatFits(CGSize size) const {
    if (!attributedText_)
        return UILabel::sizeThatFits(size);
    CGSize s = measure(*framesetter(), size);
    return {s.width + textInsets.left + textInsets.right, s.height + textInsets.top + textInsets.bottom};
}

CGSize IDTTTAttributedLabel::intrinsicContentSize() const {
    return UILabel::intrinsicContentSize();
}

// Works without a label: it uses no insets, fonts or line settings of one, so the text must carry
// its own attributes. A `lines` value of 0 means no line limit, and missing or empty text gives a
// zero size.
CGSize IDTTTAttributedLabel::sizeThatFitsAttributedString(const std::optional<NSAttributedString>& text,
                                                          CGSize constraints, unsigned lines) {
    if (!text || text->length() == 0)
        return CGSizeZero;
    CTFramesetter fs(*text);
    NSRange range = NSMakeRange(0, text->length());
    if (lines > 0) {
        CTFrame frame = fs.createFrame(range, CGRectMake(0, 0, constraints.width, kNoLimit));
        if (!frame.lines().empty())
            range.length =
                NSMaxRange(frame.lines()[std::min<std::size_t>(lines, frame.lines().size()) - 1].stringRange());
    }
    CGSize s = fs.suggestFrameSizeWithConstraints(range, constraints);
    return {std::ceil(s.width), std::ceil(s.height)};
}

double IDTTTAttributedLabel::flushFactor() const {
    switch (textAlignment()) {
        case NSTextAlignment::center:
            return 0.5;
        case NSTextAlignment::right:
            return 1.0;
        default:
            return 0.0;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Drawing

void IDTTTAttributedLabel::drawTextInRect(CGRect rect) {
    // Views added for the previous drawing are cleared first. As a result, any subview put on this
    // label is gone at its next draw.
    while (!subviews().empty())
        subviews().back()->removeFromSuperview();
    CGRect inset = UIEdgeInsetsInsetRect(rect, textInsets);
    if (!attributedText_) {
        UILabel::drawTextInRect(inset);
        return;
    }
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;

    // Shrinking to fit draws a shrunken copy; the label's text stays as it is, so drawing never asks for another
    // draw.
    std::shared_ptr<CTFramesetter> fs = framesetter();
    // A copy, because shrinking edits it and because registering a truncation-token link during
    // drawing resets the cached rendered text.
    NSAttributedString shown = renderedAttributedText();
    const int lines = numberOfLines();
    if (adjustsFontSizeToFitWidth() && lines > 0) {
        // Measures the text at full size. For several lines both limits are lifted to get the
        // unwrapped width; for one line measure ignores the width anyway.
        double textWidth = sizeThatFits(lines > 1 ? CGSize{kNoLimit, kNoLimit} : CGSize{0, 0}).width;
        double available = frame().size.width * lines;
        // Word wrapping leaves unused space at line ends, so the text needs more than its plain
        // width. On two lines of 100 there are 200 available; a width of 240 counts as about 277,
        // giving a scale of about 0.72.
        if (lines > 1 && lineBreakMode() == NSLineBreakMode::byWordWrapping)
            textWidth *= kWrappedWidthFactor;
        if (textWidth > available && textWidth > 0) {
            double scale = std::max(available / textWidth, minimumScaleFactor());
            // Fonts are collected before any is changed, since addAttributes alters the runs. Each
            // run is scaled from its own size, which keeps the proportions of mixed sizes; runs
            // without a font are left alone.
            std::vector<std::pair<NSRange, UIFont>> fonts;
            for (const auto& run : shown.runs())
                if (run.attributes.font)
                    fonts.push_back({run.range, *run.attributes.font});
            for (auto& [r, f] : fonts) {
                NSAttributes a;
                // Rounded down to whole points so that rounding can't make the text wider again:
                // 17 points at a scale of 0.72 is 12.24 and becomes 12.
                a.font = f.fontWithSize(std::floor(f.pointSize() * scale));
                shown.addAttributes(a, r);
            }
            fs = std::make_shared<CTFramesetter>(shown, font());
        }
    }

    ctx->saveGState();
    // Takes `rect` and not `inset`, because textRectForBounds subtracts the insets itself; passing
    // the inset rectangle would apply them twice.
    CGRect textRect = textRectForBounds(rect, lines);
    if (shadowColor && !highlighted_)
        ctx->setShadow(shadowOffset, shadowRadius, *shadowColor);
    else if (highlightedShadowColor)
        ctx->setShadow(highlightedShadowOffset, highlightedShadowRadius, *highlightedShadowColor);
    if (highlightedTextColor && highlighted_) {
        // The highlight colour goes onto another copy, so neither the label's text nor the normal
        // framesetter changes and un-highlighting needs just a redraw.
        NSAttributedString lit = shown;
        NSAttributes a;
        a.foregroundColor = *highlightedTextColor;
        lit.addAttributes(a, NSMakeRange(0, lit.length()));
        if (!highlightFramesetter_)
            highlightFramesetter_ = std::make_shared<CTFramesetter>(lit, font());
        drawFramesetter(*highlightFramesetter_, lit, NSMakeRange(0, textLength()), textRect, *ctx);
    } else {
        drawFramesetter(*fs, shown, NSMakeRange(0, textLength()), textRect, *ctx);
    }
    ctx->restoreGState();
}

// Draws in layers: run backgrounds, then the text line by line, then strike lines on top. It also
// shortens the last visible line when more text follows.
void IDTTTAttributedLabel::drawFramesetter(const CTFramesetter& framesetter, const NSAttributedString& string,
                                           NSRange textRange, CGRect rect, CGContext& ctx) {
    CTFrame frame = framesetter.createFrame(textRange, rect);
    drawBackground(frame, rect, ctx);
    const auto& lines = frame.lines();
    std::size_t n = numberOfLines() < 1 ? lines.size() : std::min<std::size_t>(numberOfLines(), lines.size());
    const bool truncates = truncating(lineBreakMode());
    const double flush = flushFactor();
    for (std::size_t i = 0; i < n; ++i) {
        const CTLine& line = lines[i];
        const CGPoint origin = frame.lineOrigins()[i];
        // Line origins are relative to the rectangle and grow downwards; characterIndexAtPoint
        // reads them the same way, so the two must be changed together.
        const double baselineY = rect.origin.y + origin.y;
        NSRange L = line.stringRange();
        // True only for the last visible line, with a truncating mode and text left over. If that
        // line covers 20 to 34 of 50 characters, its end 35 is below 50 and it is cut.
        const bool cut =
            i + 1 == n && truncates && !(L.location == 0 && L.length == 0) && NSMaxRange(L) < NSMaxRange(textRange);
        if (!cut) {
            line.draw(ctx, {rect.origin.x + line.penOffsetForFlush(flush, rect.size.width), baselineY});
            continue;
        }
        // With several visible lines the cut is made at the tail whatever the mode, since removing
        // the head or middle of the last line would break the flow from the line above.
        NSLineBreakMode mode = n == 1 ? lineBreakMode() : NSLineBreakMode::byTruncatingTail;
        CTLineTruncationType type = CTLineTruncationType::end;
        // The token looks like the character next to the cut. For a line at 20 with length 15 that
        // is 34 for the tail, 20 for the head and 27 for the middle.
        std::size_t attributeIndex = L.location + (L.length ? L.length - 1 : 0);
        if (mode == NSLineBreakMode::byTruncatingHead) {
            type = CTLineTruncationType::start;
            attributeIndex = L.location;
        } else if (mode == NSLineBreakMode::byTruncatingMiddle) {
            type = CTLineTruncationType::middle;
            attributeIndex = L.location + L.length / 2;
        }
        NSAttributedString token;
        if (attributedTruncationToken)
            token = *attributedTruncationToken;
        else {
            NSAttributes a = truncationTokenStringAttributes.value_or(string.attributesAtIndex(attributeIndex));
            // Without this the token could repeat an image or carry custom backgrounds and strikes
            // of its neighbour. A link attribute is kept, so a token that follows linked text is
            // treated as a link below.
            a.attachment.reset();
            a.custom.clear();
            token = NSAttributedString(truncationTokenString.value_or("\u2026"), a);
        }
        NSAttributedString lineText = string.attributedSubstringFromRange(L);
        // A trailing newline would put the token after a line break instead of directly behind the
        // text.
        if (lineText.length() && lineText.utf16().back() == u'\n')
            lineText.deleteCharactersInRange(NSMakeRange(lineText.length() - 1, 1));
        lineText.appendAttributedString(token);
        CTLine whole = CTLine::createWithAttributedString(lineText, font());
        // Line and token together are cut to the width. No line comes back when not even the token
        // fits, and then the token is drawn alone.
        std::optional<CTLine> shown = whole.createTruncatedLine(rect.size.width, type, token);
        CTLine drawn = shown ? *shown : CTLine::createWithAttributedString(token, font());
        drawn.draw(ctx, {rect.origin.x + drawn.penOffsetForFlush(flush, rect.size.width), baselineY});
        // A token that is itself a link becomes a link over the characters it covers, once per layout.
        auto tokenAttributes = token.attributesAtIndex(0);
        if (tokenAttributes.link && !registeringTokenLink_) {
            // A token longer than the line covers just the line. With a line ending at 35, a
            // one-character token gives {34, 1} and an eight-character token gives {27, 8}. These
            // are the original characters hidden by the token, which is what touches are matched
            // against.
            std::size_t k = std::min(token.length(), L.length);
            NSRange covered = NSMakeRange(NSMaxRange(L) - k, k);
            // Drawing repeats often, so a link with the same range and address isn't added again;
            // otherwise the list would grow with each redraw.
            bool known = false;
            for (const auto& l : linkModels_)
                known = known || (l->range() == covered && l->result().URL == *tokenAttributes.link);
            if (!known) {
                // Adding a link changes the text and requests another draw. The flag keeps a draw
                // that happens inside this call from registering the token a second time.
                registeringTokenLink_ = true;
                addLinkToURL(*tokenAttributes.link, covered);
                registeringTokenLink_ = false;
            }
        }
    }
    drawStrike(frame, rect, ctx);
    if (isMLELabel)
        drawOtherForEndWithFrame(frame, rect, ctx);
}

// Paints rounded boxes behind runs that carry a stroke or fill colour key. It runs before the text
// is drawn, so the boxes lie underneath the glyphs.
void IDTTTAttributedLabel::drawBackground(const CTFrame& frame, CGRect rect, CGContext& ctx) {
    const double flush = flushFactor();
    for (std::size_t i = 0; i < frame.lines().size(); ++i) {
        const CTLine& line = frame.lines()[i];
        const double penX = rect.origin.x + line.penOffsetForFlush(flush, rect.size.width);
        const double baselineY = rect.origin.y + frame.lineOrigins()[i].y;
        for (const CTRun& run : line.glyphRuns()) {
            auto stroke = run.attributes.custom.find(kTTTBackgroundStrokeColorAttributeName);
            auto fill = run.attributes.custom.find(kTTTBackgroundFillColorAttributeName);
            const bool hasStroke = stroke != run.attributes.custom.end();
            const bool hasFill = fill != run.attributes.custom.end();
            if (!hasStroke && !hasFill)
                continue;
            UIEdgeInsets pad = insetsValue(run.attributes, kTTTBackgroundFillPaddingAttributeName);
            double radius = numberValue(run.attributes, kTTTBackgroundCornerRadiusAttributeName);
            double lineWidth = numberValue(run.attributes, kTTTBackgroundLineWidthAttributeName);
            // Padding may not make the box wider than the line itself, so a run that fills its
            // line gets no extra width.
            double w = std::min(run.width + pad.left + pad.right, line.typographicBounds());
            double h = run.ascent + run.descent + pad.top + pad.bottom;
            // With a baseline at 30, ascent 12, descent 4 and padding of 2 above and below, the
            // box starts at 16 and is 20 high.
            CGRect r = CGRectMake(penX + run.x - pad.left, baselineY - run.ascent - pad.top, w, h);
            // Negative insets enlarge the box. The default of -1 left and right turns x 10, width
            // 40 into x 9, width 42.
            r = UIEdgeInsetsInsetRect(r, linkBackgroundEdgeInset);
            r = CGRectInset(r, lineWidth, lineWidth);
            CGPath path;
            path.addRoundedRect(r, radius);
            ctx.saveGState();
            ctx.setLineJoin(CGLineJoin::round);
            if (hasFill)
                if (auto c = colorFromValue(fill->second)) {
                    ctx.setFillColor(*c);
                    ctx.addPath(path);
                    ctx.fillPath();
                }
            if (hasStroke)
                if (auto c = colorFromValue(stroke->second)) {
                    ctx.setStrokeColor(*c);
                    // The path is added again because filling uses up the context's current path.
                    ctx.addPath(path);
                    ctx.strokePath();
                }
            ctx.restoreGState();
        }
    }
}

void IDTTTAttributedLabel::drawStrike(const CTFrame& frame, CGRect rect, CGContext& ctx) {
    const double flush = flushFactor();
    for (std::size_t i = 0; i < frame.lines().size(); ++i) {
        const CTLine& line = frame.lines()[i];
        const double penX = rect.origin.x + line.penOffsetForFlush(flush, rect.size.width);
        const double baselineY = rect.origin.y + frame.lineOrigins()[i].y;
        for (const CTRun& run : line.glyphRuns()) {
            auto it = run.attributes.custom.find(kTTTStrikeOutAttributeName);
            // A missing key, an empty value and exactly "0" all mean no strike; any other value
            // turns it on.
            if (it == run.attributes.custom.end() || it->second == "0" || it->second.empty())
                continue;
            double width = std::min(run.width, line.typographicBounds());
            double height = run.ascent + run.descent;
            // Half-way up the run's box, measured from its bottom edge. With baseline 30, ascent
            // 12 and descent 4 that is 30 + 4 - 8 = 26. Rounding puts the line on a whole point.
            double y = std::round(baselineY + run.descent - height / 2);
            ctx.saveGState();
            ctx.setStrokeColor(run.attributes.foregroundColor.value_or(UIColor::blackColor()));
            // Thickness follows the label's font, not the run's: 28 points give 2, and 14 points
            // or less give the minimum of 1.
            ctx.setLineWidth(std::max(1.0, font().pointSize() / 14));
            ctx.moveToPoint(penX + run.x, y);
            ctx.addLineToPoint(penX + run.x + width, y);
            ctx.strokePath();
            ctx.restoreGState();
        }
    }
}

// Extra drawing step that drawFramesetter takes last when isMLELabel is set, on top of text and
// strikes; here it draws nothing.
void IDTTTAttributedLabel::drawOtherForEndWithFrame(const CTFrame&, CGRect, CGContext&) {}

// ---------------------------------------------------------------------------------------------------------------
// Touches

IDTTTAttributedLabelLinkPtr IDTTTAttributedLabel::linkAtPoint(CGPoint p) const {
    // Touches slightly outside the label pass this test so that the rings below can still reach a
    // link near the edge. The direct lookup itself finds nothing outside the bounds.
    CGRect grown = CGRectInset(bounds(), -kLinkTouchMargin, -kLinkTouchMargin);
    if (!CGRectContainsPoint(grown, p) || linkModels_.empty())
        return nullptr;
    auto link = linkAtCharacterIndex(characterIndexAtPoint(p));
    // Rings are tried from small to large, so a link close to the finger is preferred. A complete
    // miss costs up to 40 more lookups, each laying the text out again, when the point lies inside
    // the label and its surroundings hold text.
    if (!link && extendsLinkTouchArea)
        for (double r : {2.5, 5.0, 7.5, 12.5, 15.0})
            if ((link = linkAtRadius(r, p)))
                break;
    return link;
}

// Tests eight points around the touch, above, below, left and right before the corners. When
// several hit a link, the first in that order is returned.
IDTTTAttributedLabelLinkPtr IDTTTAttributedLabel::linkAtRadius(double r, CGPoint p) const {
    const double d = std::sqrt(2 * r * r);
    const CGPoint probes[] = {{0, -r}, {0, r}, {-r, 0}, {r, 0}, {-d, -d}, {-d, d}, {d, d}, {d, -d}};
    for (CGPoint o : probes)
        if (auto link = linkAtCharacterIndex(characterIndexAtPoint({p.x + o.x, p.y + o.y})))
            return link;
    return nullptr;
}

// The length test also catches NSNotFound from characterIndexAtPoint. Searching from the end lets
// the link added last win where ranges overlap.
IDTTTAttributedLabelLinkPtr IDTTTAttributedLabel::linkAtCharacterIndex(std::size_t index) const {
    if (index >= textLength())
        return nullptr;
    for (auto it = linkModels_.rbegin(); it != linkModels_.rend(); ++it)
        if (NSLocationInRange(index, (*it)->range()))
            return *it;
    return nullptr;
}

// Lays the text out in the rectangle textRectForBounds gives, as drawing does, and walks the
// visible lines. NSNotFound means the point is on no character: outside the text, between lines or
// beside a line.
std::size_t IDTTTAttributedLabel::characterIndexAtPoint(CGPoint p) const {
    if (!CGRectContainsPoint(bounds(), p) || !attributedText_)
        return NSNotFound;
    CGRect textRect = textRectForBounds(bounds(), numberOfLines());
    if (!CGRectContainsPoint(textRect, p))
        return NSNotFound;
    CGPoint local{p.x - textRect.origin.x, p.y - textRect.origin.y};
    CTFrame frame = framesetter()->createFrame(NSMakeRange(0, textLength()), textRect);
    const auto& lines = frame.lines();
    std::size_t n = numberOfLines() < 1 ? lines.size() : std::min<std::size_t>(numberOfLines(), lines.size());
    const double flush = flushFactor();
    for (std::size_t i = 0; i < n; ++i) {
        double ascent = 0, descent = 0;
        double width = lines[i].typographicBounds(&ascent, &descent);
        CGPoint origin = frame.lineOrigins()[i];
        double top = std::floor(origin.y - ascent), bottom = std::ceil(origin.y + descent);
        double penX = lines[i].penOffsetForFlush(flush, textRect.size.width);
        // Lines run from top to bottom, so a point above this line and not in an earlier one lies
        // in a gap, and later lines can't contain it.
        if (local.y < top)
            return NSNotFound;
        if (local.y <= bottom && local.x >= penX && local.x <= penX + width) {
            double x = local.x - penX;
            // The caret index nearest to x, turned into the character under x.
            std::size_t index = lines[i].stringIndexForPosition({x, 0});
            // A touch on the right half of character 5 is nearest to caret 6, whose offset lies
            // right of x, so the index steps back to 5. The first test keeps it from leaving the
            // line's start.
            if (index > lines[i].stringRange().location && lines[i].offsetForStringIndex(index) > x)
                --index;
            return index < NSMaxRange(lines[i].stringRange()) ? index : NSNotFound;
        }
    }
    return NSNotFound;
}

CGRect IDTTTAttributedLabel::boundingRectForCharacterRange(NSRange range) const {
    if (!attributedText_)
        return CGRectZero;
    return NSLayoutManager(*attributedText_, bounds().size).boundingRectForCharacterRange(range);
}

// Claims the touch when a link is there, ahead of UILabel's own test, but a hidden, nearly
// transparent or disabled label is left to UILabel. The 0.01 limit is the one UIKit uses for hit
// testing.
std::shared_ptr<UIView> IDTTTAttributedLabel::hitTest(CGPoint point) {
    if (linkAtPoint(point) && isUserInteractionEnabled() && !isHidden() && alpha() >= 0.01)
        return strongSelf(this);
    return UILabel::hitTest(point);
}

// Touches that miss every link go on to UILabel. The later touch methods look at activeLink_, set
// here, to decide who handles the rest of the sequence.
void IDTTTAttributedLabel::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    if (!touches.empty())
        setActiveLink(linkAtPoint(touches.front()->locationInView(this)));
    if (!activeLink_)
        UILabel::touchesBegan(touches, event);
}

void IDTTTAttributedLabel::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    if (!activeLink_) {
        UILabel::touchesMoved(touches, event);
        return;
    }
    // Sliding off the link cancels it for good: activeLink_ becomes null, so sliding back doesn't
    // select it again and the following events go to UILabel.
    if (!touches.empty() && linkAtPoint(touches.front()->locationInView(this)) != activeLink_)
        setActiveLink(nullptr);
}

void IDTTTAttributedLabel::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    if (activeLink_)
        setActiveLink(nullptr);
    else
        UILabel::touchesCancelled(touches, event);
}

void IDTTTAttributedLabel::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (!activeLink_) {
        UILabel::touchesEnded(touches, event);
        return;
    }
    // A reference of its own, since setActiveLink(nullptr) clears the member while the link is
    // still needed for the callback. A tap block on the link takes precedence and the delegate
    // isn't asked.
    auto link = activeLink_;
    if (link->linkTapBlock) {
        link->linkTapBlock(*this, *link);
        setActiveLink(nullptr);
        return;
    }
    setActiveLink(nullptr);
    routeTap(link);
}

// Offers the tap step by step: the delegate method for the link's kind, then this class's own hook
// if isMLELabel is set, then the delegate's general method. The first of the earlier steps to
// return true ends it.
void IDTTTAttributedLabel::routeTap(const IDTTTAttributedLabelLinkPtr& link) {
    const NSTextCheckingResult& r = link->result();
    auto d = delegate.lock();
    if (d) {
        bool handled = false;
        switch (r.resultType) {
            case NSTextCheckingTypeLink:
                handled = d->didSelectLinkWithURL(*this, r.URL);
                break;
            case NSTextCheckingTypeAddress:
                handled = d->didSelectLinkWithAddress(*this, r.components);
                break;
            case NSTextCheckingTypePhoneNumber:
                handled = d->didSelectLinkWithPhoneNumber(*this, r.phoneNumber);
                break;
            case NSTextCheckingTypeDate:
                if (r.timeZone)
                    handled = d->didSelectLinkWithDateTimeZone(*this, r.date.value_or(0), *r.timeZone, r.duration);
                // A date with a time zone is offered in the detailed form first; if that is
                // declined, or there is no time zone, the plain date form follows. A missing date
                // is passed as 0.
                if (!handled)
                    handled = d->didSelectLinkWithDate(*this, r.date.value_or(0));
                break;
            case NSTextCheckingTypeTransitInformation:
                handled = d->didSelectLinkWithTransitInformation(*this, r.components);
                break;
            default:
                break;
        }
        if (handled)
            return;
    }
    if (isMLELabel && didSelectLinkWithTextCheckingResult(r))
        return;
    if (d)
        d->didSelectLinkWithTextCheckingResult(*this, r);
}

// Returning false leaves the tap unhandled, so routeTap goes on to the delegate's general method.
bool IDTTTAttributedLabel::didSelectLinkWithTextCheckingResult(const NSTextCheckingResult&) {
    return false;
}

// The recogniser gets a touch only when it starts on a link and isNotLongPG is off, so presses on
// ordinary text don't involve it.
std::optional<bool> IDTTTAttributedLabel::gestureRecognizerShouldReceiveTouch(UIGestureRecognizer&, UITouch& touch) {
    if (isNotLongPG)
        return false;
    return containslinkAtPoint(touch.locationInView(this));
}

void IDTTTAttributedLabel::longPressGestureDidFire(UIGestureRecognizer& g) {
    // The recogniser reports several states during one press; reacting to the start alone gives
    // one callback per press.
    if (g.state() != UIGestureRecognizerState::began)
        return;
    CGPoint p = g.locationInView(this);
    // Looked up afresh instead of using activeLink_, which a touch event may have cleared by now.
    // The text may also have changed since the press began, hence the null test.
    auto link = linkAtPoint(p);
    if (!link)
        return;
    if (link->linkLongPressBlock) {
        link->linkLongPressBlock(*this, *link);
        return;
    }
    auto d = delegate.lock();
    if (!d)
        return;
    const NSTextCheckingResult& r = link->result();
    bool handled = false;
    switch (r.resultType) {
        case NSTextCheckingTypeLink:
            handled = d->didLongPressLinkWithURL(*this, r.URL, p);
            break;
        case NSTextCheckingTypeAddress:
            handled = d->didLongPressLinkWithAddress(*this, r.components, p);
            break;
        case NSTextCheckingTypePhoneNumber:
            handled = d->didLongPressLinkWithPhoneNumber(*this, r.phoneNumber, p);
            break;
        case NSTextCheckingTypeDate:
            if (r.timeZone)
                handled = d->didLongPressLinkWithDateTimeZone(*this, r.date.value_or(0), *r.timeZone, r.duration, p);
            if (!handled)
                handled = d->didLongPressLinkWithDate(*this, r.date.value_or(0), p);
            break;
        case NSTextCheckingTypeTransitInformation:
            handled = d->didLongPressLinkWithTransitInformation(*this, r.components, p);
            break;
        default:
            break;
    }
    // Unlike a tap, a long press goes from the specific delegate method straight to the general
    // one, without the isMLELabel hook.
    if (!handled)
        d->didLongPressLinkWithTextCheckingResult(*this, r, p);
}

// Puts just the characters on the pasteboard; styling and link targets aren't included.
void IDTTTAttributedLabel::copy() {
    UIPasteboard::generalPasteboard().setString(text());
}

// ---------------------------------------------------------------------------------------------------------------
// Accessibility

const std::vector<std::shared_ptr<TTTAccessibilityElement>>& IDTTTAttributedLabel::accessibilityElements() const {
    std::lock_guard lock(objectLock_);
    if (accessibility_)
        return *accessibility_;
    std::vector<std::shared_ptr<TTTAccessibilityElement>> elements;
    auto self = std::const_pointer_cast<UIView>(std::static_pointer_cast<const UIView>(shared_from_this()));
    // Ranges count UTF-16 units, so the text is converted before cutting. In an emoji followed by
    // a space and a word, the word starts at 3 in UTF-16 but at 5 in UTF-8.
    const std::u16string source = Utf16::fromUtf8(textOf(text_));
    for (const auto& link : linkModels_) {
        NSRange r = link->range();
        if (r.location == NSNotFound || NSMaxRange(r) > source.size())
            continue;
        auto e = std::make_shared<TTTAccessibilityElement>(self);
        e->accessibilityTraits = UIAccessibilityTraitLink;
        e->boundingRect = boundingRectForCharacterRange(r);
        e->accessibilityLabel = Utf16::toUtf8(source.substr(r.location, r.length));
        const std::string& value = link->accessibilityValue();
        // The value is set only when it adds something, so a screen reader doesn't speak the same
        // words twice for a link whose text is its own value.
        if (value != e->accessibilityLabel)
            e->accessibilityValue = value;
        elements.push_back(std::move(e));
    }
    // The label as a whole comes after its links. Its spoken text is the accessibilityLabel if one
    // was set, otherwise the displayed text.
    auto whole = std::make_shared<TTTAccessibilityElement>(self);
    whole->accessibilityLabel = accessibilityLabel.empty() ? text() : accessibilityLabel;
    whole->accessibilityHint = accessibilityHint;
    whole->accessibilityValue = accessibilityValue;
    whole->accessibilityTraits = accessibilityTraits;
    whole->boundingRect = bounds();
    elements.push_back(std::move(whole));
    // Kept until setLinkModels clears it. Rectangles and texts are those of the moment the list
    // was built.
    accessibility_ = std::move(elements);
    return *accessibility_;
}

// ---------------------------------------------------------------------------------------------------------------
// Attribute values

std::string IDTTTAttributedLabel::colorValue(const UIColor& c) {
    char buf[96];
    // Writes red, green, blue and alpha in that order, so opaque red becomes "1,0,0,1".
    // colorFromValue reads this form, so both have to change together.
    std::snprintf(buf, sizeof buf, "%.6g,%.6g,%.6g,%.6g", c.red(), c.green(), c.blue(), c.alpha());
    return buf;
}

std::optional<UIColor> IDTTTAttributedLabel::colorFromValue(const std::string& v) {
    double r = 0, g = 0, b = 0, a = 1;
    // Three numbers are enough and alpha then stays 1: "0.5,0,0" is an opaque dark red. Fewer, or
    // text that isn't numeric, gives no colour, and drawBackground then leaves out that fill or
    // stroke.
    if (std::sscanf(v.c_str(), "%lf,%lf,%lf,%lf", &r, &g, &b, &a) < 3)
        return std::nullopt;
    return UIColor::colorWithRed(r, g, b, a);
}
