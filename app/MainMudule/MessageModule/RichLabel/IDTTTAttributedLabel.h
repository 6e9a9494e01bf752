// IDTTTAttributedLabel: the rich-text label. It holds an attributed text and a list of links (ranges with a kind
// and a value), styles each link while idle, touched or dimmed, lays out and draws the text itself through the
// CoreText-style framesetter (insets, vertical alignment, shrinking, last-line truncation with a token, run
// backgrounds, strike-through, an emoji drawing hook for subclasses), routes taps and long presses on links to its
// delegate or the link's own callbacks, offers copying, and exposes each link as an accessibility element.
//
// Main thread only, except the link detection of setText, which runs on the global queue over a copy of the text and
// a weak reference, and hands its matches back on the main queue (dropped when the text changed meanwhile).
// Make labels with create() (or a subclass's create), which runs commonInit once the object is shared.
//
// Attribute keys of the label live in NSAttributes::custom as text: colours as "r,g,b,a" (0-1 each, see
// colorValue), insets in the form of NSStringFromUIEdgeInsets, numbers in decimal, booleans "1"/"0".
#pragma once

#include "MainMudule/MessageModule/RichLabel/IDTTTAttributedLabelDelegate.h"
#include "MainMudule/MessageModule/RichLabel/IDTTTAttributedLabelLink.h"
#include "MainMudule/MessageModule/RichLabel/TTTAccessibilityElement.h"
#include "uikit/controls/UILabel.h"
#include "uikit/text/CTFramesetter.h"
#include "uikit/text/NSDataDetector.h"
#include "uikit/views/UIGestureRecognizer.h"

#include <mutex>
#include <variant>

class UILongPressGestureRecognizer;
class KeyedArchiver;
class KeyedUnarchiver;

inline const std::string kTTTStrikeOutAttributeName = "TTTStrikeOutAttribute";
inline const std::string kTTTBackgroundFillColorAttributeName = "TTTBackgroundFillColor";
inline const std::string kTTTBackgroundStrokeColorAttributeName = "TTTBackgroundStrokeColor";
inline const std::string kTTTBackgroundFillPaddingAttributeName = "TTTBackgroundFillPadding";
inline const std::string kTTTBackgroundLineWidthAttributeName = "TTTBackgroundLineWidth";
inline const std::string kTTTBackgroundCornerRadiusAttributeName = "TTTBackgroundCornerRadius";
// A run that asks for the colour of the drawing context (the label's text colour).
inline const std::string kCTForegroundColorFromContextAttributeName = "CTForegroundColorFromContext";

enum class TTTAttributedLabelVerticalAlignment { center = 0, top = 1, bottom = 2 };
enum class UIViewTintAdjustmentMode { automatic, normal, dimmed };

// A plain string, an attributed string or nothing.
using IDTTTText = std::variant<std::monostate, std::string, NSAttributedString>;

class IDTTTAttributedLabel : public UILabel, public UIGestureRecognizerDelegate {
public:
    explicit IDTTTAttributedLabel(CGRect frame = CGRectZero);
    ~IDTTTAttributedLabel() override;
    static std::shared_ptr<IDTTTAttributedLabel> create(CGRect frame = CGRectZero);
    const char* className() const override { return "IDTTTAttributedLabel"; }
    // Defaults, link styling and the long-press recogniser; subclasses extend it and call it first.
    virtual void commonInit();

    // --- Text and links ---
    const IDTTTText& textValue() const { return text_; }
    // Replaces the text and every link: a plain string takes the label's attributes first; links of the text's link
    // attribute are added at once, detected ones later.
    virtual void setText(const IDTTTText& value);
    void setText(const char* utf8) { setText(IDTTTText(std::string(utf8))); }
    // The text with the label's font, colour, kerning and paragraph settings over its whole length, changed by
    // `configure` when given, then set.
    void setTextAfterInheritingLabelAttributes(
        const IDTTTText& value, const std::function<NSAttributedString(NSAttributedString)>& configure = nullptr);
    const std::optional<NSAttributedString>& attributedText() const { return attributedText_; }
    // Stores a copy when it differs; no link handling.
    void setAttributedText(const std::optional<NSAttributedString>& text);

