// The attributes of one run of attributed text. Unset fields fall back to the defaults of whoever draws the text
// (a label's font and colour). Value type.
#pragma once

#include "uikit/drawing/UIColor.h"
#include "uikit/text/NSParagraphStyle.h"
#include "uikit/text/NSTextAttachment.h"
#include "uikit/text/UIFont.h"

#include <map>
#include <optional>
#include <string>

enum class NSAttributeName {
    font,
    foregroundColor,
    backgroundColor,
    paragraphStyle,
    kern,
    baselineOffset,
    link,
    attachment,
    underlineStyle,
    strikethroughStyle
};

struct NSAttributes {
    std::optional<UIFont> font;
    std::optional<UIColor> foregroundColor;
    std::optional<UIColor> backgroundColor;
    std::optional<NSParagraphStyle> paragraphStyle;
    std::optional<CGFloat> kern;           // extra advance after every character, in points
    std::optional<CGFloat> baselineOffset; // positive raises the text
    std::optional<std::string> link;
    NSTextAttachmentPtr attachment;
    std::optional<int> underlineStyle; // 1 single
    std::optional<int> strikethroughStyle;
    // Keys of the app's own ("YYTextHighlight"...), text values.
    std::map<std::string, std::string> custom;

    bool operator==(const NSAttributes& o) const;
    // The fields set in `over` replace those here.
    void merge(const NSAttributes& over);
    void remove(NSAttributeName name);
    bool empty() const { return *this == NSAttributes{}; }

    // Effective values with the platform defaults (system font 12, black, default paragraph).
    UIFont fontOr(const UIFont& fallback) const { return font.value_or(fallback); }
};
