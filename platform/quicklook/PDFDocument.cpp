// PDF pages over poppler's core library: Splash draws, the text device reads, both under one page's bounds.
#include "quicklook/PDFDocument.h"

#include <cairo.h>

#include <poppler/GlobalParams.h>
#include <poppler/PDFDoc.h>
#include <poppler/SplashOutputDev.h>
#include <poppler/Stream.h>
#include <poppler/TextOutputDev.h>
#include <poppler/XRef.h>
#include <poppler/goo/GooString.h>
#include <poppler/splash/SplashBitmap.h>

#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// Opens PDFs from a path or from memory and turns single pages into bitmaps or text. Both ways in
// run this one-time setup first and then go through opened(), which rejects unusable documents
// before an object exists. Drawing and text reading each create a fresh PageBounds, shared by the
// output device, which reports states and images, and by poppler's abort callback, which polls the
// clock. Poppler just stops early when a bound is hit, so the caller must look at the exceeded
// flag afterwards and discard the partial result.
void setUpPoppler() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!globalParams)
            globalParams = std::make_unique<GlobalParams>();
        // Damaged files are ordinary input here: poppler's complaints about them are not the app's to print.
        setErrorCallback([](ErrorCategory, Goffset, const char*) {});
    });
}

std::string openError(int code) {
    switch (code) {
        case errEncrypted:
            return "the PDF needs a password";
        case errOpenFile:
            return "the file cannot be opened";
        default:
            return "not a PDF";
    }
}

// One page's bounds, asked by poppler between drawing operators and told by the device of states and images.
struct PageBounds {
    // The time starts when the object is constructed, so each page call needs its own instance.
    // The steady clock is unaffected by changes to the system time.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + PDFDocument::kPageBudget;
    int savedStates = 0;
    // Once set it is never cleared: whichever limit was hit first, the page stays failed.
    bool exceeded = false;

    bool stop() {
        if (!exceeded && std::chrono::steady_clock::now() > deadline)
            exceeded = true;
        return exceeded;
    }
    static bool abortCheck(void* bounds) { return static_cast<PageBounds*>(bounds)->stop(); }
    // The count rises before the comparison, so 1000 nested saves pass and the 1001st fails the
    // page.
    void save() { exceeded = exceeded || ++savedStates > PDFDocument::kMaxSavedStates; }
    // Clamped at zero so that surplus restores in a page cannot build up credit for deeper nesting
    // later.
    void restore() { savedStates = savedStates > 0 ? savedStates - 1 : 0; }
    // An image past the cap is not read at all, and the page fails.
    bool refuseImage(int width, int height) {
        // Multiplied in 64 bits because 50000 x 50000 would overflow an int. An image of 4000 x
        // 4000 is exactly at the cap and still passes. The flag is returned, not this comparison
        // alone, so after any exceeded bound later images are refused too.
        if (std::int64_t(width) * std::int64_t(height) > PDFDocument::kMaxImagePixels)
            exceeded = true;
        return exceeded;
    }
};

// Either device with the page's bounds on saved states; poppler copies a state on each save before it tells the
// device, so a page that keeps saving is stopped at the next check.
template <class Device>
class Bounded : public Device {
public:
    // Keeps a reference only: the PageBounds must outlive the device, hence it is declared first
    // in the page methods.
    template <class... Args>
    explicit Bounded(PageBounds& bounds, Args&&... args) : Device(std::forward<Args>(args)...), bounds_(bounds) {}
    void saveState(GfxState* state) override {
        bounds_.save();
        Device::saveState(state);
    }
    void restoreState(GfxState* state) override {
        bounds_.restore();
        Device::restoreState(state);
    }

protected:
    PageBounds& bounds_;
};

