/*
 * Builds an attributed text by keeping two things in step: the text so far and one current range.
 * Appending moves the range to the new piece, all() widens it to everything, and each setter
 * changes one attribute inside it and returns the builder, so calls chain. Order matters: a setter
 * touches what the range covers when it is called, not text appended later.
 */
#include "packages/attributed/AttributedStringBuilder.h"

#include "foundation/Utf16.h"

AttributedStringBuilder& AttributedStringBuilder::append(const std::string& text) {
    // Both ends are measured on text_, not on the size of the std::string, which counts bytes.
    // Empty text leaves a range of length 0, and the setters then do nothing.
    const std::size_t start = text_.length();
    text_.appendAttributedString(NSAttributedString(text));
    range_ = NSRange{start, text_.length() - start};
    return *this;
}

AttributedStringBuilder& AttributedStringBuilder::all() {
    range_ = NSRange{0, text_.length()};
    return *this;
}

// Shared path of the setters: reads the attributes of each run in the range, lets change edit the
// copy, and writes it back.
template <class Change>
AttributedStringBuilder& AttributedStringBuilder::style(Change change) {
    if (range_.length == 0)
        return *this;
    // Run by run, so that what earlier setters gave each part is kept.
    std::size_t at = range_.location;
    const std::size_t end = range_.location + range_.length;
    while (at < end) {
        NSRange effective;
        NSAttributes attributes = text_.attributesAtIndex(at, &effective);
        // A run can reach past the range, so it is cut at end. With range 5 to 12 and runs 0 to 8
        // and 8 to 20, the writes cover 5 to 8 and 8 to 12.
        const std::size_t runEnd = std::min(end, effective.location + effective.length);
        change(attributes);
        text_.setAttributes(attributes, NSRange{at, runEnd - at});
        // Steps at least one position, so an empty run cannot hold the loop in place.
        at = runEnd > at ? runEnd : at + 1;
    }
    return *this;
}

AttributedStringBuilder& AttributedStringBuilder::font(const UIFont& font) {
    return style([&](NSAttributes& a) { a.font = font; });
}
AttributedStringBuilder& AttributedStringBuilder::color(const UIColor& colour) {
    return style([&](NSAttributes& a) { a.foregroundColor = colour; });
}
AttributedStringBuilder& AttributedStringBuilder::backgroundColor(const UIColor& colour) {
    return style([&](NSAttributes& a) { a.backgroundColor = colour; });
}
AttributedStringBuilder& AttributedStringBuilder::lineSpacing(double spacing) {
    return style([&](NSAttributes& a) {
        // Spacing and alignment share one paragraph style, so the existing one is edited; a fresh
        // one would drop the alignment.
        NSParagraphStyle p = a.paragraphStyle.value_or(NSParagraphStyle{});
        p.lineSpacing = spacing;
        a.paragraphStyle = p;
    });
}
AttributedStringBuilder& AttributedStringBuilder::alignment(NSTextAlignment alignment) {
    return style([&](NSAttributes& a) {
        NSParagraphStyle p = a.paragraphStyle.value_or(NSParagraphStyle{});
        p.alignment = alignment;
        a.paragraphStyle = p;
    });
}
AttributedStringBuilder& AttributedStringBuilder::kern(double kern) {
    return style([&](NSAttributes& a) { a.kern = kern; });
}
AttributedStringBuilder& AttributedStringBuilder::underline(bool on) {
    return style([&](NSAttributes& a) {
        // Switching off removes the attribute instead of storing a zero style.
        if (on)
            a.underlineStyle = 1;
        else
            a.underlineStyle.reset();
    });
}
AttributedStringBuilder& AttributedStringBuilder::strikethrough(bool on) {
    return style([&](NSAttributes& a) {
        if (on)
            a.strikethroughStyle = 1;
        else
            a.strikethroughStyle.reset();
    });
}
AttributedStringBuilder& AttributedStringBuilder::baselineOffset(double offset) {
    return style([&](NSAttributes& a) { a.baselineOffset = offset; });
}
AttributedStringBuilder& AttributedStringBuilder::link(const std::string& url) {
    return style([&](NSAttributes& a) { a.link = url; });
}
