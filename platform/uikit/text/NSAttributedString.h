// Attributed text: UTF-16 text with runs of attributes that cover it, in UTF-16 ranges. Value type; main thread
// (fonts resolve through the current text engine). Ranges are clamped to the text and never split a surrogate
// pair: an end inside a pair moves to the pair's start. The mutable operations are on the same class;
// NSMutableAttributedString names it where the app says "mutable".
#pragma once

#include "foundation/NSRange.h"
#include "uikit/text/NSAttributes.h"

#include <functional>
#include <string>
#include <vector>

// U+FFFC, the character an attachment sits on.
constexpr char16_t NSAttachmentCharacter = 0xFFFC;

struct NSAttributedRun {
    NSRange range;
    NSAttributes attributes;
};

inline bool operator==(const NSAttributedRun& a, const NSAttributedRun& b) {
    return a.range == b.range && a.attributes == b.attributes;
}

// Options of boundingRectWithSize.
enum NSStringDrawingOptions : unsigned {
    NSStringDrawingTruncatesLastVisibleLine = 1 << 5,
    NSStringDrawingUsesLineFragmentOrigin = 1 << 0,
    NSStringDrawingUsesFontLeading = 1 << 1,
    NSStringDrawingUsesDeviceMetrics = 1 << 3,
};

class NSAttributedString {
public:
    NSAttributedString() = default;
    explicit NSAttributedString(const std::string& utf8, const NSAttributes& attributes = {});
    static NSAttributedString fromUtf16(std::u16string text, const NSAttributes& attributes = {});
    // A one-character string holding the attachment.
    static NSAttributedString attributedStringWithAttachment(const NSTextAttachmentPtr& attachment);

    std::string string() const;
    const std::u16string& utf16() const { return text_; }
    std::size_t length() const { return text_.size(); }
    const std::vector<NSAttributedRun>& runs() const { return runs_; }

    // Attributes at a UTF-16 index and the run's range; empty attributes past the end.
    NSAttributes attributesAtIndex(std::size_t index, NSRange* effectiveRange = nullptr) const;
    NSAttributedString attributedSubstringFromRange(NSRange range) const;
    // Calls fn for each run overlapping the range, with the overlap.
    void enumerateAttributes(NSRange range, const std::function<void(const NSAttributes&, NSRange)>& fn) const;

    // Mutation.
    void appendAttributedString(const NSAttributedString& other);
    void appendString(const std::string& utf8, const NSAttributes& attributes = {});
    void insertAttributedString(const NSAttributedString& other, std::size_t index);
    void replaceCharactersInRange(NSRange range, const NSAttributedString& with);
    void replaceCharactersInRange(NSRange range, const std::string& utf8);
    void deleteCharactersInRange(NSRange range);
    // Fields set in `attributes` replace those of the text in range; the rest stay.
    void addAttributes(const NSAttributes& attributes, NSRange range);
    // The text in range gets exactly `attributes`.
    void setAttributes(const NSAttributes& attributes, NSRange range);
    void removeAttribute(NSAttributeName name, NSRange range);

    // Size of the text laid out in `size` (CGFLOAT_MAX_VALUE for no limit) with the current text engine.
    CGRect boundingRectWithSize(CGSize size, unsigned options) const;
    // One-line size.
    CGSize size() const;
    // Draws into the current graphics context: wrapped within the rectangle (lines that do not fit are left out),
    // or unwrapped from a point (the top-left of the first line). No-op without a context.
    void drawInRect(CGRect rect) const;
    void drawAtPoint(CGPoint point) const;

    bool operator==(const NSAttributedString& o) const { return text_ == o.text_ && runs_ == o.runs_; }

private:
    NSRange clamp(NSRange r) const;
    void coalesce();
    std::u16string text_;
    std::vector<NSAttributedRun> runs_;
};

using NSMutableAttributedString = NSAttributedString;