    IDTTTAttributedLabelLinkPtr addLinkToURL(const std::string& url, NSRange range);
    IDTTTAttributedLabelLinkPtr addLinkToAddress(const std::map<std::string, std::string>& address, NSRange range);
    IDTTTAttributedLabelLinkPtr addLinkToPhoneNumber(const std::string& number, NSRange range);
    IDTTTAttributedLabelLinkPtr addLinkToDate(double date, NSRange range);
    IDTTTAttributedLabelLinkPtr addLinkToDate(double date, const std::string& timeZone, double duration, NSRange range);
    IDTTTAttributedLabelLinkPtr addLinkToTransitInformation(const std::map<std::string, std::string>& c, NSRange range);
    IDTTTAttributedLabelLinkPtr addLinkWithTextCheckingResult(const NSTextCheckingResult& result);
    IDTTTAttributedLabelLinkPtr addLinkWithTextCheckingResult(const NSTextCheckingResult& result,
                                                              const std::optional<NSAttributes>& attributes);
    std::vector<IDTTTAttributedLabelLinkPtr>
    addLinksWithTextCheckingResults(const std::vector<NSTextCheckingResult>& results,
                                    const std::optional<NSAttributes>& attributes);
    // Links whose range is not inside the text are refused (not added).
    void addLink(const IDTTTAttributedLabelLinkPtr& link);
    void addLinks(const std::vector<IDTTTAttributedLabelLinkPtr>& links);
    const std::vector<IDTTTAttributedLabelLinkPtr>& linkModels() const { return linkModels_; }
    void setLinkModels(std::vector<IDTTTAttributedLabelLinkPtr> links);
    std::vector<NSTextCheckingResult> links() const;
    const IDTTTAttributedLabelLinkPtr& activeLink() const { return activeLink_; }
    void setActiveLink(const IDTTTAttributedLabelLinkPtr& link);

    std::uint64_t enabledTextCheckingTypes() const { return enabledTextCheckingTypes_; }
    void setEnabledTextCheckingTypes(std::uint64_t mask);
    std::shared_ptr<const NSDataDetector> dataDetector() const;

    NSAttributes linkAttributes, activeLinkAttributes, inactiveLinkAttributes;
    UIEdgeInsets linkBackgroundEdgeInset{0, -1, 0, -1};
    bool extendsLinkTouchArea = false;
    std::weak_ptr<IDTTTAttributedLabelDelegate> delegate;

    // --- Paragraph settings inherited by plain text ---
    double kern = 0, firstLineIndent = 0, lineSpacing = 0, minimumLineHeight = 0, maximumLineHeight = 0;
    double lineHeightMultiple = 1.0;
    int mFontSize = 0;

