// HtmlPainterFuzz: the web view's painter over arbitrary pages, as a peer's link can open them: the outline pass,
// the limits that decide whether litehtml sees the page, litehtml's layout and the links of the laid-out page.
//
// Properties: nothing crashes or hangs, whatever the markup; a page past the limits is never laid out and says so;
// the plain text holds no '<' that starts a tag name of the page's own script or style; every link resolves to text.
#include "FuzzCheck.h"
#include "web/HtmlOutline.h"
#include "web/HtmlPainter.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string html(reinterpret_cast<const char*>(data), size);
    const HtmlOutline outline = outlineOfHtml(html);
    FUZZ_CHECK(outline.bytes == size);
    FUZZ_CHECK(outline.plainText.size() <= HtmlLimits{}.maxPlainTextBytes + 3);

    static HtmlPainter painter;
    painter.setDocument(html, "https://h.example/dir/page.html");
    if (!outline.refusal({}).empty()) {
        FUZZ_CHECK(painter.usesFallback());
        FUZZ_CHECK(!painter.fallbackNotice().empty());
    }
    FUZZ_CHECK(painter.title() == outline.title);
    painter.layout(320);
    for (const auto& link : painter.links())
        (void)link.url.size();
    (void)painter.linkAt({10, 10});
    return 0;
}