// Checks the dimensions in each image override before the base class reads the stream. A refused
// image is simply skipped, which is acceptable because the whole page is then dropped.
class BoundedSplash : public Bounded<SplashOutputDev> {
public:
    using Bounded::Bounded;
    void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert, bool interpolate,
                       bool inlineImg) override {
        if (!bounds_.refuseImage(width, height))
            SplashOutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
    }
    void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                   bool interpolate, const int* maskColors, bool inlineImg) override {
        if (!bounds_.refuseImage(width, height))
            SplashOutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors, inlineImg);
    }
    void drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                         bool interpolate, Stream* maskStr, int maskWidth, int maskHeight, bool maskInvert,
                         bool maskInterpolate) override {
        // Picture and mask are measured separately, each against the full cap; a small picture
        // with an oversized mask is refused as well.
        if (!bounds_.refuseImage(width, height) && !bounds_.refuseImage(maskWidth, maskHeight))
            SplashOutputDev::drawMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr, maskWidth,
                                             maskHeight, maskInvert, maskInterpolate);
    }
    void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                             GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                             int maskHeight, GfxImageColorMap* maskColorMap, bool maskInterpolate) override {
        if (!bounds_.refuseImage(width, height) && !bounds_.refuseImage(maskWidth, maskHeight))
            SplashOutputDev::drawSoftMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr,
                                                 maskWidth, maskHeight, maskColorMap, maskInterpolate);
    }
};

// The bitmap's XBGR8 bytes (B, G, R, 255 per pixel) are Cairo's RGB24 words on this little-endian machine.
CGImageRef imageOfBitmap(SplashBitmap* bitmap) {
    // The copy below relies on four bytes per pixel, so another bitmap mode is turned away.
    if (!bitmap || bitmap->getMode() != splashModeXBGR8)
        return nullptr;
    const int width = bitmap->getWidth(), height = bitmap->getHeight();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo reports failure through an error surface rather than a null pointer, and that
        // surface is released like a normal one.
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo requires a flush before its pixels are touched directly and a mark-dirty afterwards,
    // or it may work from stale contents.
    cairo_surface_flush(surface);
    unsigned char* out = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto* in = bitmap->getDataPtr();
    const std::size_t row = std::size_t(width) * 4;
    // Copied row by row since the two row strides may differ; only the width * 4 bytes of pixels
    // are taken, not the padding.
    for (int y = 0; y < height; ++y)
        std::memcpy(out + std::size_t(y) * std::size_t(stride), in + std::size_t(y) * std::size_t(bitmap->getRowSize()),
                    row);
    cairo_surface_mark_dirty(surface);
    CGImageRef image = CGImage::createFromSurface(surface);
    cairo_surface_destroy(surface);
    return image;
}

} // namespace

PDFDocument::PDFDocument(std::unique_ptr<PDFDoc> document, std::vector<char> bytes)
    : bytes_(std::move(bytes)), document_(std::move(document)) {}

// Defined here, where PDFDoc is a complete type, because the header only forward-declares it and
// unique_ptr needs the full type to delete it.
PDFDocument::~PDFDocument() = default;

Result<std::unique_ptr<PDFDocument>, std::string> PDFDocument::opened(std::unique_ptr<PDFDoc> document,
                                                                      std::vector<char> bytes) {
    // The document goes before the bytes it reads.
    if (!document->isOk()) {
        // The code is read before the reset, which destroys the document holding it.
        const int code = document->getErrorCode();
        document.reset();
        return failure(openError(code));
    }
    if (document->getXRef()->getNumObjects() > kMaxObjects) {
        document.reset();
        return failure("the PDF has more than " + std::to_string(kMaxObjects) + " objects");
    }
    if (document->getNumPages() <= 0) {
        document.reset();
        return failure(std::string("the PDF has no pages"));
    }
    // Plain new, because make_unique cannot reach the private constructor.
    return std::unique_ptr<PDFDocument>(new PDFDocument(std::move(document), std::move(bytes)));
}

Result<std::unique_ptr<PDFDocument>, std::string> PDFDocument::openFile(const std::string& path) {
    setUpPoppler();
    // No bytes are kept for a file: poppler reads it by itself.
    return opened(std::make_unique<PDFDoc>(std::make_unique<GooString>(path)), {});
}

