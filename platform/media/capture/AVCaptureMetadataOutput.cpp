/*
 * Finds barcodes in camera frames and reports them to a delegate as metadata objects. deliver()
 * runs on the main thread, copies the delegate, queue, types and rectangle under mutex_, and
 * passes the frame to a worker, where recognise() decodes its luma plane. Objects found then go to
 * the delegate on its own queue. A busy flag admits one frame at a time, and frames arriving
 * meanwhile are counted as skipped. One table maps wanted types to decoder formats and decoded
 * symbols back to types. A separate function estimates a frame's brightness.
 */
#include "media/capture/AVCaptureMetadataOutput.h"

#include "foundation/Contract.h"
#include "foundation/Log.h"

// Must precede the ZXing header: it makes text() return a UTF-8 std::string instead of a wide one.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cmath>

namespace {

struct TypeFormat {
    const AVMetadataObjectType* type;
    ZXing::BarcodeFormats formats;
};

// The platform's types as the decoder's formats. The platform reads a UPC-A symbol as an EAN-13 with a leading 0,
// Code 39 with its check character as "mod 43", and an ITF-14 as an Interleaved 2 of 5 of 14 digits.
const std::vector<TypeFormat>& typeTable() {
    using F = ZXing::BarcodeFormat;
    // Some types share a decoder format, so a format alone does not settle the type; typeOf()
    // decides by the order of the wanted types.
    static const std::vector<TypeFormat> table = {
        {&AVMetadataObjectTypeQRCode, F::QRCode},
        {&AVMetadataObjectTypeUPCECode, F::UPCE},
        {&AVMetadataObjectTypeCode39Code, F::Code39},
        {&AVMetadataObjectTypeCode39Mod43Code, F::Code39},
        {&AVMetadataObjectTypeEAN13Code, ZXing::BarcodeFormats(F::EAN13) | F::UPCA},
        {&AVMetadataObjectTypeEAN8Code, F::EAN8},
        {&AVMetadataObjectTypeCode93Code, F::Code93},
        {&AVMetadataObjectTypeCode128Code, F::Code128},
        {&AVMetadataObjectTypePDF417Code, F::PDF417},
        {&AVMetadataObjectTypeAztecCode, F::Aztec},
        {&AVMetadataObjectTypeInterleaved2of5Code, F::ITF},
        {&AVMetadataObjectTypeITF14Code, F::ITF},
        {&AVMetadataObjectTypeDataMatrixCode, F::DataMatrix},
    };
    return table;
}

// The platform's type of a decoded symbol, the first of the wanted types it matches.
std::optional<AVMetadataObjectType> typeOf(const ZXing::Result& r, const std::vector<AVMetadataObjectType>& wanted) {
    // A 14-digit ITF symbol fits both ITF types, and the one listed first in `wanted` is returned.
    // A 10-digit symbol can only be Interleaved 2 of 5.
    const bool itf14 = r.format() == ZXing::BarcodeFormat::ITF && r.text().size() == 14;
    for (const auto& t : wanted) {
        for (const auto& entry : typeTable()) {
            if (*entry.type != t || !entry.formats.testFlag(r.format()))
                continue;
            if (t == AVMetadataObjectTypeITF14Code && !itf14)
                continue;
            return t;
        }
    }
    return std::nullopt;
}

// Both corners are clamped before the size is taken, so the part outside is cut off and not
// shifted in: x -0.2 with width 0.5 becomes x 0 with width 0.3. A rectangle wholly outside ends up
// empty.
CGRect clampUnit(CGRect r) {
    double x0 = std::clamp(r.origin.x, 0.0, 1.0), y0 = std::clamp(r.origin.y, 0.0, 1.0);
    double x1 = std::clamp(r.origin.x + r.size.width, 0.0, 1.0), y1 = std::clamp(r.origin.y + r.size.height, 0.0, 1.0);
    return CGRectMake(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
}

} // namespace

const std::vector<AVMetadataObjectType>& AVCaptureMetadataOutput::allTypes() {
    static const std::vector<AVMetadataObjectType> all = [] {
        std::vector<AVMetadataObjectType> v;
        for (const auto& e : typeTable())
            v.push_back(*e.type);
        return v;
    }();
    return all;
}

// The output must be owned by a shared_ptr, because deliver() calls shared_from_this().
std::shared_ptr<AVCaptureMetadataOutput> AVCaptureMetadataOutput::create() {
    return std::shared_ptr<AVCaptureMetadataOutput>(new AVCaptureMetadataOutput);
}

AVCaptureMetadataOutput::~AVCaptureMetadataOutput() = default;

void AVCaptureMetadataOutput::setMetadataObjectsDelegate(std::weak_ptr<AVCaptureMetadataOutputObjectsDelegate> delegate,
                                                         dispatch_queue_t queue) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
    queue_ = std::move(queue);
}

