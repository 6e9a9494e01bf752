/*
 * Prints lines of text on a plain card and films it as a still camera shot, one movie for the
 * front and one for the back. cardPicture() draws the card upright, and sensorPicture() turns it
 * into the landscape sensor buffer, so that the portrait view shows it upright again.
 * writeCardMovies() builds that buffer once per movie and repeats it for the whole clip, stopping
 * at the first movie that fails.
 */
#include "video-fixtures/IDCardFixtures.h"

#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/text/NSAttributedString.h"
#include "uikit/text/UIFont.h"
#include "video-fixtures/VideoFixtures.h"

#include <algorithm>
#include <cstring>

std::vector<std::string> IDCardFixtures::frontLines() {
    return {"姓名 王师傅", "性别 男  民族 汉", "住址 上海市浦东新区张江路", "公民身份号码 11010519491231002X"};
}

std::vector<std::string> IDCardFixtures::backLines() {
    return {"中华人民共和国", "居民身份证", "签发机关 上海市公安局浦东分局", "有效期限 2015.03.12-2035.03.12"};
}

UIImagePtr IDCardFixtures::cardPicture(const std::vector<std::string>& lines) {
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(1284, 810), true, 1);
    CGContext* ctx = UIGraphicsGetCurrentContext();
    ctx->setFillColor(UIColor::colorWithRed(0.97, 0.96, 0.92, 1));
    ctx->fillRect(CGRectMake(0, 0, 1284, 810));
    NSAttributes text;
    text.font = UIFont::systemFontOfSize(48);
    text.foregroundColor = UIColor::blackColor();
    double y = 60;
    for (const auto& line : lines) {
        NSAttributedString(line, text).drawAtPoint(CGPointMake(60, y));
        y += 100;
    }
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

CVPixelBufferRef IDCardFixtures::sensorPicture(const UIImage& card) {
    auto buffer = CVPixelBuffer::create(1280, 720);
    if (!buffer || !card.CGImage())
        return nullptr;
    const CGImage& image = *card.CGImage();
    // The card fills 640 of the portrait picture's 720 points of width, centred; the portrait connection shows
    // sensor pixel (x, y) at (719 - y, x).
    const int cardW = 640, cardH = cardW * image.height() / image.width();
    const int left = (720 - cardW) / 2, top = (1280 - cardH) / 2;
    std::uint8_t* luma = buffer->planeData(0);
    const int stride = buffer->bytesPerRow(0);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const int u = 719 - y, v = x;
            std::uint8_t value = 110;
            if (u >= left && u < left + cardW && v >= top && v < top + cardH) {
                // Takes the nearest card pixel without blending. Multiplying before dividing keeps
                // the precision, and the last column, 639, maps to 1281, still inside the 1284.
                const std::uint32_t rgba =
                    image.pixelRGBA((u - left) * image.width() / cardW, (v - top) * image.height() / cardH);
                const unsigned r = rgba >> 24, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF;
                // The weights add up to 256, so the shift by 8 keeps white at 255.
                value = static_cast<std::uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
            }
            luma[y * stride + x] = value;
        }
    for (int plane = 1; plane < 3; ++plane)
        for (int row = 0; row < 360; ++row)
            std::memset(buffer->planeData(plane) + row * buffer->bytesPerRow(plane), 128, 640);
    return buffer;
}

Result<void, MediaError> IDCardFixtures::writeCardMovies(const std::string& folder) {
    for (const bool front : {true, false}) {
        const auto picture = sensorPicture(*cardPicture(front ? frontLines() : backLines()));
        VideoClipSpec spec;
        spec.seconds = 2;
        spec.frameRate = 15;
        spec.sound = false;
        // The callback ignores the frame index and shares ownership of the one buffer, which
        // therefore lives as long as `spec` needs it.
        spec.frames = [picture](int) { return picture; };
        if (auto r = VideoFixtures::writeClip(folder + "/" + (front ? kFrontMovie : kBackMovie), spec); !r)
            return r;
    }
    return {};
}
