// Paragraph settings of attributed text: line spacing, alignment, line break mode and line heights. Value type.
#pragma once

#include "uikit/drawing/CGGeometry.h"

enum class NSTextAlignment { left = 0, center = 1, right = 2, justified = 3, natural = 4 };

enum class NSLineBreakMode {
    byWordWrapping = 0,
    byCharWrapping,
    byClipping,
    byTruncatingHead,
    byTruncatingTail,
    byTruncatingMiddle
};

struct NSParagraphStyle {
    CGFloat lineSpacing = 0;      // added between two lines
    CGFloat paragraphSpacing = 0; // added after a line that ends a paragraph (not after the last line)
    NSTextAlignment alignment = NSTextAlignment::natural;
    NSLineBreakMode lineBreakMode = NSLineBreakMode::byWordWrapping;
    CGFloat minimumLineHeight = 0;  // 0: no limit
    CGFloat maximumLineHeight = 0;  // 0: no limit
    CGFloat lineHeightMultiple = 0; // 0: natural height
    CGFloat firstLineHeadIndent = 0;
    CGFloat headIndent = 0;
    bool operator==(const NSParagraphStyle&) const = default;

    static NSParagraphStyle defaultParagraphStyle() { return {}; }
};
