// AttributedStringBuilder: builds an attributed text run by run: `append` starts a run, and the setters that follow
// style that run (font, colour, background, line spacing, alignment, kerning, underline, strikethrough, baseline
// offset, link). `all()` makes the setters style the whole text built so far instead. Plain value; any thread.
#pragma once

#include "uikit/text/NSAttributedString.h"

#include <string>

class AttributedStringBuilder {
public:
    AttributedStringBuilder& append(const std::string& text);
    // The setters that follow apply to the whole text built so far.
    AttributedStringBuilder& all();

    AttributedStringBuilder& font(const UIFont& font);
    AttributedStringBuilder& color(const UIColor& colour);
    AttributedStringBuilder& backgroundColor(const UIColor& colour);
    AttributedStringBuilder& lineSpacing(double spacing);
    AttributedStringBuilder& alignment(NSTextAlignment alignment);
    AttributedStringBuilder& kern(double kern);
    AttributedStringBuilder& underline(bool on = true);
    AttributedStringBuilder& strikethrough(bool on = true);
    AttributedStringBuilder& baselineOffset(double offset);
    AttributedStringBuilder& link(const std::string& url);

    NSAttributedString build() const { return text_; }

private:
    template <class Change>
    AttributedStringBuilder& style(Change change);

    NSAttributedString text_;
    NSRange range_{0, 0};
};