Result<std::unique_ptr<PDFDocument>, std::string> PDFDocument::openData(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        return failure(std::string("empty"));
    setUpPoppler();
    // A private copy, so the caller's vector may go away once this returns.
    std::vector<char> kept(bytes.begin(), bytes.end());
    // The stream reads the vector's buffer, which moving the vector into the document keeps in place.
    auto* stream = new MemStream(kept.data(), 0, Goffset(kept.size()), Object(objNull));
    return opened(std::make_unique<PDFDoc>(stream), std::move(kept));
}

int PDFDocument::pageCount() const {
    return std::min(document_->getNumPages(), kMaxPages);
}

CGSize PDFDocument::pageSize(int index) const {
    if (index < 0 || index >= pageCount())
        return CGSizeZero;
    // Poppler numbers pages from 1, this class from 0.
    Page* page = document_->getPage(index + 1);
    if (!page)
        return CGSizeZero;
    const double w = page->getCropWidth(), h = page->getCropHeight();
    // A quarter turn swaps the sides: a 612 x 792 crop box rotated by 90 or 270 is reported as 792
    // x 612.
    return page->getRotate() % 180 == 0 ? CGSizeMake(w, h) : CGSizeMake(h, w);
}

CGImageRef PDFDocument::renderPage(int index, double scale) const {
    const CGSize size = pageSize(index);
    const double w = size.width, h = size.height;
    // Written as !(x > 0) so that NaN is refused along with zero and negatives; an index out of
    // range arrives here as a zero size.
    if (!(scale > 0) || !(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return nullptr;
    // The pixel count grows with the square of the scale, hence the root. A 612 x 792 page at
    // scale 4 would need 7,755,264 pixels, so the scale drops to about 2.87, giving roughly 1758 x
    // 2275.
    const double pixels = w * h * scale * scale;
    if (pixels > double(kMaxPagePixels))
        scale *= std::sqrt(double(kMaxPagePixels) / pixels);
    // The area cap alone lets thin pages through: 10 x 100000 points at scale 1 is only a million
    // pixels, but is refused for its height.
    if (std::ceil(w * scale) > 16384 || std::ceil(h * scale) > 16384)
        return nullptr;
    PageBounds bounds;
    SplashColor white = {255, 255, 255, 255};
    BoundedSplash device(bounds, splashModeXBGR8, 4, false, white);
    // Must precede the display call, as it prepares the device's fonts for this document.
    device.startDoc(document_.get());
    // A point is 1/72 inch, so 72 * scale dots per inch gives scale pixels per point. The flags
    // choose the crop box, matching pageSize, and the -1 values ask for the whole page rather than
    // a slice.
    document_->displayPageSlice(&device, index + 1, 72 * scale, 72 * scale, 0, false, true, false, -1, -1, -1, -1,
                                &PageBounds::abortCheck, &bounds);
    if (bounds.exceeded)
        return nullptr;
    return imageOfBitmap(device.getBitmap());
}

std::string PDFDocument::pageText(int index) const {
    const CGSize size = pageSize(index);
    if (!(size.width > 0) || !(size.height > 0))
        return {};
    PageBounds bounds;
    // With a null file name the device keeps the text in memory for getText instead of writing it
    // out.
    Bounded<TextOutputDev> device(bounds, nullptr, false, 0.0, false, false);
    if (!device.isOk())
        return {};
    // At 72 dots per inch device units equal points, so the page size in points can serve as the
    // getText rectangle below.
    document_->displayPageSlice(&device, index + 1, 72, 72, 0, false, true, false, -1, -1, -1, -1,
                                &PageBounds::abortCheck, &bounds);
    if (bounds.exceeded)
        return {};
    // The returned string belongs to the caller; the unique_ptr frees it.
    std::unique_ptr<GooString> text(device.getText(0, 0, size.width, size.height));
    return text ? text->toStr() : std::string();
}
