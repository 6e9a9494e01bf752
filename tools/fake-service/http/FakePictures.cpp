// Fixture pictures drawn with the view layer's image context.
#include "fake-service/http/FakePictures.h"

#include "fake-service/core/FakeFixtures.h"
#include "fake-service/http/FakeChatFiles.h"
#include "fake-service/http/FakeChatMedia.h"
#include "fake-service/http/FakeHttpServer.h"
#include "fake-service/http/FakePicturePack.h"
#include "foundation/Utf16.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/CGPath.h"
#include "uikit/drawing/ImageCodec.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/text/NSAttributedString.h"
#include "uikit/text/UIFont.h"

#include <algorithm>
#include <cstdlib>

namespace fakeservice {

namespace {

// Draws a PNG from a JSON entry and loads a whole fixture set into the HTTP server. serveFixtures
// hands each picture entry to fakePicturePNG, which looks it up through packedPicture by its JSON
// text and passes drawPicturePNG as the fallback. Drawing sets the fill colour before the shape,
// which is filled with the context's current colour, and puts the initial on top. The image
// context is begun, read and ended within one drawPicturePNG call.
UIColor colourOf(const nlohmann::json& entry) {
    const std::string text = entry.value("colour", std::string());
    std::string hex = text.rfind('#', 0) == 0 ? text.substr(1) : text;
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return UIColor::grayColor();
    const long value = std::strtol(hex.c_str(), nullptr, 16);
    // "#3C8CE7" splits into 0x3C, 0x8C and 0xE7, that is 60, 140 and 231, each divided by 255.
    return UIColor::colorWithRed(((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0,
                                 1);
}

double sizeOf(const nlohmann::json& entry) {
    const auto it = entry.find("size");
    if (it == entry.end() || !it->is_number())
        return 96;
    // A size of 5 becomes 16 and 5000 becomes 1024; a size given as text counts as absent and
    // gives 96.
    return std::clamp(it->get<double>(), 16.0, 1024.0);
}

// A landscape: the colour as sky, a pale sun, a white hill and a darker one in front.
void drawPhoto(CGContext& context, CGRect bounds) {
    const double w = bounds.size.width, h = bounds.size.height;
    // Uses the fill colour the caller has set, so it must come before the colour changes below.
    context.fillRect(bounds);
    context.setFillColor(UIColor::whiteColor().colorWithAlphaComponent(0.7));
    // Both sides derive from the width, which keeps the sun round although the picture is not
    // square.
    context.fillEllipseInRect(CGRectMake(w * 0.68, h * 0.12, w * 0.16, w * 0.16));
    context.setFillColor(UIColor::whiteColor().colorWithAlphaComponent(0.35));
    // The hills are ellipses reaching past the picture's edges, so only their upper parts show: at
    // width 100 this one spans x from -20 to 70.
    context.fillEllipseInRect(CGRectMake(-w * 0.2, h * 0.55, w * 0.9, h * 0.9));
    context.setFillColor(UIColor::blackColor().colorWithAlphaComponent(0.25));
    context.fillEllipseInRect(CGRectMake(w * 0.35, h * 0.65, w * 0.9, h * 0.8));
}

void drawShape(CGContext& context, const std::string& shape, CGRect bounds) {
    if (shape == "photo") {
        drawPhoto(context, bounds);
    } else if (shape == "rounded" || shape == "banner") {
        CGPath path;
        // The radius follows the shorter side, so a 67 by 29 banner gets corners of about 5.2.
        path.addRoundedRect(bounds, std::min(bounds.size.width, bounds.size.height) * 0.18);
        context.addPath(path);
        context.fillPath();
    } else {
        context.fillEllipseInRect(bounds);
    }
}

void drawInitial(const std::string& text, CGRect bounds) {
    if (text.empty())
        return;
    std::size_t offset = 0;
    std::string first;
    // Decodes a whole character instead of taking the first byte, which would split a multi-byte
    // one such as "李".
    Utf16::appendUtf8(first, Utf16::decodeNext(text, offset));
    NSAttributes attributes;
    attributes.font = UIFont::boldSystemFontOfSize(std::min(bounds.size.width, bounds.size.height) * 0.45);
    attributes.foregroundColor = UIColor::whiteColor();
    const NSAttributedString initial(first, attributes);
    const CGSize size = initial.size();
    // Half of the space left over goes on each side: text 40 wide in a 96 wide picture starts at x
    // = 28.
    initial.drawAtPoint(CGPointMake(bounds.origin.x + (bounds.size.width - size.width) / 2,
                                    bounds.origin.y + (bounds.size.height - size.height) / 2));
}

std::string drawPicturePNG(const nlohmann::json& spec) {
    const std::string shape = spec.value("shape", std::string("circle"));
    const double width = sizeOf(spec);
    // At width 96 a banner is about 41.6 high and a photo about 80.6. The floor of 8 matters for
    // small banners: width 16 would give about 6.9.
    const double height = shape == "banner"  ? std::max(8.0, width * 29 / 67)
                          : shape == "photo" ? std::max(8.0, width * 0.84)
                                             : width;
    const CGRect bounds = CGRectMake(0, 0, width, height);

    // Not opaque, so the area outside a disc or rounded corner stays transparent; scale 1 makes
    // one point one pixel.
    UIGraphicsBeginImageContextWithOptions(bounds.size, false, 1);
    CGContext* context = UIGraphicsGetCurrentContext();
    context->setFillColor(colourOf(spec));
    drawShape(*context, shape, bounds);
    drawInitial(spec.value("text", std::string()), bounds);
    UIImagePtr image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();

    std::vector<std::uint8_t> bytes;
    if (image && image->CGImage())
        bytes = ImageCodec::encodePNG(*image->CGImage());
    // A missing image or an empty encoding falls back to a 1 by 1 picture.
    if (bytes.empty())
        bytes = ImageCodec::encodePNG(*CGImage::create(1, 1));
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

std::string fakePicturePNG(const nlohmann::json& entry) {
    // Anything but an object is treated as {}, which draws a grey 96 pixel disc without text;
    // value() would throw on it otherwise. The dump below is the look-up key, and its replace
    // handler substitutes invalid UTF-8 instead of throwing.
    const nlohmann::json spec = entry.is_object() ? entry : nlohmann::json::object();
    // The build drew the fixtures' pictures (FakePicturePack); any other entry is drawn here.
    return packedPicture(spec.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         [&] { return drawPicturePNG(spec); });
}

void serveFixtures(FakeHttpServer& http, const FakeFixtures& fixtures) {
    for (const auto& [cmd, envelope] : fixtures.commands)
        http.answerCommand(cmd, envelope);
    for (const auto& [path, bytes] : fixtures.files)
        http.serveFile(path, bytes);
    // An entry the pack lacks is drawn during this loop, so the main-thread rule for drawing
    // applies to the whole function.
    for (const auto& [path, entry] : fixtures.pictures)
        http.servePicture(path, fakePicturePNG(entry));
    serveChatFiles(http);
    serveChatMedia(http);
}

} // namespace fakeservice