    // --- Layout and drawing ---
    UIEdgeInsets textInsets{0, 0, 0, 0};
    TTTAttributedLabelVerticalAlignment verticalAlignment = TTTAttributedLabelVerticalAlignment::center;
    std::optional<std::string> truncationTokenString;
    std::optional<NSAttributes> truncationTokenStringAttributes;
    std::optional<NSAttributedString> attributedTruncationToken;
    double shadowRadius = 0, highlightedShadowRadius = 0;
    CGSize highlightedShadowOffset{0, 0};
    std::optional<UIColor> highlightedShadowColor;
    std::optional<UIColor> shadowColor;
    CGSize shadowOffset{0, -1};
    std::optional<UIColor> highlightedTextColor;
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h);
    // The label's text colour; changing the colour rebuilds the rendered text.
    void setTextColor(const UIColor& c);

    bool isMLELabel = false;
    bool isNotLongPG = false;

    CGRect textRectForBounds(CGRect bounds, int numberOfLines) const override;
    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    void drawTextInRect(CGRect rect) override;
    // The size of a string laid out within `constraints` in at most `lines` lines (0: any).
    static CGSize sizeThatFitsAttributedString(const std::optional<NSAttributedString>& text, CGSize constraints,
                                               unsigned lines);

    const NSAttributedString& renderedAttributedText() const;
    void setNeedsFramesetter();
    std::shared_ptr<CTFramesetter> framesetter() const;

    // --- Touches ---
    IDTTTAttributedLabelLinkPtr linkAtPoint(CGPoint p) const;
    bool containslinkAtPoint(CGPoint p) const { return linkAtPoint(p) != nullptr; }
    IDTTTAttributedLabelLinkPtr linkAtRadius(double radius, CGPoint p) const;
    IDTTTAttributedLabelLinkPtr linkAtCharacterIndex(std::size_t index) const;
    // NSNotFound when no character is there.
    std::size_t characterIndexAtPoint(CGPoint p) const;
    CGRect boundingRectForCharacterRange(NSRange range) const;
    std::shared_ptr<UIView> hitTest(CGPoint point) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    const std::shared_ptr<UILongPressGestureRecognizer>& longPressGestureRecognizer() const { return longPress_; }
    std::optional<bool> gestureRecognizerShouldReceiveTouch(UIGestureRecognizer& g, UITouch& touch) override;
    bool canBecomeFirstResponder() const override { return true; }
    // Only the copy action.
    bool canPerformAction(const std::string& action) const { return action == "copy:"; }
    // Puts the label's plain text on the general pasteboard.
    virtual void copy();

    // --- Tint ---
    UIViewTintAdjustmentMode tintAdjustmentMode() const { return tintAdjustmentMode_; }
    void setTintAdjustmentMode(UIViewTintAdjustmentMode m);
    virtual void tintColorDidChange();

    // --- Accessibility ---
    bool isAccessibilityElement() const { return false; }
    std::string accessibilityLabel, accessibilityHint, accessibilityValue;
    UIAccessibilityTraits accessibilityTraits = UIAccessibilityTraitStaticText;
    const std::vector<std::shared_ptr<TTTAccessibilityElement>>& accessibilityElements() const;
    std::size_t accessibilityElementCount() const { return accessibilityElements().size(); }

    // --- Archive ---
    // Writes the label's text, links, link styling and paragraph, shadow and inset settings under their property
    // names. initWithCoder applies an archive to a label made with create(): each key it holds and can read, the
    // attributed text (else the plain "text") last; links outside the text are dropped.
    void encodeWithCoder(KeyedArchiver& coder) const;
    void initWithCoder(const KeyedUnarchiver& coder);

    // Colour and number forms of the label's attribute keys.
    static std::string colorValue(const UIColor& c);
    static std::optional<UIColor> colorFromValue(const std::string& v);

protected:
    // The emoji hook: called after the text of a draw when isMLELabel is on; nothing here.
    virtual void drawOtherForEndWithFrame(const CTFrame& frame, CGRect rect, CGContext& ctx);
    // Offered a tapped link first when isMLELabel is on; true when it handled it. False here.
    virtual bool didSelectLinkWithTextCheckingResult(const NSTextCheckingResult& result);
    void drawFramesetter(const CTFramesetter& framesetter, const NSAttributedString& string, NSRange textRange,
                         CGRect rect, CGContext& ctx);
    void drawBackground(const CTFrame& frame, CGRect rect, CGContext& ctx);
    void drawStrike(const CTFrame& frame, CGRect rect, CGContext& ctx);
    double flushFactor() const;
    // The UTF-16 text that links index into.
    std::size_t textLength() const { return attributedText_ ? attributedText_->length() : 0; }

private:
    void detectLinks(const NSAttributedString& value);
    void longPressGestureDidFire(UIGestureRecognizer& g);
    void routeTap(const IDTTTAttributedLabelLinkPtr& link);
    NSAttributedString inheritedAttributes(NSAttributedString text) const;
    CGSize measure(const CTFramesetter& fs, CGSize size) const;

    IDTTTText text_;
    std::optional<NSAttributedString> attributedText_;
    std::optional<NSAttributedString> inactiveAttributedText_;
    std::uint64_t enabledTextCheckingTypes_ = 0;
    mutable std::mutex detectorLock_;
    std::shared_ptr<const NSDataDetector> dataDetector_;
    std::vector<IDTTTAttributedLabelLinkPtr> linkModels_;
    IDTTTAttributedLabelLinkPtr activeLink_;
    std::shared_ptr<UILongPressGestureRecognizer> longPress_;
    bool highlighted_ = false;
    UIViewTintAdjustmentMode tintAdjustmentMode_ = UIViewTintAdjustmentMode::automatic;
    bool registeringTokenLink_ = false;
    std::uint64_t textGeneration_ = 0;

    mutable std::optional<NSAttributedString> rendered_;
    mutable std::shared_ptr<CTFramesetter> framesetter_, highlightFramesetter_;
    mutable bool needsFramesetter_ = true;
    mutable std::optional<std::vector<std::shared_ptr<TTTAccessibilityElement>>> accessibility_;
    mutable std::recursive_mutex objectLock_;
};
