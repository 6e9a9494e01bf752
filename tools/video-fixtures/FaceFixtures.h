// A drawn face for the face-liveness judge's tests, benchmarks and the window: a greyscale, shaded, photo-like head
// (hair, an oval face lit from the front, brows, eyes with irises, a nose with its shadow and nostrils, lips) in a
// pose, and the front camera's movie of it going through the actions. The movie's sensor pictures (1280 x 720,
// landscape right) are drawn so that the face screen's portrait, mirrored connection shows the face upright.
//
// No shared state; any thread.
#pragma once

#include "foundation/Result.h"
#include "media/video/CMSampleBuffer.h"

#include <string>
#include <vector>

struct FacePose {
    double yaw = 0;       // -1..1: positive turns the face towards the picture's right
    double pitch = 0;     // -1..1: positive lowers the face (chin down)
    double eyeOpen = 1;   // 0 closed .. 1 open
    double mouthOpen = 0; // 0 closed .. 1 wide open
};

struct FaceClipStep {
    const char* name; // "neutral", "blink", "mouth", "right", "left", "up", "down"
    FacePose pose;
    double seconds;
};

class FaceFixtures {
public:
    FaceFixtures() = delete;
    static constexpr const char* kMovieName = "face_actions.mp4";
    static constexpr double kFrameRate = 15;
    // The movie's steps in order: neutral, blink, neutral, mouth, neutral, right, neutral, left, neutral, up, neutral,
    // down, neutral (it loops in the file camera).
    static std::vector<FaceClipStep> steps();
    // The step shown at `seconds` into the movie (the last past its end).
    static const FaceClipStep& stepAt(double seconds);
    // The face in `pose`, portrait, as luma of width x height (one byte a pixel, rows of `width`).
    static std::vector<std::uint8_t> portraitLuma(const FacePose& pose, int width, int height);
    // A sensor picture (1280 x 720) of the face in `pose`.
    static CVPixelBufferRef sensorPicture(const FacePose& pose);
    // Writes kMovieName into `folder`.
    [[nodiscard]] static Result<void, MediaError> writeFaceMovie(const std::string& folder);
};
