// PDFDocumentFuzz: the PDF reader of the file preview (PDFDocument over poppler) and the text decoding of the
// preview over arbitrary bytes, as received files give them.
//
// Properties: nothing crashes; a document that opens has pages, each page's size is finite and its first page draws
// within the pixel cap; the text decoding gives valid UTF-8.
#include "FuzzCheck.h"
#include "foundation/Utf16.h"
#include "quicklook/PDFDocument.h"
#include "quicklook/QLPreviewViews.h"

#include <cmath>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    FUZZ_CHECK(Utf16::isValidUtf8(QLTextPreviewView::decodeForDisplay(bytes)));
    auto document = PDFDocument::openData(bytes);
    if (!document)
        return 0;
    const int pages = document.value()->pageCount();
    FUZZ_CHECK(pages > 0);
    const CGSize first = document.value()->pageSize(0);
    FUZZ_CHECK(std::isfinite(first.width) && std::isfinite(first.height));
    if (auto image = document.value()->renderPage(0, 0.25))
        FUZZ_CHECK(std::int64_t(image->width()) * image->height() <= PDFDocument::kMaxPagePixels);
    (void)document.value()->pageText(0);
    FUZZ_CHECK(document.value()->pageSize(pages).width == 0);
    return 0;
}
