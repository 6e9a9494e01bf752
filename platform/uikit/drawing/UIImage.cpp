// Image loading, conversion and drawing.
#include "uikit/drawing/UIImage.h"

#include "foundation/Log.h"
#include "foundation/MemoryPressure.h"
#include "foundation/NSBundle.h"
#include "uikit/drawing/ImageCodec.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIScreen.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace {

// Turns files, encoded bytes and bitmaps into UIImage objects, and draws them into new bitmaps or
// the current context. A lookup by name goes through a process-wide cache under a mutex; on a
// miss, loadNamed tries candidate paths in order and falls back to a drawn placeholder. Still
// images from decoded data all pass through imageWithCGImage, which turns a null bitmap into a
// null image. Resizing, cropping and turning upright share one pattern: draw a copy without cap
// insets into a fresh bitmap context.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

double scaleFromName(const std::string& path) {
    if (path.find("@3x.") != std::string::npos)
        return 3;
    if (path.find("@2x.") != std::string::npos)
        return 2;
    return 1;
}

void reportMissingOnce(const std::string& name) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    // insert() reports true only for a name not seen before, so repeated lookups log once; the
    // lock guards the set against lookups from several threads.
    if (reported.insert(name).second)
        LOG_WARN("UIImage: no image named \"{}\" in the bundle; using a placeholder", name);
}

// A light grey square with a darker diagonal cross, at the screen's scale. Null when no bitmap
// context can be made, so callers check before setting fields.
UIImagePtr makePlaceholder() {
    auto ctx = CGContext::createBitmap(UIImage::kPlaceholderSize, UIScreen::mainScreen().scale(), false);
    if (!ctx)
        return nullptr;
    const CGRect r{{0, 0}, UIImage::kPlaceholderSize};
    ctx->setFillColor(UIColor::colorWithWhite(0.85, 1));
    ctx->fillRect(r);
    ctx->setStrokeColor(UIColor::colorWithWhite(0.55, 1));
    ctx->setLineWidth(1);
    ctx->moveToPoint(0, 0);
    ctx->addLineToPoint(r.size.width, r.size.height);
    ctx->moveToPoint(r.size.width, 0);
    ctx->addLineToPoint(0, r.size.height);
    ctx->strokePath();
    return ctx->makeImage();
}

} // namespace

UIImagePtr UIImage::imageWithCGImage(CGImageRef image, double scale, UIImageOrientation orientation) {
    if (!image)
        return nullptr;
    auto img = std::make_shared<UIImage>();
    img->cg_ = std::move(image);
    // A scale of zero or less becomes 1, because size() divides by it.
    img->scale_ = scale > 0 ? scale : 1;
    img->orientation_ = orientation;
    return img;
}

UIImagePtr UIImage::imageWithData(const std::vector<std::uint8_t>& bytes, double scale) {
    switch (ImageCodec::sniff(bytes)) {
        case ImageCodec::Format::png:
            return imageWithCGImage(ImageCodec::decodePNG(bytes), scale);
        case ImageCodec::Format::jpeg:
            return imageWithCGImage(ImageCodec::decodeJPEG(bytes), scale);
        case ImageCodec::Format::gif: {
            auto frames = ImageCodec::decodeGIF(bytes);
            if (frames.frames.empty())
                return nullptr;
            return imageWithCGImage(frames.frames.front(), scale);
        }
        case ImageCodec::Format::unknown:
            break;
    }
    return nullptr;
}

// The cycle length is the sum of the frame delays: 0.1, 0.1 and 0.2 give 0.4 seconds. Needs a
// delay for each decoded frame, since both lists are read with the same index.
UIImagePtr UIImage::animatedImageWithGIFData(const std::vector<std::uint8_t>& bytes, double scale) {
    auto frames = ImageCodec::decodeGIF(bytes);
    if (frames.frames.empty())
        return nullptr;
    std::vector<UIImagePtr> images;
    double total = 0;
    for (size_t i = 0; i < frames.frames.size(); ++i) {
        images.push_back(imageWithCGImage(frames.frames[i], scale));
        total += frames.delays[i];
    }
    return animatedImageWithImages(images, total);
}

