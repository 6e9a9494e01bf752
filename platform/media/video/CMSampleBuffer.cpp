/*
 * Makes the error, format, picture and sound values that the media code passes around. A picture
 * is an FFmpeg frame held through an untyped pointer, either allocated here or taken as a new
 * reference to an existing frame, and released by the destructor. The sample factories build a
 * matching format description first, then move the picture or sound in beside its time stamp.
 * Unusable input gives nullptr rather than an error value, so callers must test the result.
 */
#include "media/video/CMSampleBuffer.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <cstring>

MediaError makeMediaError(long code, std::string description, std::string reason) {
    return MediaError{AVFoundationErrorDomain, code, std::move(description), std::move(reason)};
}

CMFormatDescriptionRef CMVideoFormatDescriptionCreate(int width, int height) {
    auto d = std::make_shared<CMFormatDescription>();
    d->mediaType = AVMediaTypeVideo;
    d->width = width;
    d->height = height;
    return d;
}

CMFormatDescriptionRef CMAudioFormatDescriptionCreate(int sampleRate, int channels) {
    auto d = std::make_shared<CMFormatDescription>();
    d->mediaType = AVMediaTypeAudio;
    d->sampleRate = sampleRate;
    d->channels = channels;
    return d;
}

std::shared_ptr<CVPixelBuffer> CVPixelBuffer::create(int width, int height) {
    // Chroma planes are half size each way, so an odd width or height would not divide evenly.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || width % 2 || height % 2)
        return nullptr;
    AVFrame* f = av_frame_alloc();
    if (!f)
        return nullptr;
    f->format = AV_PIX_FMT_YUV420P;
    f->width = width;
    f->height = height;
    // Alignment 0 lets FFmpeg choose, so a row may be longer than the width; step rows by
    // bytesPerRow, not width.
    if (av_frame_get_buffer(f, 0) < 0) {
        av_frame_free(&f);
        return nullptr;
    }
    for (int p = 0; p < 3; ++p) {
        int rows = p == 0 ? height : height / 2;
        // Luma 16 with chroma 128 is black in limited-range YUV; zero chroma would show a strong
        // tint. Row padding is filled too.
        std::memset(f->data[p], p == 0 ? 16 : 128, static_cast<std::size_t>(f->linesize[p]) * rows);
    }
    std::shared_ptr<CVPixelBuffer> b(new CVPixelBuffer);
    b->frame_ = f;
    b->width_ = width;
    b->height_ = height;
    return b;
}

std::shared_ptr<CVPixelBuffer> CVPixelBuffer::wrapAVFrame(const void* frame) {
    auto* src = static_cast<const AVFrame*>(frame);
    if (!src || src->format != AV_PIX_FMT_YUV420P || src->width <= 0 || src->height <= 0)
        return nullptr;
    AVFrame* f = av_frame_alloc();
    if (!f || av_frame_ref(f, src) < 0) {
        // Also reached when the allocation failed; av_frame_free accepts a pointer to null.
        av_frame_free(&f);
        return nullptr;
    }
    std::shared_ptr<CVPixelBuffer> b(new CVPixelBuffer);
    b->frame_ = f;
    b->width_ = src->width;
    b->height_ = src->height;
    return b;
}

CVPixelBuffer::~CVPixelBuffer() {
    auto* f = static_cast<AVFrame*>(frame_);
    av_frame_free(&f);
}

std::uint8_t* CVPixelBuffer::planeData(int plane) const {
    return plane >= 0 && plane < 3 ? static_cast<AVFrame*>(frame_)->data[plane] : nullptr;
}

int CVPixelBuffer::bytesPerRow(int plane) const {
    return plane >= 0 && plane < 3 ? static_cast<AVFrame*>(frame_)->linesize[plane] : 0;
}

std::size_t CMSampleBuffer::numSamples() const {
    if (imageBuffer)
        return 1;
    // Without a usable channel count the sound is taken as mono. With 2 channels, 2048 values are
    // 1024 frames.
    int ch = formatDescription && formatDescription->channels > 0 ? formatDescription->channels : 1;
    return samples.size() / static_cast<std::size_t>(ch);
}

CMSampleBufferRef CMSampleBufferCreateForImage(CVPixelBufferRef image, CMTime pts, CMTime duration) {
    if (!image)
        return nullptr;
    auto b = std::make_shared<CMSampleBuffer>();
    // Must precede the move below, which leaves `image` null.
    b->formatDescription = CMVideoFormatDescriptionCreate(image->width(), image->height());
    b->presentationTimeStamp = pts;
    b->duration = duration;
    b->imageBuffer = std::move(image);
    return b;
}

CMSampleBufferRef CMSampleBufferCreateForAudio(std::vector<std::int16_t> samples, int sampleRate, int channels,
                                               CMTime pts) {
    if (sampleRate <= 0 || channels <= 0)
        return nullptr;
    auto b = std::make_shared<CMSampleBuffer>();
    b->formatDescription = CMAudioFormatDescriptionCreate(sampleRate, channels);
    b->presentationTimeStamp = pts;
    b->samples = std::move(samples);
    // Counts from b->samples because the parameter was moved from. 88200 stereo values at 44100
    // give 44100/44100, one second; an incomplete last frame is not counted.
    b->duration = CMTimeMake(static_cast<std::int64_t>(b->samples.size() / channels), sampleRate);
    return b;
}
