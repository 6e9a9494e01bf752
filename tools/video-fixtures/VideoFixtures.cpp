#include "video-fixtures/VideoFixtures.h"

#include "foundation/DispatchSemaphore.h"
#include "media/video/AVAssetWriter.h"
#include "media/video/AVMediaSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

std::uint8_t clampByte(double v) {
    return static_cast<std::uint8_t>(std::max(0.0, std::min(255.0, v)));
}

} // namespace

CVPixelBufferRef VideoFixtures::picture(const VideoClipSpec& spec, int index) {
    auto buffer = CVPixelBuffer::create(spec.width, spec.height);
    if (!buffer)
        return nullptr;
    const int w = spec.width, h = spec.height;
    const double shift = index * 6.0;
    std::uint8_t* y = buffer->planeData(0);
    std::uint8_t* u = buffer->planeData(1);
    std::uint8_t* v = buffer->planeData(2);
    const int ys = buffer->bytesPerRow(0), us = buffer->bytesPerRow(1), vs = buffer->bytesPerRow(2);
    // Terms that depend on the column only, or on the row only, are worked out once.
    std::vector<double> columnLuma(w), rowLuma(h);
    for (int col = 0; col < w; ++col)
        columnLuma[col] = 60 + 20 * std::fmod((col + shift) / 80.0, 8.0);
    for (int row = 0; row < h; ++row)
        rowLuma[row] = 30 * std::sin(row / 90.0);
    std::vector<std::uint8_t> cu(w / 2), cv(w / 2);
    for (int col = 0; col < w / 2; ++col) {
        double angle = 2 * M_PI * (spec.hue + col / double(w));
        cu[col] = clampByte(128 + 60 * std::cos(angle));
        cv[col] = clampByte(128 + 60 * std::sin(angle));
    }
    unsigned seed = 2166136261u + static_cast<unsigned>(index);
    for (int row = 0; row < h; ++row) {
        std::uint8_t* line = y + row * ys;
        for (int col = 0; col < w; ++col) {
            double luma = columnLuma[col] + rowLuma[row];
            if (spec.noise) {
                seed = seed * 1664525u + 1013904223u;
                luma += static_cast<int>(seed >> 26) - 32;
            }
            line[col] = clampByte(luma);
        }
    }
    for (int row = 0; row < h / 2; ++row) {
        std::copy(cu.begin(), cu.end(), u + row * us);
        std::copy(cv.begin(), cv.end(), v + row * vs);
    }
    // The block that crosses the picture.
    int size = std::max(8, h / 6) & ~1;
    int frames = std::max(1, static_cast<int>(spec.frameRate * spec.seconds));
    int bx = static_cast<int>((w - size) * (index % frames) / double(frames)) & ~1;
    int by = ((h - size) / 2) & ~1;
    for (int row = by; row < by + size; ++row)
        for (int col = bx; col < bx + size; ++col)
            y[row * ys + col] = 235;
    return buffer;
}

Result<void, MediaError> VideoFixtures::writeClip(const std::string& path, const VideoClipSpec& spec) {
    std::remove(path.c_str());
    auto made = AVAssetWriter::assetWriterWithURL(path, AVFileTypeMPEG4);
    if (!made)
        return failure(made.error());
    auto writer = made.value();
    AVAssetWriterInputRef video, audio;
    if (spec.picture) {
        nlohmann::json settings{
            {AVVideoCodecKey, AVVideoCodecH264}, {AVVideoWidthKey, spec.width}, {AVVideoHeightKey, spec.height}};
        if (spec.bitRate > 0)
            settings[AVVideoCompressionPropertiesKey] = {{AVVideoAverageBitRateKey, spec.bitRate},
                                                         {AVVideoExpectedSourceFrameRateKey, spec.frameRate}};
        video = AVAssetWriterInput::assetWriterInputWithMediaType(
            AVMediaTypeVideo, settings, CMVideoFormatDescriptionCreate(spec.width, spec.height));
        video->transform = spec.transform;
        writer->addInput(video);
    }
    if (spec.sound) {
        audio = AVAssetWriterInput::assetWriterInputWithMediaType(
            AVMediaTypeAudio,
            {{AVFormatIDKey, kAudioFormatMPEG4AAC}, {AVSampleRateKey, spec.sampleRate}, {AVNumberOfChannelsKey, 1}},
            CMAudioFormatDescriptionCreate(spec.sampleRate, 1));
        writer->addInput(audio);
    }
    if (!writer->startWriting())
        return failure(*writer->error());
    writer->startSessionAtSourceTime(kCMTimeZero);
    const int frames = spec.picture ? std::max(1, static_cast<int>(std::lround(spec.frameRate * spec.seconds))) : 0;
    const int chunk = spec.sampleRate / 10;
    const int chunks = spec.sound ? static_cast<int>(std::lround(spec.seconds * 10)) : 0;
    int f = 0, c = 0;
    // Pictures and sound in time order, as a camera and a microphone deliver them.
    while (f < frames || c < chunks) {
        double pictureAt = f < frames ? f / spec.frameRate : 1e18;
        double soundAt = c < chunks ? c / 10.0 : 1e18;
        if (pictureAt <= soundAt) {
            auto frame = spec.frames ? spec.frames(f) : nullptr;
            auto buffer = CMSampleBufferCreateForImage(frame ? frame : picture(spec, f),
                                                       CMTimeMakeWithSeconds(pictureAt, 600000));
            if (!buffer || !video->appendSampleBuffer(buffer))
                return failure(writer->error().value_or(makeMediaError(AVErrorUnknown, "fixture picture")));
            ++f;
        } else {
            std::vector<std::int16_t> samples(chunk);
            for (int i = 0; i < chunk; ++i) {
                double t = (c * chunk + i) / double(spec.sampleRate);
                samples[i] = static_cast<std::int16_t>(3000 * std::sin(2 * M_PI * 440 * t));
            }
            auto buffer = CMSampleBufferCreateForAudio(std::move(samples), spec.sampleRate, 1,
                                                       CMTimeMakeWithSeconds(soundAt, spec.sampleRate));
            if (!audio->appendSampleBuffer(buffer))
                return failure(writer->error().value_or(makeMediaError(AVErrorUnknown, "fixture sound")));
            ++c;
        }
    }
    auto done = std::make_shared<DispatchSemaphore>(0);
    writer->finishWritingWithCompletionHandler([done] { done->signal(); });
    if (!done->wait(300))
        return failure(makeMediaError(AVErrorUnknown, "fixture finish timed out"));
    if (writer->status() != AVAssetWriterStatus::completed)
        return failure(writer->error().value_or(makeMediaError(AVErrorUnknown, "fixture not finished")));
    return {};
}

Result<void, MediaError> VideoFixtures::writeStandardSet(const std::string& folder) {
    VideoClipSpec back;
    back.seconds = 4;
    back.hue = 0.05;
    VideoClipSpec front = back;
    front.hue = 0.55;
    VideoClipSpec portrait;
    portrait.seconds = 10;
    portrait.hue = 0.3;
    portrait.transform = CGAffineTransformMake(0, 1, -1, 0, 720, 0);
    VideoClipSpec soundOnly;
    soundOnly.picture = false;
    soundOnly.seconds = 2;
    const std::pair<const char*, VideoClipSpec*> files[] = {{"camera_back.mp4", &back},
                                                            {"camera_front.mp4", &front},
                                                            {"portrait_720x1280.mp4", &portrait},
                                                            {"sound_only.mp4", &soundOnly}};
    for (const auto& [name, spec] : files)
        if (auto r = writeClip(folder + "/" + name, *spec); !r)
            return r;
    return {};
}