UIImagePtr UIImage::animatedImageWithImages(const std::vector<UIImagePtr>& images, double duration) {
    std::vector<UIImagePtr> frames;
    // Null entries are dropped, so the first frame copied below exists.
    for (const auto& i : images)
        if (i)
            frames.push_back(i);
    if (frames.empty())
        return nullptr;
    // Starts as a copy of the first frame, so size(), scale and orientation answer for that frame
    // while images_ holds the whole sequence.
    auto img = std::make_shared<UIImage>(*frames.front());
    img->images_ = frames;
    // Without a positive duration the cycle runs at 30 frames a second: 15 frames last 0.5
    // seconds.
    img->duration_ = duration > 0 ? duration : frames.size() / 30.0;
    return img;
}

UIImagePtr UIImage::imageWithContentsOfFile(const std::string& path) {
    auto bytes = readFile(path);
    // A file that cannot be opened and one with no bytes look the same here.
    if (bytes.empty())
        return nullptr;
    auto img = imageWithData(bytes, scaleFromName(path));
    if (img)
        img->name_ = path;
    return img;
}

namespace {

// The stretchable pictures of a bundle's images folder (capinsets.json: {"<name>": [top, left, bottom, right]}),
// read once per folder. A file that is missing or of the wrong shape stretches nothing; entries of the wrong shape
// are left out.
std::optional<UIEdgeInsets> namedCapInsets(const std::string& folder, const std::string& name) {
    static std::mutex mutex;
    static auto* manifests = new std::map<std::string, std::map<std::string, UIEdgeInsets>>();
    // Held through the file read as well, so two threads asking for the same new folder parse its
    // manifest once.
    std::lock_guard lock(mutex);
    auto it = manifests->find(folder);
    if (it == manifests->end()) {
        std::map<std::string, UIEdgeInsets> insets;
        // The folder must end in a slash, as the one built in loadNamed does.
        const auto bytes = readFile(folder + "capinsets.json");
        // With exceptions turned off, missing or malformed text parses to a discarded value, which
        // fails the is_object() test and leaves the insets empty.
        const nlohmann::json manifest = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (manifest.is_object()) {
            for (const auto& [key, value] : manifest.items()) {
                if (!value.is_array() || value.size() != 4 ||
                    !std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_number(); }))
                    continue;
                insets[key] = UIEdgeInsets{value[0].get<double>(), value[1].get<double>(), value[2].get<double>(),
                                           value[3].get<double>()};
            }
        }
        // An empty result is stored too, so a folder without a manifest is not read again at each
        // lookup.
        it = manifests->emplace(folder, std::move(insets)).first;
    }
    auto found = it->second.find(name);
    if (found == it->second.end())
        return std::nullopt;
    return found->second;
}

// Pictures by name are immutable once loaded: one decoded image (or stand-in) per folder, scale and name serves
// every later ask, as the platform's own cache does.
std::mutex g_namedMutex;
// Callers hold g_namedMutex for as long as they use the returned map. The map is never destroyed,
// so it stays usable during static destruction.
std::map<std::string, UIImagePtr>& namedImages() {
    static auto* images = new std::map<std::string, UIImagePtr>();
    return *images;
}

// On a memory warning the cache lets go of the pictures nobody else holds, as the platform's does; a picture still
// shown keeps its identity, so comparing a view's image with imageNamed() stays true. Added outside the cache's lock:
// relieving takes the pressure list's lock first, then the cache's.
void releaseUnusedNamedImagesOnPressure() {
    // A function-local static, so the handler is registered on the first call only, however often
    // imageNamed() runs.
    static const MemoryPressure::Handle handle = MemoryPressure::add([] {
        std::lock_guard lock(g_namedMutex);
        // A count of 1 means the map is the sole owner. imageNamed() copies cached pointers out
        // under the same lock, so an entry cannot gain a holder from the cache between this test
        // and its removal.
        std::erase_if(namedImages(), [](const auto& entry) { return entry.second.use_count() == 1; });
    });
    (void)handle;
}

} // namespace

// Pictures already handed out live on with their holders, but a later imageNamed() gives a
// different object for the same name.
void UIImage::clearNamedImageCache() {
    std::lock_guard lock(g_namedMutex);
    namedImages().clear();
}

