// The emoji and link label: face placeholders, its link patterns, the face images and the link taps.
#include "MainMudule/MessageModule/RichLabel/MLEmojiLabel.h"

#include "MainMudule/MessageModule/RichLabel/MLEmojiLabelRegexPlistManager.h"

#include "Classes/Model/ATFaceText.h"

#include "foundation/Utf16.h"
#include "packages/animatedimage/AnimatedImageView.h"
#include "uikit/controls/UIPasteboard.h"
#include "uikit/text/NSTextAttachment.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// The position of each prefix is the number of its kind in MLEmojiLabelLinkType, so the two orders
// must stay the same. detect puts the prefix in front of a link's text, and
// didSelectLinkWithTextCheckingResult uses it to find the kind again and cuts it off. No prefix
// begins another, so at most one fits.
const char* const kPrefixes[] = {"url->", "email->", "phoneNumber->", "at->", "poundSign->"};

// The result is dereferenced without a test, so this is for the fixed patterns below, which must
// compile. Patterns that come from a caller go through MLEmojiLabelRegexPlistManager, which can
// answer null.
NSRegularExpression compile(const char* pattern, unsigned options = NSRegularExpressionCaseInsensitive) {
    return *NSRegularExpression::regularExpressionWithPattern(pattern, options);
}

// The link patterns of the five kinds, in search order, each compiled at its first use (chat text never asks for
// mentions and topics). The web pattern takes "www." with a literal dot; the phone pattern takes whole numbers only
// (no digit or letter glued on either side).
const NSRegularExpression& webPattern() {
    static const NSRegularExpression re = compile(
        R"((\bhttps?://[a-zA-Z0-9\-.]+(?::(\d+))?(?:(?:/[a-zA-Z0-9\-._?,'+\&%$=~*!():@\\]*)+)?)|((http[s]{0,1}|ftp)://[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%^&*+?:_/=<>,]*)?)|((?<![A-Za-z0-9])www\.[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%^&*+?:_/=<>,]*)?))");
    return re;
}

const NSRegularExpression& emailPattern() {
    static const NSRegularExpression re = compile(R"([A-Z0-9a-z\._%+-]+@([A-Za-z0-9-]+\.)+[A-Za-z]{2,4})");
    return re;
}

const NSRegularExpression& phonePattern() {
    // The guards at both ends apply to every alternative: "13812345678" matches as 1, 3 and nine
    // more digits, while the same number with a twelfth digit gives no match instead of a link on
    // its first eleven.
    static const NSRegularExpression re = compile(
        R"((?<![0-9A-Za-z])(?:\d{4}-\d{8}|\d{3}-\d{4}-\d{4}|\d{3} \d{4} \d{4}|\d{4}-\d{7}|\d{3}-\d{8}|\d{3}-\d{7}|1[34578]\d{9})(?![0-9A-Za-z]))");
    return re;
}

const NSRegularExpression& mentionPattern() {
    static const NSRegularExpression re = compile(R"(@[\x{4e00}-\x{9fa5}\w\-]+)");
    return re;
}

const NSRegularExpression& topicPattern() {
    // Both number signs belong to the match, so the link covers them and its text includes them.
    // The closing sign is used up: "#a#b#" gives "#a#" and nothing more.
    static const NSRegularExpression re = compile(R"(#([\x{4e00}-\x{9fa5}\w\-]+)#)");
    return re;
}

// Held inside a function so that it exists at its first use, whatever the start-up order of other
// static objects. It is empty until setFaceImageProvider fills it, and an empty provider sends
// faceImageNamed to the bundle.
MLEmojiLabel::FaceImageProvider& faceProvider() {
    static MLEmojiLabel::FaceImageProvider provider;
    return provider;
}

} // namespace

const std::string MLEmojiLabel::kImageNameAttribute = ATFaceText::kImageNameAttribute;

const NSRegularExpression& MLEmojiLabel::faceTokenPattern() {
    return ATFaceText::tokenPattern();
}

const NSRegularExpression& MLEmojiLabel::linkPattern(MLEmojiLabelLinkType kind) {
    switch (kind) {
        case MLEmojiLabelLinkType::URL:
            return webPattern();
        case MLEmojiLabelLinkType::Email:
            return emailPattern();
        case MLEmojiLabelLinkType::PhoneNumber:
            return phonePattern();
        case MLEmojiLabelLinkType::At:
            return mentionPattern();
        case MLEmojiLabelLinkType::PoundSign:
            // Leaves the switch for the shared return below, which also gives a value outside the
            // enum a pattern to answer with.
            break;
    }
    return topicPattern();
}

