// AVURLAsset, AVAssetTrack and AVAssetImageGenerator: what a movie file holds, and pictures taken from it.
//
// An asset reads the movie's header when it is made (from a local file the app wrote, or an http(s) address under
// the rules of FFmpegMedia.h) and keeps only what it read: its tracks, their natural sizes and preferred
// transforms, and the duration. A movie that cannot be read gives an asset that is not readable, with no tracks, a
// zero duration and the reason in error(). Making an asset from a remote address blocks on the network: do it off
// the main thread.
//
// Threads: an asset and its tracks are immutable once made and may be read from any thread. An image generator
// belongs to the thread that uses it (it decodes on that thread).
#pragma once

#include "foundation/Result.h"
#include "media/video/CMSampleBuffer.h"
#include "media/video/CMTime.h"
#include "uikit/drawing/CGAffineTransform.h"
#include "uikit/drawing/UIImage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AVAssetTrack {
public:
    AVMediaTypeName mediaType;
    int trackID = 0;
    CGSize naturalSize{0, 0};                                         // video: the stored picture size
    CGAffineTransform preferredTransform = CGAffineTransformIdentity; // the display matrix
    CMTimeRange timeRange;
    double nominalFrameRate = 0;
    double estimatedDataRate = 0;         // bits per second
    int sampleRate = 0, channelCount = 0; // audio
};
using AVAssetTrackRef = std::shared_ptr<const AVAssetTrack>;

class AVURLAsset {
public:
    // Reads the movie at `url` (a local path, a file URL, or an http(s) address). Never null.
    static std::shared_ptr<AVURLAsset> URLAssetWithURL(const std::string& url);

    const std::string& URL() const { return url_; }
    bool isReadable() const { return !error_; }
    bool isPlayable() const { return isReadable() && !tracks_.empty(); }
    const std::optional<MediaError>& error() const { return error_; }
    // Timescale 600. With a picture track, the picture's length: the sound of a recording never makes it longer.
    CMTime duration() const { return duration_; }
    const std::vector<AVAssetTrackRef>& tracks() const { return tracks_; }
    std::vector<AVAssetTrackRef> tracksWithMediaType(const AVMediaTypeName& type) const;
    // Bytes of a local file (0 for a remote address).
    std::int64_t fileSize() const { return fileSize_; }

private:
    AVURLAsset() = default;
    std::string url_;
    std::optional<MediaError> error_;
    CMTime duration_ = kCMTimeZero;
    std::vector<AVAssetTrackRef> tracks_;
    std::int64_t fileSize_ = 0;
};
using AVURLAssetRef = std::shared_ptr<AVURLAsset>;

// The size a track shows at: its natural size turned by its preferred transform (quarter turns swap the sides).
CGSize AVAssetTrackDisplaySize(const AVAssetTrack& track);

class AVAssetImageGenerator {
public:
    static std::shared_ptr<AVAssetImageGenerator> assetImageGeneratorWithAsset(AVURLAssetRef asset);

    bool appliesPreferredTrackTransform = false;
    CMTime requestedTimeToleranceBefore = kCMTimePositiveInfinity;
    CMTime requestedTimeToleranceAfter = kCMTimePositiveInfinity;
    CGSize maximumSize{0, 0}; // 0: the picture's own size

    // The picture shown at `requestedTime`: the last frame that starts at or before it (the first frame for a time
    // before it, the last for a time past the end); `actualTime` gets that frame's time. With the default
    // tolerances the nearest key frame before the time is good enough. Errors: an unreadable asset, no picture
    // track, or a stream that does not decode.
    Result<UIImagePtr, MediaError> copyCGImageAtTime(CMTime requestedTime, CMTime* actualTime = nullptr);

private:
    explicit AVAssetImageGenerator(AVURLAssetRef asset) : asset_(std::move(asset)) {}
    AVURLAssetRef asset_;
};