UIImagePtr UIImage::imageNamed(const std::string& name) {
    releaseUnusedNamedImagesOnPressure();
    // The scale is part of the key because it decides which file is preferred: after a switch from
    // scale 3 to 2 the same name is looked up afresh instead of reusing the @3x picture.
    const std::string key =
        NSBundle::mainBundle().resourcePath() + "\n" + std::to_string(UIScreen::mainScreen().scale()) + "\n" + name;
    {
        // The lock ends with this block, so reading and decoding a file does not hold up lookups
        // of other names.
        std::lock_guard lock(g_namedMutex);
        if (auto it = namedImages().find(key); it != namedImages().end())
            return it->second;
    }
    UIImagePtr image = loadNamed(name);
    std::lock_guard lock(g_namedMutex);
    // Two threads may both miss and load the same name. emplace() leaves an existing entry alone,
    // so the first one stored wins and both callers receive that same object.
    return namedImages().emplace(key, std::move(image)).first->second;
}

UIImagePtr UIImage::loadNamed(const std::string& name) {
    // These names skip the file search, as joining them to the folder could yield the folder
    // itself or a path outside it. The test for two dots is plain text, so a..b is turned away
    // too.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
        reportMissingOnce(name);
        auto p = makePlaceholder();
        if (p) {
            p->placeholder_ = true;
            p->name_ = name;
        }
        return p;
    }
    const std::string dir = NSBundle::mainBundle().resourcePath() + "/images/";
    std::vector<std::string> candidates;
    // A dot anywhere counts as an extension: icon.small is looked up exactly as written, with no
    // scale variants.
    bool hasExtension = name.find('.') != std::string::npos;
    if (hasExtension) {
        candidates.push_back(dir + name);
    } else {
        // The fraction is cut off, so a scale of 2.5 looks for @2x first.
        int screen = int(UIScreen::mainScreen().scale());
        std::vector<int> order{screen};
        for (int s : {3, 2, 1})
            if (s != screen)
                order.push_back(s);
        for (int s : order) {
            // Appended piece by piece: GCC 12 misreads chains of operator+ here as overlapping copies (-Wrestrict).
            std::string base = dir;
            base.append(name);
            if (s != 1)
                base.append("@").append(std::to_string(s)).append("x");
            candidates.push_back(base + ".png");
            if (s != 1)
                candidates.push_back(base + ".gif");
        }
        candidates.push_back(dir + name + ".jpg");
        candidates.push_back(dir + name + ".gif");
    }
    for (const auto& path : candidates) {
        // The first candidate that decodes wins; a file that exists but does not decode is passed
        // over like a missing one.
        if (auto img = imageWithContentsOfFile(path)) {
            // Replaces the path that imageWithContentsOfFile stored. Changing fields is fine here,
            // since the image has not been shared yet.
            img->name_ = name;
            if (auto caps = namedCapInsets(dir, name))
                img->capInsets_ = *caps;
            return img;
        }
    }
    reportMissingOnce(name);
    auto p = makePlaceholder();
    if (p) {
        p->placeholder_ = true;
        p->name_ = name;
    }
    return p;
}

CGSize UIImage::size() const {
    if (!cg_)
        return CGSizeZero;
    // Pixels divided by scale: a 300 x 150 bitmap at scale 3 is 100 x 50 points, or 50 x 100 when
    // the orientation is left or right.
    double w = cg_->width() / scale_, h = cg_->height() / scale_;
    switch (orientation_) {
        case UIImageOrientation::left:
        case UIImageOrientation::right:
        case UIImageOrientation::leftMirrored:
        case UIImageOrientation::rightMirrored:
            return {h, w};
        default:
            return {w, h};
    }
}

UIImagePtr UIImage::resizableImageWithCapInsets(UIEdgeInsets insets) const {
    auto img = std::make_shared<UIImage>(*this);
    img->capInsets_ = insets;
    return img;
}

UIImagePtr UIImage::imageWithRenderingMode(UIImageRenderingMode mode) const {
    auto img = std::make_shared<UIImage>(*this);
    img->renderingMode_ = mode;
    return img;
}

