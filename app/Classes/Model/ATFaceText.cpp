// Face placeholders in chat text and the laid-out size of that text.
#include "Classes/Model/ATFaceText.h"

#include "foundation/NSBundle.h"
#include "foundation/NSPropertyListSerialization.h"
#include "foundation/NSRegularExpression.h"
#include "foundation/Utf16.h"
#include "uikit/drawing/UIColor.h"
#include "uikit/text/CTFramesetter.h"
#include "uikit/text/NSAttributedString.h"
#include "uikit/text/NSTextAttachment.h"
#include "uikit/text/UIFont.h"

#include <algorithm>
#include <cmath>

namespace {

std::map<std::string, std::string> readFaceList() {
    std::map<std::string, std::string> faces;
    auto path = NSBundle::mainBundle().pathForResource("FaceList", "plist");
    if (!path)
        return faces;
    // A missing or damaged list reads as empty: faces then stay text.
    for (const auto& entry : NSPropertyListSerialization::arrayWithContentsOfFile(*path)) {
        if (!entry.is_string())
            continue;
        const std::string e = entry.get<std::string>();
        if (e.size() > 2)
            faces[e] = e.substr(1, e.size() - 2);
    }
    return faces;
}

std::map<std::string, std::string>& builtInTable() {
    static std::map<std::string, std::string> faces = readFaceList();
    return faces;
}

// What the message label measures with: no limit stands for an open side.
constexpr double kNoLimit = 100000;
// The message label's line spacing (MLEmojiLabel::commonInit).
constexpr double kChatLineSpacing = 4;

} // namespace

namespace ATFaceText {

const std::map<std::string, std::string>& table() {
    return builtInTable();
}

void setTable(std::map<std::string, std::string> faces) {
    builtInTable() = std::move(faces);
}

// A face token: letters, digits or CJK ideographs in square brackets, letters of either case. Compiled without
// ICU's case folding, which would close the 20,902 ideographs over case mappings at every compile; the class names
// both cases itself, and the two letters that fold into it (U+017F long s, U+212A Kelvin sign), so it matches what
// the folded pattern matched.
const NSRegularExpression& tokenPattern() {
    static const NSRegularExpression re =
        *NSRegularExpression::regularExpressionWithPattern(R"(\[[a-zA-Z0-9\x{017F}\x{212A}\x{4e00}-\x{9fa5}]+\])", 0);
    return re;
}

NSAttributedString withPlaceholders(const NSAttributedString& text, double lineHeight,
                                    const NSRegularExpression& pattern, const std::map<std::string, std::string>& faces,
                                    bool gluedPrefixes) {
    const std::string plain = text.string();
    const double L = lineHeight;
    auto placeholder = [&](const std::string& name, const NSAttributes& around) {
        NSAttributes a = around;
        // Ascent 0.92 L, descent 0.23 L, width 1.15 L.
        a.attachment = NSTextAttachment::create(nullptr, CGRectMake(0, -0.23 * L, 1.15 * L, 1.15 * L));
        a.link.reset();
        a.custom[kImageNameAttribute] = name;
        return NSAttributedString::fromUtf16(std::u16string(1, NSAttachmentCharacter), a);
    };
    NSAttributedString out;
    std::size_t at = 0;
    for (const auto& m : pattern.matchesInString(plain)) {
        NSRange r = m.range();
        if (r.location > at)
            out.appendAttributedString(text.attributedSubstringFromRange(NSMakeRange(at, r.location - at)));
        NSAttributedString matched = text.attributedSubstringFromRange(r);
        const std::u16string& units = matched.utf16();
        NSAttributes around = text.attributesAtIndex(r.location);
        auto hit = faces.find(Utf16::toUtf8(units));
        if (hit != faces.end()) {
            out.appendAttributedString(placeholder(hit->second, around));
        } else if (gluedPrefixes && units.size() >= 3) {
            // A known token glued to more text: the longest-known prefix is not searched, the first found wins.
            bool found = false;
            for (std::size_t n = 3; n <= std::min<std::size_t>(10, units.size()) && !found; ++n) {
                auto prefix = faces.find(Utf16::toUtf8(units.substr(0, n)));
                if (prefix == faces.end())
                    continue;
                out.appendAttributedString(placeholder(prefix->second, around));
                out.appendAttributedString(matched.attributedSubstringFromRange(NSMakeRange(n, units.size() - n)));
                found = true;
            }
            if (!found)
                out.appendAttributedString(matched);
        } else {
            out.appendAttributedString(matched);
        }
        at = NSMaxRange(r);
    }
    if (at < text.length())
        out.appendAttributedString(text.attributedSubstringFromRange(NSMakeRange(at, text.length() - at)));
    return out;
}

CGSize sizeOfChatText(const std::string& text, double fontSize, double maxWidth) {
    const UIFont font = UIFont::systemFontOfSize(fontSize);
    NSAttributedString shown = withPlaceholders(NSAttributedString(text), font.lineHeight(), tokenPattern(), table(),
                                                /*gluedPrefixes=*/true);
    // The label's own attributes over the whole text: its font and colour, no kerning, and a paragraph of its line
    // spacing, lines of the font's height, broken at words (a label of any number of lines breaks its paragraphs at
    // words whatever its own break mode).
    NSAttributes a;
    a.font = font;
    a.foregroundColor = UIColor::blackColor();
    a.kern = 0;
    NSParagraphStyle p;
    p.lineSpacing = kChatLineSpacing;
    p.minimumLineHeight = font.lineHeight();
    p.maximumLineHeight = font.lineHeight();
    p.lineHeightMultiple = 1.0;
    p.lineBreakMode = NSLineBreakMode::byWordWrapping;
    a.paragraphStyle = p;
    shown.addAttributes(a, NSMakeRange(0, shown.length()));
    if (shown.length() == 0)
        return {0, 1};
    const CTFramesetter framesetter(shown, font);
    const CGSize s = framesetter.suggestFrameSizeWithConstraints(NSMakeRange(0, shown.length()),
                                                                 {maxWidth > 0 ? maxWidth : kNoLimit, kNoLimit});
    return {std::ceil(s.width), std::ceil(s.height) + 1};
}

} // namespace ATFaceText
