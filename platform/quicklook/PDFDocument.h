// PDFDocument: a PDF read with poppler (poppler-glib), its pages drawn into bitmaps with Cairo.
//
// Outside input: a file or bytes that are not a PDF, are damaged or need a password give an error text, never a
// crash. A page is drawn at most kMaxPagePixels pixels in all (the scale is lowered to fit). Not thread-safe: one
// document is used from one thread at a time (poppler documents are not shared between threads).
#pragma once

#include "foundation/Result.h"
#include "uikit/CGGeometry.h"
#include "uikit/CGImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _PopplerDocument PopplerDocument;

class PDFDocument {
public:
    static constexpr std::int64_t kMaxPagePixels = 16'000'000;

    static Result<std::unique_ptr<PDFDocument>, std::string> openFile(const std::string& path);
    static Result<std::unique_ptr<PDFDocument>, std::string> openData(const std::vector<std::uint8_t>& bytes);
    ~PDFDocument();
    PDFDocument(const PDFDocument&) = delete;
    PDFDocument& operator=(const PDFDocument&) = delete;

    int pageCount() const;
    // The page's size in PDF points (1/72 inch); zero for an index out of range.
    CGSize pageSize(int index) const;
    // The page on a white background, `scale` pixels per point; nullptr for an index out of range or a page that
    // cannot be drawn.
    CGImageRef renderPage(int index, double scale) const;
    // The text of the page in reading order (UTF-8); empty for an index out of range.
    std::string pageText(int index) const;

private:
    explicit PDFDocument(PopplerDocument* document) : document_(document) {}
    PopplerDocument* document_;
};
