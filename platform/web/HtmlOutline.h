// HtmlOutline: one linear pass over an HTML document, before any layout engine sees it. It gives the page's title,
// its plain text (the fallback view) and the figures that decide whether the document may be laid out at all: its
// size, how many elements it opens and how deep they nest (unclosed inline tags count as nesting, as a parser would
// build them). It also gives the document as the layout engine is to read it: the same markup with each run of
// blanks in text folded to its first blank, outside the elements that keep their blanks (pre, textarea, listing,
// xmp), and counts the words and blank runs that text becomes, each kept blank on its own.
//
// The pass never backtracks and keeps at most `HtmlLimits::maxDepth` open elements, so its cost is linear in the
// document's size whatever the markup. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a document may hold and still be laid out; past any of these the page is shown as plain text.
struct HtmlLimits {
    std::size_t maxBytes = 1024 * 1024;
    std::size_t maxElements = 20000;
    std::size_t maxDepth = 160;
    // Words and runs of blanks in the text (what a layout engine makes one box each of).
    std::size_t maxTextPieces = 100000;
    // The fallback's text is cut here (with "…") so a huge page stays cheap to draw.
    std::size_t maxPlainTextBytes = 256 * 1024;
};

struct HtmlOutline {
    std::string title;     // the first <title>, whitespace folded; "" when none
    std::string plainText; // tags dropped, block ends as line breaks, whitespace folded; no script, style or head
    std::size_t bytes = 0;
    std::size_t elements = 0;
    std::size_t depth = 0; // deepest nesting seen, counted up to maxDepth + 1
    std::size_t textPieces = 0;
    std::string layoutSource; // the document with blank runs folded, for the layout engine
    bool hasMarkup = false;

    // Why the document may not be laid out, "" when it may.
    std::string refusal(const HtmlLimits& limits) const;
};

HtmlOutline outlineOfHtml(std::string_view html, const HtmlLimits& limits = {});