// Labels should be made here: commonInit is virtual and reaches this class's version only once the
// object is fully constructed, so it runs as a second step.
std::shared_ptr<MLEmojiLabel> MLEmojiLabel::create(CGRect frame) {
    auto label = std::make_shared<MLEmojiLabel>(frame);
    label->commonInit();
    return label;
}

void MLEmojiLabel::commonInit() {
    IDTTTAttributedLabel::commonInit();
    setNumberOfLines(0);
    // The base versions are named outright because this class's own setFont and setLineBreakMode
    // rebuild the text, which would be wasted work while there is none.
    UILabel::setFont(UIFont::systemFontOfSize(14));
    IDTTTAttributedLabel::setTextColor(UIColor::blackColor());
    setBackgroundColor(UIColor::clearColor());
    UILabel::setLineBreakMode(NSLineBreakMode::byCharWrapping);
    lineSpacing = 4;
    const UIColor blue = UIColor::colorWithRed(0, 121 / 255.0, 254 / 255.0, 1);
    linkAttributes = {};
    linkAttributes.underlineStyle = 0;
    linkAttributes.foregroundColor = blue;
    // A pressed link keeps the colour of a resting one and differs by its grey background fill
    // alone.
    activeLinkAttributes = {};
    activeLinkAttributes.underlineStyle = 0;
    activeLinkAttributes.foregroundColor = blue;
    activeLinkAttributes.custom[kTTTBackgroundFillColorAttributeName] = colorValue(UIColor::colorWithWhite(0.631, 1));
}

const std::map<std::string, std::string>& MLEmojiLabel::emojiDictionary() {
    return ATFaceText::table();
}

// The table is shared by all labels that use the built-in tokens. This call rebuilds none of them,
// so a label picks up the new names at its next setText or settings change.
void MLEmojiLabel::setEmojiDictionary(std::map<std::string, std::string> table) {
    ATFaceText::setTable(std::move(table));
}

void MLEmojiLabel::setFaceImageProvider(FaceImageProvider provider) {
    faceProvider() = std::move(provider);
}

// A provider that is set has the last word: when it answers null, the bundle is not searched. In
// the bundle search a placeholder image counts as not found, so the next candidate is tried, and
// null comes back when both fail.
UIImagePtr MLEmojiLabel::faceImageNamed(const std::string& name) {
    if (faceProvider())
        return faceProvider()(name);
    // The bundle's face pictures are drawn as "<name>" (PNG); an animated "<name>.gif" is the older form.
    for (const std::string& candidate : {name, name + ".gif"})
        if (auto image = UIImage::imageNamed(candidate); image && !image->isPlaceholder())
            return image;
    return nullptr;
}

// The line height of the current font goes into the placeholders, which is why setFont has to
// rebuild the text.
NSAttributedString MLEmojiLabel::mutableAttributeStringWithEmojiText(const NSAttributedString& text) const {
    static const std::map<std::string, std::string> kNoFaces;
    const NSRegularExpression& pattern = customRegex_ ? *customRegex_ : ATFaceText::tokenPattern();
    // A custom list counts only together with a custom pattern. A custom pattern without a
    // readable list gets the empty table, not the built-in one, so its matches name no face.
    const auto& table = customRegex_ ? (customDictionary_ ? *customDictionary_ : kNoFaces) : emojiDictionary();
    // Glued faces are searched in the built-in tokens only.
    return ATFaceText::withPlaceholders(text, font().lineHeight(), pattern, table, !customRegex_);
}

// Match ranges count UTF-16 units, so a link's text is cut from the UTF-16 form and then turned
// back to UTF-8. Cutting the UTF-8 string with the same numbers would go wrong after the first
// non-ASCII character.
std::vector<NSTextCheckingResult> MLEmojiLabel::detect(const NSAttributedString& shown) const {
    std::vector<NSTextCheckingResult> results;
    const std::string plain = shown.string();
    const std::u16string& units = shown.utf16();
    // The loop order is also the precedence: an earlier kind keeps its range against a later one.
    // Kinds 0 to 2 hang on disableThreeCommon_ and kinds 3 and 4 on needAtAndPound_, so the two
    // switches work independently.
    for (int kind = 0; kind < 5; ++kind) {
        if (kind <= 2 && disableThreeCommon_)
            continue;
        if (kind >= 3 && !needAtAndPound_)
            continue;
        for (const auto& m : linkPattern(static_cast<MLEmojiLabelLinkType>(kind)).matchesInString(plain)) {
            NSRange r = m.range();
            bool clash = false;
            for (const auto& earlier : results) {
                // With an earlier match at 0 of length 5, a new one at 5 clashes because 5 <= 5,
                // while one at 6 is kept. Two links therefore have at least one plain character
                // between them.
                NSRange e = earlier.range();
                // Overlapping or touching matches give way to the one found first.
                if (r.location <= NSMaxRange(e) && e.location <= NSMaxRange(r))
                    clash = true;
            }
            if (clash)
                continue;
            results.push_back(NSTextCheckingResult::correctionCheckingResult(
                r, kPrefixes[kind] + Utf16::toUtf8(std::u16string_view(units).substr(r.location, r.length))));
        }
    }
    return results;
}

