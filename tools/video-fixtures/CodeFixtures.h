// Camera movies that show machine-readable codes, for the code scanner's tests, benchmarks and the window: the
// codes are drawn with zxing-cpp's writer onto a grey sensor picture (1280 x 720, landscape right, as the file
// camera plays it) and encoded with the media layer's writer.
//
// No shared state; any thread.
#pragma once

#include "foundation/Result.h"
#include "media/video/CMSampleBuffer.h"

#include <string>
#include <vector>

struct CodeMark {
    std::string format; // "QR" or "EAN13"
    std::string text;
    int centerX = 640, centerY = 360; // in the sensor picture
    int size = 300;                   // the symbol's larger side in pixels
};

struct CodeClip {
    std::string name;
    std::vector<CodeMark> marks;
    double codesFrom = 0; // seconds before the codes appear (a plain scene until then)
    double seconds = 3;
    int background = 150; // luma of the scene
};

class CodeFixtures {
public:
    CodeFixtures() = delete;
    // The clips the build writes (see codeClips()) into `folder`.
    [[nodiscard]] static Result<void, MediaError> writeCodeSet(const std::string& folder);
    // code_qr_1s.mp4: a QR code from 1 s on; code_ean13.mp4; code_two.mp4 (a QR code left of centre, another
    // right of it); code_outside.mp4 (a QR code outside the scanner's crop); code_tiny.mp4 (a QR code of 40 pixels);
    // code_dark.mp4 (a dark scene with a QR code).
    static std::vector<CodeClip> codeClips();
    // One sensor picture of the clip at `seconds`.
    static CVPixelBufferRef picture(const CodeClip& clip, double seconds, int width = 1280, int height = 720);
    // The payloads the set uses.
    static constexpr const char* kQRText = "qly://scan/demo?id=1001";
    static constexpr const char* kSecondQRText = "QUILLORY-SECOND";
    static constexpr const char* kEAN13Text = "6901234567892";
};
