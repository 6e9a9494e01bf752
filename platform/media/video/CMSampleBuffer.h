// The values that travel between the capture layer, the writer and the player: media errors, format descriptions,
// pixel buffers and sample buffers.
//
// All of them are immutable once made and shared by reference (std::shared_ptr<const ...>): a buffer handed from
// the camera's queue to the writer's queue is never copied, and any thread may read it. A CVPixelBuffer's planes
// are written only by the code that made it, before it is shared.
#pragma once

#include "media/video/CMTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A failure of a media call: the platform's domain, code, description and failure reason.
struct MediaError {
    std::string domain;
    long code = 0;
    std::string localizedDescription;
    std::string localizedFailureReason;
};

inline const std::string AVFoundationErrorDomain = "AVFoundationErrorDomain";

// Codes of AVFoundationErrorDomain that this layer gives.
enum AVErrorCode : long {
    AVErrorUnknown = -11800,
    AVErrorFileNotFound = -11801,            // nothing at the path (or it cannot be read)
    AVErrorDiskFull = -11807,                // the file could not be written
    AVErrorFileFormatNotRecognized = -11828, // bytes that are not a movie of an accepted kind
    AVErrorFileFailedToParse = -11829,       // a movie that breaks off or does not decode
    AVErrorNoDataCaptured = -11805,
    AVErrorExportFailed = -11820,
    AVErrorOperationNotAllowed = -11862, // a call in a state that does not allow it
    AVErrorURLNotAllowed = -11835,       // an address whose scheme or protocol is refused
    AVErrorFileLengthLimit = -11810,     // the output would be larger than the limit
    AVErrorEncoderNotFound = -11834,
};

MediaError makeMediaError(long code, std::string description, std::string reason = {});

using AVMediaTypeName = std::string; // the platform's AVMediaType (FFmpeg has an enum of that name)
inline const AVMediaTypeName AVMediaTypeVideo = "vide";
inline const AVMediaTypeName AVMediaTypeAudio = "soun";

using AVFileType = std::string;
inline const AVFileType AVFileTypeMPEG4 = "public.mpeg-4";
inline const AVFileType AVFileTypeQuickTimeMovie = "com.apple.quicktime-movie";

// What a stream of samples is: pictures of a size, or sound of a rate and channel count.
struct CMFormatDescription {
    AVMediaTypeName mediaType;
    int width = 0, height = 0;        // video: pixel dimensions
    int sampleRate = 0, channels = 0; // audio: 16-bit interleaved PCM
};
using CMFormatDescriptionRef = std::shared_ptr<const CMFormatDescription>;

CMFormatDescriptionRef CMVideoFormatDescriptionCreate(int width, int height);
CMFormatDescriptionRef CMAudioFormatDescriptionCreate(int sampleRate, int channels);

// One picture in planar YUV 4:2:0 (the camera's and the decoder's format). The planes belong to the buffer.
class CVPixelBuffer {
public:
    // A black picture of the size (both even and positive, at most 8192); nullptr otherwise.
    static std::shared_ptr<CVPixelBuffer> create(int width, int height);
    ~CVPixelBuffer();
    CVPixelBuffer(const CVPixelBuffer&) = delete;
    CVPixelBuffer& operator=(const CVPixelBuffer&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Plane 0 is luma (width x height), planes 1 and 2 chroma (half size each way).
    std::uint8_t* planeData(int plane) const;
    int bytesPerRow(int plane) const;

    // The FFmpeg frame behind the buffer (an AVFrame*), for the media layer's own code.
    void* avFrame() const { return frame_; }
    // Wraps an FFmpeg frame in YUV 4:2:0 (it takes a new reference; the caller keeps its own).
    static std::shared_ptr<CVPixelBuffer> wrapAVFrame(const void* frame);

private:
    CVPixelBuffer() = default;
    void* frame_ = nullptr;
    int width_ = 0, height_ = 0;
};
using CVPixelBufferRef = std::shared_ptr<const CVPixelBuffer>;

// A timed sample: one picture, or a run of interleaved 16-bit sound frames.
struct CMSampleBuffer {
    CMFormatDescriptionRef formatDescription;
    CMTime presentationTimeStamp = kCMTimeInvalid;
    CMTime duration = kCMTimeInvalid;
    CVPixelBufferRef imageBuffer;         // video
    std::vector<std::int16_t> samples;    // audio, interleaved
    std::vector<std::uint8_t> dataBuffer; // encoded bytes (a still photo's JPEG)
    std::size_t numSamples() const;       // pictures: 1; sound: frames
};
using CMSampleBufferRef = std::shared_ptr<const CMSampleBuffer>;

inline CMFormatDescriptionRef CMSampleBufferGetFormatDescription(const CMSampleBufferRef& b) {
    return b ? b->formatDescription : nullptr;
}
inline CMTime CMSampleBufferGetPresentationTimeStamp(const CMSampleBufferRef& b) {
    return b ? b->presentationTimeStamp : kCMTimeInvalid;
}
inline CVPixelBufferRef CMSampleBufferGetImageBuffer(const CMSampleBufferRef& b) {
    return b ? b->imageBuffer : nullptr;
}

CMSampleBufferRef CMSampleBufferCreateForImage(CVPixelBufferRef image, CMTime pts, CMTime duration = kCMTimeInvalid);
CMSampleBufferRef CMSampleBufferCreateForAudio(std::vector<std::int16_t> samples, int sampleRate, int channels,
                                               CMTime pts);