// Builds the shown text from the value, then lays the links over it. While ignoreSetText_ is on, a
// call that comes back here from the base class passes straight through. Otherwise the text with
// placeholders would be stored as the emoji text and be processed a second time.
void MLEmojiLabel::setText(const IDTTTText& value) {
    // The link style is made anew at each call, so a changed linkColor shows after the next
    // setText. Attributes a caller puts into linkAttributes survive only when
    // useCutomLinkAttriConfig is on.
    if (!useCutomLinkAttriConfig) {
        linkAttributes = {};
        linkAttributes.underlineStyle = 0;
        linkAttributes.foregroundColor = linkColor.value_or(UIColor::colorWithRed(0, 121 / 255.0, 254 / 255.0, 1));
    }
    // Face views belong to the text that was drawn before. They go first, on every path, and
    // drawOtherForEndWithFrame adds those of the new text.
    for (auto v : subviews())
        if (std::dynamic_pointer_cast<AnimatedImageView>(v))
            v->removeFromSuperview();
    if (ignoreSetText_) {
        IDTTTAttributedLabel::setText(value);
        return;
    }
    if (std::holds_alternative<std::monostate>(value)) {
        emojiText_ = value;
        IDTTTAttributedLabel::setText(value);
        return;
    }
    // The value is kept as given, with its tokens, so that rebuild and copy can start from it. In
    // a rebuild the value is emojiText_ itself, and the pointers below are taken after this
    // assignment.
    emojiText_ = value;
    const std::string* plain = std::get_if<std::string>(&value);
    const NSAttributedString* attributed = std::get_if<NSAttributedString>(&value);
    if (disableEmoji_) {
        ignoreSetText_ = true;
        if (plain)
            setTextAfterInheritingLabelAttributes(value);
        else
            IDTTTAttributedLabel::setText(value);
        ignoreSetText_ = false;
    } else if (plain) {
        NSAttributedString r = mutableAttributeStringWithEmojiText(NSAttributedString(*plain));
        ignoreSetText_ = true;
        setTextAfterInheritingLabelAttributes(IDTTTText(std::move(r)));
        ignoreSetText_ = false;
    } else {
        ignoreSetText_ = true;
        IDTTTAttributedLabel::setText(IDTTTText(mutableAttributeStringWithEmojiText(*attributed)));
        ignoreSetText_ = false;
    }
    // Links are searched in the text as shown, after the faces were replaced, because their ranges
    // must fit that text. A placeholder is shorter than its token, so ranges from the typed text
    // would be shifted.
    if (attributedText())
        addLinksWithTextCheckingResults(detect(*attributedText()), linkAttributes);
}

void MLEmojiLabel::setIsNeedAtAndPoundSign(bool on) {
    needAtAndPound_ = on;
    rebuild();
}
void MLEmojiLabel::setDisableEmoji(bool on) {
    disableEmoji_ = on;
    rebuild();
}
void MLEmojiLabel::setDisableThreeCommon(bool on) {
    disableThreeCommon_ = on;
    rebuild();
}
// Both the custom pattern and the custom list may be set in either order, since each setter
// rebuilds with whatever is there at that moment.
void MLEmojiLabel::setCustomEmojiRegex(const std::string& pattern) {
    customEmojiRegex_ = pattern;
    customRegex_ = MLEmojiLabelRegexPlistManager::sharedInstance().regularExpressionForRegex(pattern);
    rebuild();
}
void MLEmojiLabel::setCustomEmojiPlistName(const std::string& name) {
    std::string lower = name;
    // The lowered copy serves the comparison only: "Faces.PLIST" is kept as it is and "Faces"
    // becomes "Faces.plist". The character is taken as unsigned because tolower is undefined for
    // negative values, which UTF-8 bytes can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const std::string suffix = ".plist";
    // The length test comes first, since the subtraction would wrap round for a name shorter than
    // the suffix.
    const bool hasSuffix =
        lower.size() >= suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
    customEmojiPlistName_ = hasSuffix ? name : name + suffix;
    customDictionary_ = MLEmojiLabelRegexPlistManager::sharedInstance().emojiDictForKey(customEmojiPlistName_);
    rebuild();
}
void MLEmojiLabel::setFont(const UIFont& f) {
    UILabel::setFont(f);
    setNeedsFramesetter();
    rebuild();
}
void MLEmojiLabel::setLineBreakMode(NSLineBreakMode m) {
    UILabel::setLineBreakMode(m);
    rebuild();
}

