// Movies of our own for tests, benchmarks and the file camera: moving colour bands with a bright block that crosses
// the picture (so every frame differs) and a soft tone, written through the media layer's AVAssetWriter.
//
// No shared state; any thread.
#pragma once

#include "foundation/Result.h"
#include "media/video/CMSampleBuffer.h"
#include "uikit/drawing/CGAffineTransform.h"

#include <functional>
#include <string>

struct VideoClipSpec {
    int width = 1280, height = 720; // the stored picture
    double frameRate = 15;
    double seconds = 2;
    bool picture = true;
    bool sound = true;
    int sampleRate = 44100;
    double hue = 0; // 0..1: the bands' colour family
    CGAffineTransform transform = CGAffineTransformIdentity;
    std::int64_t bitRate = 0; // 0: the encoder's choice for the size
    bool noise = false;       // grain over the picture (a clip that compresses badly, for large files)
    // Pictures of our own in place of the bands: frame index -> picture of width x height (null: the bands).
    std::function<CVPixelBufferRef(int index)> frames;
    std::string title;      // a line of text drawn over every picture (Pango), when set
    bool faststart = false; // the index before the pictures, as a server streams it
};

class VideoFixtures {
public:
    VideoFixtures() = delete;
    [[nodiscard]] static Result<void, MediaError> writeClip(const std::string& path, const VideoClipSpec& spec);
    // A picture of the clip at frame `index` (used by writeClip; tests compare against it).
    static CVPixelBufferRef picture(const VideoClipSpec& spec, int index);
    // The files the build makes in `folder`: camera_back.mp4, camera_front.mp4 (1280 x 720 sensor pictures at
    // 15/s, 4 s), portrait_720x1280.mp4 (stored 1280 x 720 turned a quarter: shows 720 x 1280, 10 s) and
    // sound_only.mp4 (no picture).
    [[nodiscard]] static Result<void, MediaError> writeStandardSet(const std::string& folder);
    // The training-video feed's files in `folder`: feed_01.mp4 to feed_23.mp4 (360 x 640 at 25/s with a tone, each
    // titled "培训视频 N"; every third one 6 s and larger than 512,000 bytes, the rest 4 s and smaller),
    // feed_4k.mp4 (3840 x 2160, 1 s) and feed_long.mp4 (10 minutes, 180 x 320 at 2/s).
    [[nodiscard]] static Result<void, MediaError> writeFeedSet(const std::string& folder);
    static constexpr int kFeedClipCount = 23;
    static VideoClipSpec feedClip(int number);
};