// Empty until a video connection exists, so types set before then are all left out by
// setMetadataObjectTypes().
std::vector<AVMetadataObjectType> AVCaptureMetadataOutput::availableMetadataObjectTypes() const {
    if (!connectionWithMediaType(AVMediaTypeVideo))
        return {};
    return allTypes();
}

void AVCaptureMetadataOutput::setMetadataObjectTypes(const std::vector<AVMetadataObjectType>& types) {
    const auto available = availableMetadataObjectTypes();
    std::vector<AVMetadataObjectType> kept;
    for (const auto& t : types) {
        if (std::find(available.begin(), available.end(), t) == available.end()) {
            LOG_WARN("metadata output: type {} is not available; left out", t);
            continue;
        }
        // Duplicates are dropped and the caller's order is kept, as typeOf() prefers the earlier
        // type.
        if (std::find(kept.begin(), kept.end(), t) == kept.end())
            kept.push_back(t);
    }
    std::lock_guard lock(mutex_);
    types_ = std::move(kept);
}

std::vector<AVMetadataObjectType> AVCaptureMetadataOutput::metadataObjectTypes() const {
    std::lock_guard lock(mutex_);
    return types_;
}

void AVCaptureMetadataOutput::setRectOfInterest(CGRect rect) {
    std::lock_guard lock(mutex_);
    rect_ = clampUnit(rect);
}

CGRect AVCaptureMetadataOutput::rectOfInterest() const {
    std::lock_guard lock(mutex_);
    return rect_;
}

std::vector<AVMetadataObjectRef> AVCaptureMetadataOutput::recognise(const std::uint8_t* luma, int width, int height,
                                                                    int bytesPerRow, CGRect rect,
                                                                    const std::vector<AVMetadataObjectType>& types) {
    std::vector<AVMetadataObjectRef> found;
    if (!luma || width <= 0 || height <= 0 || bytesPerRow < width || types.empty())
        return found;
    rect = clampUnit(rect);
    // Rounded outwards so that pixels partly inside the rectangle are included. With width 640, x
    // 0.25 and width 0.5 give columns 160 to 480, so w is 320.
    const int x0 = static_cast<int>(std::floor(rect.origin.x * width));
    const int y0 = static_cast<int>(std::floor(rect.origin.y * height));
    const int x1 = static_cast<int>(std::ceil((rect.origin.x + rect.size.width) * width));
    const int y1 = static_cast<int>(std::ceil((rect.origin.y + rect.size.height) * height));
    const int w = std::min(width, x1) - x0, h = std::min(height, y1) - y0;
    if (w < 8 || h < 8)
        return found;
    // Only the wanted formats are searched for. Types absent from the table add nothing.
    ZXing::BarcodeFormats formats;
    for (const auto& t : types)
        for (const auto& e : typeTable())
            if (*e.type == t)
                formats |= e.formats;
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryRotate(true);
    hints.setTryHarder(true);
    // The view copies no pixels: it points at the crop's first pixel and steps by the full row
    // stride, so `luma` must stay valid until decoding ends.
    ZXing::ImageView view(luma + static_cast<std::size_t>(y0) * bytesPerRow + x0, w, h, ZXing::ImageFormat::Lum,
                          bytesPerRow);
    for (const auto& r : ZXing::ReadBarcodes(view, hints)) {
        if (!r.isValid())
            continue;
        auto type = typeOf(r, types);
        if (!type)
            continue;
        auto object = std::make_shared<AVMetadataMachineReadableCodeObject>();
        object->type = *type;
        const auto& p = r.position();
        // The four corners may be tilted, so their extremes are gathered into an upright box.
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (int i = 0; i < 4; ++i) {
            minX = std::min<double>(minX, p[i].x);
            maxX = std::max<double>(maxX, p[i].x);
            minY = std::min<double>(minY, p[i].y);
            maxY = std::max<double>(maxY, p[i].y);
        }
        // Corners are relative to the crop, so its origin is added back before dividing by the
        // full picture size. A minX of 40 in a crop starting at 160 of 640 gives 0.3125.
        object->bounds =
            CGRectMake((x0 + minX) / width, (y0 + minY) / height, (maxX - minX) / width, (maxY - minY) / height);
        // Text payloads only: bytes that are not text (a binary QR code) carry no string value.
        if (r.contentType() == ZXing::ContentType::Text || r.contentType() == ZXing::ContentType::GS1 ||
            r.contentType() == ZXing::ContentType::ISO15434)
            object->stringValue = r.text();
        found.push_back(std::move(object));
    }
    return found;
}