// With a width of 200 and side insets of 10 each, the text is measured within 180. The insets are
// not added back to the answer here.
CGSize MLEmojiLabel::preferredSizeWithMaxWidth(double width) const {
    return sizeThatFits({width - textInsets.left - textInsets.right, 100000});
}

CGSize MLEmojiLabel::measuredSizeOfText(const std::string& text, double fontSize, double maxWidth) {
    return ATFaceText::sizeOfChatText(text, fontSize, maxWidth);
}

// One point is added to the height when there is text, so 40 becomes 41. preferredSizeWithMaxWidth
// gets the same extra through this method.
CGSize MLEmojiLabel::sizeThatFits(CGSize size) const {
    CGSize s = IDTTTAttributedLabel::sizeThatFits(size);
    if (attributedText())
        s.height += 1;
    return s;
}

void MLEmojiLabel::copy() {
    std::string plain;
    if (auto s = std::get_if<std::string>(&emojiText_))
        plain = *s;
    else if (auto a = std::get_if<NSAttributedString>(&emojiText_))
        plain = a->string();
    // An empty text leaves the pasteboard's present content alone.
    if (!plain.empty())
        UIPasteboard::generalPasteboard().setString(plain);
}

// Walks the visible lines and puts an image view over each run that carries an image name and has
// the width of a face. The width wanted is 1.15 line heights, so 23 for a line height of 20, and a
// run that differs by more than 0.01 is passed over.
void MLEmojiLabel::drawOtherForEndWithFrame(const CTFrame& frame, CGRect rect, CGContext&) {
    const double expected = 1.15 * font().lineHeight();
    const auto& lines = frame.lines();
    std::size_t n = numberOfLines() > 0 ? std::min<std::size_t>(numberOfLines(), lines.size()) : lines.size();
    const NSLineBreakMode mode = lineBreakMode();
    const bool truncates = mode == NSLineBreakMode::byTruncatingHead || mode == NSLineBreakMode::byTruncatingTail ||
                           mode == NSLineBreakMode::byTruncatingMiddle;
    for (std::size_t i = 0; i < n; ++i) {
        const CTLine& line = lines[i];
        NSRange L = line.stringRange();
        std::size_t cutAt = NSNotFound;
        // Only the last visible line can be cut, and only when text remains after it. For a line
        // at 10 of length 8 in a longer text, cutAt is 10 for head and 14 for middle truncation of
        // a single line, and 17 otherwise. A face that starts at that place gets no view.
        if (i + 1 == n && truncates && NSMaxRange(L) < textLength() && L.length) {
            if (n == 1 && mode == NSLineBreakMode::byTruncatingHead)
                cutAt = L.location;
            else if (n == 1 && mode == NSLineBreakMode::byTruncatingMiddle)
                cutAt = L.location + L.length / 2;
            else
                cutAt = NSMaxRange(L) - 1;
        }
        const double penX = line.penOffsetForFlush(flushFactor(), rect.size.width);
        const double baselineY = rect.origin.y + frame.lineOrigins()[i].y;
        for (const CTRun& run : line.glyphRuns()) {
            auto it = run.attributes.custom.find(kImageNameAttribute);
            if (it == run.attributes.custom.end() || run.stringRange.location == cutAt)
                continue;
            if (std::fabs(run.width - expected) > 0.01)
                continue;
            // The top of the face is its baseline less the ascent. A baseline of 12 with an ascent
            // of 15 gives -3, above the label's edge, and origin_y is used in its place.
            double y = baselineY - run.ascent;
            if (y < 0)
                y = double(origin_y);
            auto view = AnimatedImageView::create(
                CGRectMake(rect.origin.x + penX + run.x, y, run.width, run.ascent + run.descent));
            view->setImage(faceImageNamed(it->second));
            addSubview(view);
        }
    }
}

bool MLEmojiLabel::didSelectLinkWithTextCheckingResult(const NSTextCheckingResult& result) {
    if (result.resultType != NSTextCheckingTypeCorrection && result.resultType != NSTextCheckingTypeReplacement)
        return false;
    for (int kind = 0; kind < 5; ++kind) {
        const std::string prefix = kPrefixes[kind];
        if (result.replacementString.rfind(prefix, 0) != 0)
            continue;
        auto d = std::dynamic_pointer_cast<MLEmojiLabelDelegate>(delegate.lock());
        if (!d)
            return false;
        return d->mlEmojiLabelDidSelectLink(*this, result.replacementString.substr(prefix.size()),
                                            MLEmojiLabelLinkType(kind));
    }
    return false;
}
