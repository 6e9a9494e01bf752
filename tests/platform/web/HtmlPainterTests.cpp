// The painter against hostile pages: nothing but bounded work reaches litehtml, and a page past the limits is shown as
// its text under a notice. The outline pass gives the title and plain text the regex-free way.
#include "web/HtmlOutline.h"
#include "web/HtmlPainter.h"

#include <gtest/gtest.h>

namespace {

std::string repeated(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(HtmlOutline, TitleAndPlainTextWithoutScriptsStylesOrHead) {
    const auto outline = outlineOfHtml(R"(<!DOCTYPE html><html><head><title>
        Terms   of use </title><meta charset="utf-8"><style>p{color:red}</style></head>
        <body><!-- <p>hidden</p> --><h1>Terms</h1><p>Read <a href="x">this</a>  and<br>that</p>
        <script>if (a < b) document.write("</p>no")</script><ul><li>one<li>two</ul>1 < 2</body></html>)");
    EXPECT_EQ(outline.title, "Terms of use");
    EXPECT_EQ(outline.plainText, "Terms\nRead this and\nthat\none\ntwo\n1 < 2");
    EXPECT_LE(outline.depth, 4u); // html, body, ul, li: the second li closes the first
    EXPECT_TRUE(outline.refusal({}).empty());
    EXPECT_FALSE(outlineOfHtml("plain words").hasMarkup);
}

TEST(HtmlOutline, FiguresPastTheLimitsAreRefusedWithTheirReason) {
    const HtmlLimits limits;
    struct Case {
        const char* what;
        std::string html;
        const char* reason;
    };
    const Case cases[] = {
        {"nested divs", repeated("<div>", 20000), "deeper"},
        {"nested tables", repeated("<table><tr><td>", 5000), "deeper"},
        {"unclosed inline tags", repeated("<b><i>x", 7500), "deeper"},
        {"many elements", repeated("<span>a</span>", 30000), "elements"},
        {"large page", "<p>" + std::string(2 * 1024 * 1024, 'a') + "</p>", "larger"},
        {"many words", "<p>" + repeated("a ", 60000) + "</p>", "words"},
        {"many kept blanks", "<pre>" + std::string(200000, ' ') + "</pre>", "words"},
    };
    for (const auto& c : cases) {
        const auto outline = outlineOfHtml(c.html, limits);
        EXPECT_NE(outline.refusal(limits).find(c.reason), std::string::npos) << c.what;
        EXPECT_LE(outline.plainText.size(), limits.maxPlainTextBytes + 3) << c.what;
    }
}

TEST(HtmlOutline, TheLayoutCopyFoldsBlankRunsOutsidePreformattedText) {
    const auto outline = outlineOfHtml("<p title='a   b'>one  \n\t two</p><PRE> x  y\n</pre> <b>  z</b>");
    EXPECT_EQ(outline.layoutSource, "<p title='a   b'>one two</p><PRE> x  y\n</pre> <b> z</b>");
    EXPECT_EQ(outline.textPieces, 3 + 6 + 1 + 2u); // one, blank, two; each kept blank and word; the blank; blank, z
    EXPECT_EQ(outlineOfHtml("<p>" + std::string(1000000, ' ') + "</p>").layoutSource, "<p> </p>");
}

// Pages that crashed the painter (the regex text fold overflowed the stack, litehtml recursed through deep tables,
// unclosed inline tags took gigabytes): each is now drawn, in bounded time, as litehtml's layout or as text.
TEST(HtmlPainter, HostilePagesAreDrawnWithinBounds) {
    struct Case {
        const char* what;
        std::string html;
        bool laidOut;
    };
    const std::string body = "<body><p>visible</p></body>";
    const Case cases[] = {
        {"45 KB inline script", "<html><head><script>" + std::string(45000, 'x') + "</script></head>" + body, true},
        {"45 KB style", "<style>" + repeated("p{color:red}", 3750) + "</style>" + body, true},
        {"45 KB title", "<title>" + std::string(45000, 't') + "</title>" + body, true},
        {"40,000 newlines in a script", "<script>" + std::string(40000, '\n') + "</script>" + body, true},
        {"20,000 nested divs", repeated("<div>", 20000) + "visible" + repeated("</div>", 20000), false},
        {"5,000 nested tables", repeated("<table><tr><td>", 5000) + "visible", false},
        {"45 KB of unclosed inline tags", repeated("<b><i><u>", 5000) + "visible", false},
        {"900 KB of unclosed inline tags", repeated("<b><i><u>", 100000) + "visible", false},
        {"1 MB of spaces", "<p>visible" + std::string(1000000, ' ') + "</p>", true},
        {"500,000 words", "<p>visible " + repeated("a ", 500000) + "</p>", false},
    };
    for (const auto& c : cases) {
        HtmlPainter painter;
        painter.setDocument(c.html, "https://h/");
        painter.layout(375);
        EXPECT_EQ(painter.usesFallback(), !c.laidOut) << c.what;
        EXPECT_EQ(painter.fallbackNotice().empty(), c.laidOut) << c.what;
        EXPECT_NE(painter.plainText().find("visible"), std::string::npos) << c.what;
    }
}

TEST(HtmlPainter, ReadingAndLayoutOverTheirBudgetFallBackToText) {
    HtmlPainter::Limits limits;
    limits.layoutBudget = std::chrono::milliseconds(0);
    HtmlPainter painter(limits);
    painter.setDocument("<p>slow <b>page</b></p>", "https://h/");
    EXPECT_TRUE(painter.usesFallback()) << "reading the page already spent the budget";
    EXPECT_EQ(painter.layout(320), 0);
    EXPECT_TRUE(painter.usesFallback());
    EXPECT_FALSE(painter.fallbackNotice().empty());
    EXPECT_EQ(painter.plainText(), "slow page");
}

} // namespace
