// PDFDocument: a PDF read with poppler's core library, its pages drawn into bitmaps with poppler's Splash renderer
// and their text read with its text device.
//
// Outside input: a file or bytes that are not a PDF, are damaged or need a password give an error text, never a
// crash. Every page's work is bounded, so a hostile file fails a page instead of taking the machine: a page is drawn
// at most kMaxPagePixels pixels in all (the scale is lowered to fit); drawing or reading a page stops, and that page
// fails, after kPageBudget, at an image of more than kMaxImagePixels pixels, or at graphics states saved more than
// kMaxSavedStates deep. Only the first kMaxPages pages are read, and a document of more than kMaxObjects objects is
// not opened (poppler reads a whole object stream at once).
//
// Not thread-safe: one document is used from one thread at a time (poppler documents are not shared between
// threads).
#pragma once

#include "foundation/Result.h"
#include "uikit/drawing/CGGeometry.h"
#include "uikit/drawing/CGImage.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PDFDoc;

class PDFDocument {
public:
    static constexpr std::int64_t kMaxPagePixels = 4'000'000;
    static constexpr std::int64_t kMaxImagePixels = 16'000'000;
    static constexpr int kMaxSavedStates = 1000;
    static constexpr int kMaxPages = 500;
    static constexpr int kMaxObjects = 50'000;
    static constexpr std::chrono::milliseconds kPageBudget{750};

    static Result<std::unique_ptr<PDFDocument>, std::string> openFile(const std::string& path);
    static Result<std::unique_ptr<PDFDocument>, std::string> openData(const std::vector<std::uint8_t>& bytes);
    ~PDFDocument();
    PDFDocument(const PDFDocument&) = delete;
    PDFDocument& operator=(const PDFDocument&) = delete;

    // The pages read: the document's, at most kMaxPages.
    int pageCount() const;
    // The page's size in PDF points (1/72 inch), turned as the page says; zero for an index out of range.
    CGSize pageSize(int index) const;
    // The page on a white background, `scale` pixels per point; nullptr for an index out of range or a page that
    // cannot be drawn within the bounds above.
    CGImageRef renderPage(int index, double scale) const;
    // The text of the page in reading order (UTF-8); empty for an index out of range or a page past the bounds.
    std::string pageText(int index) const;

private:
    PDFDocument(std::unique_ptr<PDFDoc> document, std::vector<char> bytes);
    static Result<std::unique_ptr<PDFDocument>, std::string> opened(std::unique_ptr<PDFDoc> document,
                                                                    std::vector<char> bytes);
    std::vector<char> bytes_; // what a document opened from memory reads; outlives document_
    std::unique_ptr<PDFDoc> document_;
};
