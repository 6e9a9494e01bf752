// The image server's picture variants.
#include "fake-service/http/FakeThumbnails.h"

#include "fake-service/http/FakeHttpServer.h"
#include "media/video/AVAsset.h"
#include "uikit/drawing/ImageCodec.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace fakeservice {

namespace {

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Digits only, at most five of them, so no side or quality overflows before it is checked.
std::optional<int> boundedNumber(const std::string& digits, int low, int high) {
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int value = std::stoi(digits);
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

CGImageRef decodePicture(const std::string& bytes) {
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    switch (ImageCodec::sniff(data)) {
        case ImageCodec::Format::png:
            return ImageCodec::decodePNG(data);
        case ImageCodec::Format::jpeg:
            return ImageCodec::decodeJPEG(data);
        default:
            return nullptr;
    }
}

// The picture drawn into a w x h bitmap (a scaled copy).
CGImageRef scaled(const CGImage& picture, int width, int height) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> target(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    if (cairo_surface_status(target.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_t* cr = cairo_create(target.get());
    cairo_scale(cr, double(width) / picture.width(), double(height) / picture.height());
    cairo_set_source_surface(cr, picture.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target.get());
    return CGImage::createFromSurface(target.get());
}

// A folder of its own under the temporary folder (an unguessable name, only this user's), removed with the object.
class PrivateFolder {
public:
    PrivateFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillory-poster-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The movie's first picture, turned as it shows and fitted into w x h, through the media layer (which reads a local
// file only, under its time budget and canvas limits).
CGImageRef posterOf(const std::string& movie, int width, int height) {
    PrivateFolder folder;
    if (folder.path().empty())
        return nullptr;
    const std::string file = folder.path() + "/movie.mp4";
    {
        std::ofstream out(file, std::ios::binary);
        if (!out.write(movie.data(), static_cast<std::streamsize>(movie.size())) || !out.flush())
            return nullptr;
    }
    auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(AVURLAsset::URLAssetWithURL(file));
    generator->appliesPreferredTrackTransform = true;
    generator->maximumSize = CGSizeMake(width, height);
    auto picture = generator->copyCGImageAtTime(kCMTimeZero);
    return picture && picture.value() ? picture.value()->CGImage() : nullptr;
}

} // namespace

bool isMovie(const std::string& bytes) {
    return bytes.size() >= 12 && bytes.compare(4, 4, "ftyp") == 0;
}

std::optional<FakeThumbnailAddress> parseThumbnailAddress(const std::string& path) {
    // "<original>_<W>x<H>[_<Q>].<ext>", read from the end: the extension, then the numbers back to the underscore
    // that follows the original's path.
    const std::size_t dot = path.rfind('.');
    if (path.size() > 2048 || dot == std::string::npos || dot + 1 == path.size())
        return std::nullopt;
    FakeThumbnailAddress address;
    address.extension = lowerCase(path.substr(dot + 1));
    if (address.extension != "jpg" && address.extension != "jpeg" && address.extension != "png" &&
        address.extension != "gif")
        return std::nullopt;
    std::vector<std::string> parts; // the "_"-separated fields after the original, last first
    std::size_t end = dot;
    for (int i = 0; i < 2; ++i) {
        const std::size_t underscore = path.rfind('_', end == 0 ? 0 : end - 1);
        if (underscore == std::string::npos || underscore == 0)
            break;
        parts.push_back(path.substr(underscore + 1, end - underscore - 1));
        end = underscore;
        if (parts.back().find('x') != std::string::npos)
            break;
    }
    if (parts.empty() || parts.back().find('x') == std::string::npos || (parts.size() == 2 && parts[0].empty()))
        return std::nullopt;
    const std::string& size = parts.back();
    const std::size_t x = size.find('x');
    const auto width = boundedNumber(size.substr(0, x), 1, kMaxThumbnailSide),
               height = boundedNumber(size.substr(x + 1), 1, kMaxThumbnailSide);
    const auto quality = parts.size() == 2 ? boundedNumber(parts[0], 1, 100) : std::optional<int>(90);
    address.original = path.substr(0, end);
    if (!width || !height || !quality || address.original.size() < 2 || address.original[0] != '/')
        return std::nullopt;
    address.width = *width;
    address.height = *height;
    address.quality = *quality;
    return address;
}

std::optional<std::string> makeThumbnail(const std::string& picture, const FakeThumbnailAddress& address) {
    const std::vector<std::uint8_t> data(picture.begin(), picture.end());
    if (address.extension == "gif")
        return ImageCodec::sniff(data) == ImageCodec::Format::gif ? std::optional<std::string>(picture) : std::nullopt;
    CGImageRef image = isMovie(picture) ? posterOf(picture, address.width, address.height) : decodePicture(picture);
    if (!image)
        return std::nullopt;
    const double fit =
        std::min({1.0, double(address.width) / image->width(), double(address.height) / image->height()});
    const int width = std::max(1, int(std::lround(image->width() * fit))),
              height = std::max(1, int(std::lround(image->height() * fit)));
    if (width != image->width() || height != image->height())
        image = scaled(*image, width, height);
    if (!image)
        return std::nullopt;
    const std::vector<std::uint8_t> bytes = address.extension == "png"
                                                ? ImageCodec::encodePNG(*image)
                                                : ImageCodec::encodeJPEG(*image, address.quality / 100.0);
    if (bytes.empty())
        return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

void serveThumbnails(FakeHttpServer& http) {
    http.answerMissingWith([&http](const FakeHttpRequest& request) {
        const auto address = parseThumbnailAddress(request.path);
        const auto picture = address ? http.servedFile(address->original) : std::nullopt;
        const auto made = picture ? makeThumbnail(*picture, *address) : std::nullopt;
        if (!made)
            return FakeHttpAnswer{404, "not found", "text/plain", {}};
        http.serveFile(request.path, *made); // made once
        return FakeHttpAnswer{200, *made, "application/octet-stream", {}};
    });
}

} // namespace fakeservice
