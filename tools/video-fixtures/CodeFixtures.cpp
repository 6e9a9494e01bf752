#include "video-fixtures/CodeFixtures.h"

#include "video-fixtures/VideoFixtures.h"

#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Draws one symbol into the luma plane: dark modules at `dark`, the quiet zone at `light`.
void drawMark(CVPixelBuffer& buffer, const CodeMark& mark, int dark, int light) {
    const bool qr = mark.format == "QR";
    ZXing::MultiFormatWriter writer(qr ? ZXing::BarcodeFormat::QRCode : ZXing::BarcodeFormat::EAN13);
    writer.setMargin(qr ? 2 : 22); // a 1D code's margin is both sides together
    // Sizes of 1 x 1 give the symbol's own module grid; it is scaled up here by whole pixels.
    auto matrix = writer.encode(mark.text, 1, 1);
    const int mw = matrix.width();
    const int mh = qr ? matrix.height() : std::max(1, mw / 2);
    const int scale = std::max(1, mark.size / std::max(mw, mh));
    const int w = mw * scale, h = mh * scale;
    const int left = mark.centerX - w / 2, top = mark.centerY - h / 2;
    std::uint8_t* y = buffer.planeData(0);
    const int stride = buffer.bytesPerRow(0);
    for (int row = 0; row < h; ++row) {
        const int py = top + row;
        if (py < 0 || py >= buffer.height())
            continue;
        for (int col = 0; col < w; ++col) {
            const int px = left + col;
            if (px < 0 || px >= buffer.width())
                continue;
            const bool set = matrix.get(col / scale, qr ? row / scale : 0);
            y[py * stride + px] = static_cast<std::uint8_t>(set ? dark : light);
        }
    }
}

} // namespace

std::vector<CodeClip> CodeFixtures::codeClips() {
    std::vector<CodeClip> clips;
    clips.push_back({"code_qr_1s.mp4", {{"QR", kQRText, 640, 360, 300}}, 1.0, 3});
    clips.push_back({"code_ean13.mp4", {{"EAN13", kEAN13Text, 640, 360, 420}}, 0, 2});
    // Left of centre in the sensor picture is the top of the portrait screen.
    clips.push_back({"code_two.mp4", {{"QR", kQRText, 520, 360, 200}, {"QR", kSecondQRText, 780, 360, 200}}, 0, 2});
    clips.push_back({"code_outside.mp4", {{"QR", kQRText, 160, 360, 220}}, 0, 2});
    clips.push_back({"code_tiny.mp4", {{"QR", kQRText, 640, 360, 40}}, 0, 2});
    CodeClip dark{"code_dark.mp4", {{"QR", kQRText, 640, 360, 300}}, 0, 2};
    dark.background = 24;
    clips.push_back(dark);
    return clips;
}

CVPixelBufferRef CodeFixtures::picture(const CodeClip& clip, double seconds, int width, int height) {
    auto buffer = CVPixelBuffer::create(width, height);
    if (!buffer)
        return nullptr;
    std::uint8_t* y = buffer->planeData(0);
    for (int row = 0; row < height; ++row)
        std::memset(y + row * buffer->bytesPerRow(0), clip.background, width);
    for (int plane = 1; plane < 3; ++plane)
        for (int row = 0; row < height / 2; ++row)
            std::memset(buffer->planeData(plane) + row * buffer->bytesPerRow(plane), 128, width / 2);
    if (seconds + 1e-9 >= clip.codesFrom) {
        // A dark scene keeps its codes dim too: the torch is what would make them readable.
        const bool bright = clip.background > 100;
        const int light = bright ? 235 : clip.background * 5 / 2;
        const int dark = bright ? 20 : clip.background / 4;
        for (const auto& mark : clip.marks)
            drawMark(*buffer, mark, dark, light);
    }
    return buffer;
}

Result<void, MediaError> CodeFixtures::writeCodeSet(const std::string& folder) {
    for (const auto& clip : codeClips()) {
        VideoClipSpec spec;
        spec.seconds = clip.seconds;
        spec.frameRate = 15;
        spec.sound = false;
        spec.frames = [clip, rate = spec.frameRate](int index) { return picture(clip, index / rate); };
        if (auto r = VideoFixtures::writeClip(folder + "/" + clip.name, spec); !r)
            return r;
    }
    return {};
}
