// Linked spans in a plain text and the text view that shows them.
#include "Shared/ATLinkText.h"

#include "foundation/Utf16.h"

// Builds a styled text with linked spans and a text view to show it. The base attributes cover the
// whole text, then each span adds its link value and colour on top. Pass the same style to both
// functions, as the view sets its own link colour too.
NSAttributedString ATLinkText_attributedString(const std::string& text, const ATLinkTextStyle& style,
                                               const std::vector<std::pair<std::string, std::string>>& links) {
    NSAttributes base;
    base.font = style.font;
    base.foregroundColor = style.textColor;
    NSParagraphStyle paragraph;
    paragraph.lineSpacing = style.lineSpacing;
    base.paragraphStyle = paragraph;
    NSAttributedString out(text, base);
    for (const auto& [span, value] : links) {
        const std::size_t at = text.find(span);
        // An empty span would be found at position 0, so it is skipped like an absent one.
        if (span.empty() || at == std::string::npos)
            continue;
        NSAttributes link;
        link.link = value;
        link.foregroundColor = style.linkColor;
        // find counts UTF-8 bytes but attributes count UTF-16 units: in "你好abc" the span "abc"
        // starts at byte 6 and gets the range {2, 3}.
        out.addAttributes(link, {Utf16::length(text.substr(0, at)), Utf16::length(span)});
    }
    return out;
}

std::shared_ptr<UITextView> ATLinkText_textView(CGRect frame, const NSAttributedString& text,
                                                const ATLinkTextStyle& style, bool scrolls) {
    auto view = UITextView::create(frame);
    view->editable = false;
    view->selectable = false;
    view->textContainerInset = UIEdgeInsetsZero;
    view->showsVerticalScrollIndicator = false;
    view->setScrollEnabled(scrolls);
    view->setFont(style.font);
    NSAttributes link;
    link.foregroundColor = style.linkColor;
    view->setLinkTextAttributes(link);
    // Set last, because setting a text view's font afterwards would override the fonts within the
    // text.
    view->setAttributedText(text);
    return view;
}
