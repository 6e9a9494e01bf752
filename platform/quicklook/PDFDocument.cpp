// PDF pages over poppler-glib and Cairo.
#include "quicklook/PDFDocument.h"

#include <cairo.h>
#include <poppler.h>

#include <cmath>

namespace {

std::string takeError(GError* error, const char* fallback) {
    std::string text = error && error->message ? error->message : fallback;
    if (error)
        g_error_free(error);
    return text;
}

} // namespace

Result<std::unique_ptr<PDFDocument>, std::string> PDFDocument::openFile(const std::string& path) {
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    if (!uri)
        return failure(takeError(error, "not a file path"));
    PopplerDocument* document = poppler_document_new_from_file(uri, nullptr, &error);
    g_free(uri);
    if (!document)
        return failure(takeError(error, "not a PDF"));
    if (poppler_document_get_n_pages(document) <= 0) {
        g_object_unref(document);
        return failure(std::string("the PDF has no pages"));
    }
    return std::unique_ptr<PDFDocument>(new PDFDocument(document));
}

Result<std::unique_ptr<PDFDocument>, std::string> PDFDocument::openData(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        return failure(std::string("empty"));
    GError* error = nullptr;
    GBytes* data = g_bytes_new(bytes.data(), bytes.size());
    PopplerDocument* document = poppler_document_new_from_bytes(data, nullptr, &error);
    g_bytes_unref(data);
    if (!document)
        return failure(takeError(error, "not a PDF"));
    if (poppler_document_get_n_pages(document) <= 0) {
        g_object_unref(document);
        return failure(std::string("the PDF has no pages"));
    }
    return std::unique_ptr<PDFDocument>(new PDFDocument(document));
}

PDFDocument::~PDFDocument() {
    g_object_unref(document_);
}

int PDFDocument::pageCount() const {
    return poppler_document_get_n_pages(document_);
}

CGSize PDFDocument::pageSize(int index) const {
    if (index < 0 || index >= pageCount())
        return CGSizeZero;
    PopplerPage* page = poppler_document_get_page(document_, index);
    if (!page)
        return CGSizeZero;
    double w = 0, h = 0;
    poppler_page_get_size(page, &w, &h);
    g_object_unref(page);
    return CGSizeMake(w, h);
}

CGImageRef PDFDocument::renderPage(int index, double scale) const {
    if (index < 0 || index >= pageCount() || !(scale > 0))
        return nullptr;
    PopplerPage* page = poppler_document_get_page(document_, index);
    if (!page)
        return nullptr;
    double w = 0, h = 0;
    poppler_page_get_size(page, &w, &h);
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
        g_object_unref(page);
        return nullptr;
    }
    const double pixels = w * h * scale * scale;
    if (pixels > double(kMaxPagePixels))
        scale *= std::sqrt(double(kMaxPagePixels) / pixels);
    const int pw = std::max(1, int(std::ceil(w * scale))), ph = std::max(1, int(std::ceil(h * scale)));
    if (pw > 16384 || ph > 16384) {
        g_object_unref(page);
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    poppler_page_render(page, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    CGImageRef image =
        cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS ? CGImage::createFromSurface(surface) : nullptr;
    cairo_surface_destroy(surface);
    g_object_unref(page);
    return image;
}

std::string PDFDocument::pageText(int index) const {
    if (index < 0 || index >= pageCount())
        return {};
    PopplerPage* page = poppler_document_get_page(document_, index);
    if (!page)
        return {};
    char* text = poppler_page_get_text(page);
    std::string out = text ? text : "";
    g_free(text);
    g_object_unref(page);
    return out;
}
