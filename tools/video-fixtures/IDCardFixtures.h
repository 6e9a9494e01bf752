// ID-card-like pictures of our own for the recogniser's tests, its benchmark and the back camera: a side's printed
// lines in black on a pale card (1284 x 810), drawn with the text engine, and the back camera's movies of each side
// held in front of it. The sensor pictures (1280 x 720, landscape right) are drawn so that the capture screen's
// portrait connection shows the card upright.
//
// No shared state; any thread that may draw text.
#pragma once

#include "foundation/Result.h"
#include "media/video/CMSampleBuffer.h"
#include "uikit/drawing/UIImage.h"

#include <string>
#include <vector>

class IDCardFixtures {
public:
    IDCardFixtures() = delete;
    static constexpr const char* kFrontMovie = "card_front.mp4";
    static constexpr const char* kBackMovie = "card_back.mp4";
    // The portrait side's lines (name 王师傅, number 11010519491231002X) and the emblem side's (valid 2015.03.12 to
    // 2035.03.12).
    static std::vector<std::string> frontLines();
    static std::vector<std::string> backLines();
    // The card with `lines`, one under the other.
    static UIImagePtr cardPicture(const std::vector<std::string>& lines);
    // A sensor picture of `card` held in the middle of a grey scene.
    static CVPixelBufferRef sensorPicture(const UIImage& card);
    // Writes kFrontMovie and kBackMovie into `folder`.
    [[nodiscard]] static Result<void, MediaError> writeCardMovies(const std::string& folder);
};
