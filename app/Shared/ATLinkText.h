// Texts with linked spans, shown in a text view that is not editable: a tap on a span reaches the view delegate's
// shouldInteractWithURL with the span's link value ("userProtocol", "privateProtocol"...). Main thread only.
#pragma once

#include "uikit/controls/UITextView.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct ATLinkTextStyle {
    UIFont font = UIFont::systemFontOfSize(13);
    UIColor textColor = UIColor::blackColor();
    UIColor linkColor = UIColor::blueColor();
    double lineSpacing = 0;
};

// The text in the style; the first occurrence of each span's text carries the span's link value.
NSAttributedString ATLinkText_attributedString(const std::string& text, const ATLinkTextStyle& style,
                                               const std::vector<std::pair<std::string, std::string>>& links);

// A text view showing `text` with zero insets, no editing, no selection and no scroll indicator; it scrolls only
// when asked to (a long text in a box of fixed height).
std::shared_ptr<UITextView> ATLinkText_textView(CGRect frame, const NSAttributedString& text,
                                                const ATLinkTextStyle& style, bool scrolls);