// Writes six values to m as x' = m[0]x + m[2]y + m[4] and y' = m[1]x + m[3]y + m[5]. The shifts
// bring rotated or mirrored pixels back into the range from 0 up. For right with a 4 x 2 bitmap,
// x' = 2 - y and y' = x, so (0, 0) goes to (2, 0) and (4, 2) to (0, 4), filling an upright 2 x 4
// area.
void UIImage::orientationTransform(UIImageOrientation o, double w, double h, double* m) {
    double v[6] = {1, 0, 0, 1, 0, 0};
    switch (o) {
        case UIImageOrientation::up:
            break;
        case UIImageOrientation::down:
            v[0] = -1;
            v[3] = -1;
            v[4] = w;
            v[5] = h;
            break;
        case UIImageOrientation::left:
            v[0] = 0;
            v[1] = -1;
            v[2] = 1;
            v[3] = 0;
            v[4] = 0;
            v[5] = w;
            break;
        case UIImageOrientation::right:
            v[0] = 0;
            v[1] = 1;
            v[2] = -1;
            v[3] = 0;
            v[4] = h;
            v[5] = 0;
            break;
        case UIImageOrientation::upMirrored:
            v[0] = -1;
            v[4] = w;
            break;
        case UIImageOrientation::downMirrored:
            v[3] = -1;
            v[5] = h;
            break;
        case UIImageOrientation::leftMirrored:
            v[0] = 0;
            v[1] = -1;
            v[2] = -1;
            v[3] = 0;
            v[4] = h;
            v[5] = w;
            break;
        // A plain swap of x and y, which stays in range and needs no shift.
        case UIImageOrientation::rightMirrored:
            v[0] = 0;
            v[1] = 1;
            v[2] = 1;
            v[3] = 0;
            break;
    }
    for (int i = 0; i < 6; ++i)
        m[i] = v[i];
}

UIImagePtr UIImage::resizedImage(CGSize size, double scale) const {
    if (scale <= 0)
        scale = UIScreen::mainScreen().scale();
    auto ctx = CGContext::createBitmap(size, scale, false);
    if (!ctx)
        return nullptr;
    UIImage plain(*this);
    // Without this, an image with cap insets would keep its edges at their own size and stretch
    // only the middle, instead of scaling as a whole.
    plain.capInsets_ = UIEdgeInsetsZero;
    ctx->drawImage(CGRect{{0, 0}, size}, plain);
    return ctx->makeImage();
}

UIImagePtr UIImage::croppedImage(CGRect rect) const {
    // Standardizing first gives negative widths or heights a usable form, then the rectangle is
    // clipped to the image: (80, 80, 50, 50) on a 100 x 100 image becomes (80, 80, 20, 20).
    rect = CGRectIntersection(CGRectStandardize(rect), CGRect{{0, 0}, size()});
    if (CGRectIsEmpty(rect) || !cg_)
        return nullptr;
    auto ctx = CGContext::createBitmap(rect.size, scale_, false);
    if (!ctx)
        return nullptr;
    UIImage plain(*this);
    plain.capInsets_ = UIEdgeInsetsZero;
    // Draws the whole picture shifted by the crop's origin, so that corner lands on 0, 0 and the
    // rest falls outside the small bitmap. In the case above it is drawn at (-80, -80).
    ctx->drawImage(CGRect{{-rect.origin.x, -rect.origin.y}, size()}, plain);
    return ctx->makeImage();
}

UIImagePtr UIImage::uprightImage() const {
    if (orientation_ == UIImageOrientation::up)
        return std::make_shared<UIImage>(*this);
    // size() already has its sides swapped for the quarter turns, so a 300 x 150 bitmap turned
    // right is redrawn as 150 x 300 at the same scale.
    return resizedImage(size(), scale_);
}

void UIImage::drawInRect(CGRect rect) const {
    if (auto* ctx = UIGraphicsGetCurrentContext())
        ctx->drawImage(rect, *this);
}

void UIImage::drawAtPoint(CGPoint p) const {
    drawInRect(CGRect{p, size()});
}

std::vector<std::uint8_t> UIImagePNGRepresentation(const UIImagePtr& image) {
    if (!image || !image->CGImage())
        return {};
    // The encoder receives only the bitmap, not the orientation, so a turned image is redrawn
    // upright first; that can fail and give null.
    auto up = image->imageOrientation() == UIImageOrientation::up ? image : image->uprightImage();
    if (!up)
        return {};
    return ImageCodec::encodePNG(*up->CGImage());
}

std::vector<std::uint8_t> UIImageJPEGRepresentation(const UIImagePtr& image, double quality) {
    if (!image || !image->CGImage())
        return {};
    auto up = image->imageOrientation() == UIImageOrientation::up ? image : image->uprightImage();
    if (!up)
        return {};
    return ImageCodec::encodeJPEG(*up->CGImage(), quality);
}
