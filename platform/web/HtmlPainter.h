// HtmlPainter: lays out and draws one HTML document with litehtml, its text through Pango on the drawing context's
// Cairo surface. Text, fonts and colours, backgrounds, borders and list markers are drawn; images are drawn as
// framed boxes of their given size; links are found by point. A document litehtml cannot lay out (or an empty one)
// falls back to its plain text, one paragraph per line. litehtml only sees documents within `HtmlLimits` (size,
// element count, nesting depth, words: HtmlOutline reads them in one linear pass first, and litehtml reads the
// outline's copy with blank runs folded); a page past them, or one whose reading and first layout took longer than
// the budget together (or a later layout alone), is drawn as its plain text under a notice that says so.
//
// Owned by one view; main thread only.
#pragma once

#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/CGGeometry.h"
#include "web/HtmlOutline.h"

#include <chrono>

#include <memory>
#include <string>
#include <vector>

namespace litehtml {
class document;
class context;
} // namespace litehtml

class HtmlPainter {
public:
    // What a page may hold and still be laid out, and how long reading it and its first layout (or a later layout)
    // may take before the text view takes over.
    struct Limits : HtmlLimits {
        std::chrono::milliseconds layoutBudget{1500};
    };

    HtmlPainter();
    explicit HtmlPainter(Limits limits);
    ~HtmlPainter();
    HtmlPainter(const HtmlPainter&) = delete;
    HtmlPainter& operator=(const HtmlPainter&) = delete;

    void setDocument(const std::string& html, const std::string& baseUrl);
    // Lays the document out for a width in points; returns the content height.
    double layout(double width);
    void draw(CGContext& context, CGRect clip);

    // The document's <title>, as parsed ("" when none).
    const std::string& title() const { return title_; }
    // Every link's resolved address and its box, in document points.
    struct Link {
        std::string url;
        CGRect frame;
    };
    std::vector<Link> links() const;
    // The resolved address of the link under a point, "" when none.
    std::string linkAt(CGPoint point) const;
    // Plain text of the document (whitespace folded), as the fallback draws it.
    const std::string& plainText() const { return plainText_; }
    bool usesFallback() const { return !document_; }
    // The line drawn above the plain text when the page was refused or laid out too slowly; "" otherwise.
    const std::string& fallbackNotice() const { return fallbackNotice_; }

    static std::string resolveUrl(const std::string& href, const std::string& baseUrl);

private:
    class Container;
    void dropSlowDocument(std::chrono::steady_clock::duration spent);
    std::unique_ptr<Container> container_;
    std::unique_ptr<litehtml::context> context_;
    std::shared_ptr<litehtml::document> document_;
    std::string baseUrl_;
    std::string title_;
    std::string plainText_;
    std::string fallbackNotice_;
    Limits limits_;
    double width_ = 0;
    std::chrono::steady_clock::duration readingTime_{}; // reading the current document, until its first layout
};