void AVCaptureMetadataOutput::deliver(const CMSampleBufferRef& buffer) {
    QUILLORY_ASSERT_MAIN_THREAD();
    auto picture = CMSampleBufferGetImageBuffer(buffer);
    auto connection = connectionWithMediaType(AVMediaTypeVideo);
    std::weak_ptr<AVCaptureMetadataOutputObjectsDelegate> delegate;
    dispatch_queue_t queue;
    std::vector<AVMetadataObjectType> types;
    CGRect rect;
    {
        std::lock_guard lock(mutex_);
        delegate = delegate_;
        queue = queue_;
        types = types_;
        rect = rect_;
    }
    // These checks come before busy is set, so returning here cannot leave it stuck on.
    if (!picture || !connection || !queue || delegate.expired() || types.empty())
        return;
    // exchange tests and sets in one step. A frame arriving during decoding is dropped, not
    // queued, so results do not lag behind the camera.
    if (counts_->busy.exchange(true)) {
        ++counts_->skipped;
        return;
    }
    // The job holds the output weakly and shares only the counters, so the output may go away
    // while a frame is being decoded. The captured picture keeps its pixels alive.
    std::weak_ptr<AVCaptureMetadataOutput> weak = std::static_pointer_cast<AVCaptureMetadataOutput>(shared_from_this());
    dispatch_async(worker_, [weak, counts = counts_, picture, connection, delegate, queue, types, rect] {
        auto objects =
            recognise(picture->planeData(0), picture->width(), picture->height(), picture->bytesPerRow(0), rect, types);
        ++counts->decoded;
        // Cleared before the delegate is called, so a slow delegate does not stop the next frame
        // from being decoded.
        counts->busy = false;
        if (objects.empty())
            return;
        dispatch_async(queue, [weak, connection, delegate, objects = std::move(objects)] {
            // Both are held for the length of the call; if either has gone, the result is dropped.
            auto self = weak.lock();
            auto d = delegate.lock();
            if (self && d)
                d->captureOutputDidOutputMetadataObjects(*self, objects, *connection);
        });
    });
}

// A logarithmic scale in which each doubling of the mean luma adds 1: a mean of 64 gives 0 and 128
// gives 1. A missing or empty picture also gives 0.
double CMSampleBufferBrightnessValue(const CMSampleBufferRef& buffer) {
    auto picture = CMSampleBufferGetImageBuffer(buffer);
    if (!picture || picture->width() <= 0 || picture->height() <= 0)
        return 0;
    const std::uint8_t* y = picture->planeData(0);
    const int stride = picture->bytesPerRow(0);
    std::uint64_t sum = 0, count = 0;
    // Samples every eighth pixel both ways, so 640 by 480 takes 4800 readings. Pixel (0, 0) is
    // always among them, so count is not zero.
    for (int row = 0; row < picture->height(); row += 8)
        for (int col = 0; col < picture->width(); col += 8) {
            sum += y[static_cast<std::size_t>(row) * stride + col];
            ++count;
        }
    // The floor of 1 keeps the logarithm finite; a black picture gives -6.
    const double mean = std::max(1.0, double(sum) / double(count));
    return std::log2(mean / 64.0);
}
