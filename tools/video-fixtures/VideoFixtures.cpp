/*
 * Synthesises short movies from arithmetic alone, so a given spec and frame index yield the same
 * pixels on each run. A spec drives everything: one routine computes a single frame into a
 * three-plane pixel buffer, and another feeds such frames and a generated tone to an asset writer
 * in time order, then blocks until the file is finished. The set writers only fill in specs and
 * call that routine once per file, stopping at the first error and handing it back.
 */
#include "video-fixtures/VideoFixtures.h"

#include "foundation/DispatchSemaphore.h"
#include "media/video/AVAssetWriter.h"
#include "media/video/AVMediaSettings.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Converting an out-of-range double to a byte is undefined in C++, so the value is limited to
// 0..255 first; the fraction is then cut off, not rounded.
std::uint8_t clampByte(double v) {
    return static_cast<std::uint8_t>(std::max(0.0, std::min(255.0, v)));
}

// Lightens the luma plane where the title's glyphs are (centred, a fourteenth of the height tall).
void drawTitle(const std::string& title, int w, int h, std::uint8_t* luma, int stride) {
    // The font library set up here, before Pango's first font map would set it up on a thread of its own (whose
    // hand-over through glib's futex locks ThreadSanitizer cannot see).
    static const bool fontLibraryReady = FcInit();
    (void)fontLibraryReady;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(mask);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans Bold");
    // An absolute size is in device units rather than points, so the result does not depend on a
    // screen resolution. For h = 640 the text is 45 pixels tall; very small pictures still get 8.
    pango_font_description_set_absolute_size(font, std::max(8, h / 14) * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, title.c_str(), -1);
    int tw = 0, th = 0;
    pango_layout_get_pixel_size(layout, &tw, &th);
    cairo_move_to(cr, (w - tw) / 2.0, h / 4.0 - th / 2.0);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    // Cairo requires a flush before the surface's pixels are read directly.
    cairo_surface_flush(mask);
    const std::uint8_t* alpha = cairo_image_surface_get_data(mask);
    const int as = cairo_image_surface_get_stride(mask);
    // Coverage blends luma towards 245: full coverage gives 245, and coverage 128 over luma 100
    // gives 172. The mask and the plane have separate strides, so each is indexed by its own.
    // Chroma is left alone, so the letters keep a tint of the bands behind them.
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            if (int a = alpha[row * as + col]; a > 0)
                luma[row * stride + col] =
                    clampByte(luma[row * stride + col] + (245 - luma[row * stride + col]) * a / 255.0);
    cairo_surface_destroy(mask);
}

} // namespace

CVPixelBufferRef VideoFixtures::picture(const VideoClipSpec& spec, int index) {
    auto buffer = CVPixelBuffer::create(spec.width, spec.height);
    if (!buffer)
        return nullptr;
    const int w = spec.width, h = spec.height;
    // The pattern moves 6 pixels to the left with each index.
    const double shift = index * 6.0;
    std::uint8_t* y = buffer->planeData(0);
    std::uint8_t* u = buffer->planeData(1);
    std::uint8_t* v = buffer->planeData(2);
    const int ys = buffer->bytesPerRow(0), us = buffer->bytesPerRow(1), vs = buffer->bytesPerRow(2);
    // Terms that depend on the column only, or on the row only, are worked out once.
    std::vector<double> columnLuma(w), rowLuma(h);
    // A ramp from 60 up to just under 220 over 640 columns, then a drop back to 60. The row term
    // adds -30..30 and the grain -32..31, so sums can leave the byte range and need the clamp
    // below.
    for (int col = 0; col < w; ++col)
        columnLuma[col] = 60 + 20 * std::fmod((col + shift) / 80.0, 8.0);
    for (int row = 0; row < h; ++row)
        rowLuma[row] = 30 * std::sin(row / 90.0);
    std::vector<std::uint8_t> cu(w / 2), cv(w / 2);
    // Chroma has half the columns, so col / w stops short of 0.5 and the colour angle makes half a
    // turn across the picture, starting from the spec's hue.
    for (int col = 0; col < w / 2; ++col) {
        double angle = 2 * M_PI * (spec.hue + col / double(w));
        cu[col] = clampByte(128 + 60 * std::cos(angle));
        cv[col] = clampByte(128 + 60 * std::sin(angle));
    }
    // Seeding from the index gives each frame its own grain while keeping it repeatable. The
    // generator runs on from pixel to pixel, so changing the scan order changes the picture.
    unsigned seed = 2166136261u + static_cast<unsigned>(index);
    for (int row = 0; row < h; ++row) {
        std::uint8_t* line = y + row * ys;
        for (int col = 0; col < w; ++col) {
            double luma = columnLuma[col] + rowLuma[row];
            if (spec.noise) {
                seed = seed * 1664525u + 1013904223u;
                // The top six bits give 0..63, hence an offset of -32..31.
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
    // The block's position follows the share of the clip already played, and the modulo restarts
    // it for indexes past the end. At 1280 x 720, 15/s and 4 s, the block is 120 wide and index 30
    // of 60 puts it at (1280 - 120) / 2 = 580. Clearing the lowest bit keeps coordinates even.
    int bx = static_cast<int>((w - size) * (index % frames) / double(frames)) & ~1;
    int by = ((h - size) / 2) & ~1;
    for (int row = by; row < by + size; ++row)
        for (int col = bx; col < bx + size; ++col)
            y[row * ys + col] = 235;
    // Drawn last, so that neither the bands nor the block can overwrite the text.
    if (!spec.title.empty())
        drawTitle(spec.title, w, h, y, ys);
    return buffer;
}

Result<void, MediaError> VideoFixtures::writeClip(const std::string& path, const VideoClipSpec& spec) {
    // The result is ignored because a missing file is the normal case on a first run.
    std::remove(path.c_str());
    auto made = AVAssetWriter::assetWriterWithURL(path, AVFileTypeMPEG4);
    if (!made)
        return failure(made.error());
    auto writer = made.value();
    writer->shouldOptimizeForNetworkUse = spec.faststart;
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
    // Both inputs have to be added before this call; an AVAssetWriter takes no new ones once
    // writing has started.
    if (!writer->startWriting())
        return failure(*writer->error());
    writer->startSessionAtSourceTime(kCMTimeZero);
    // At least one frame is written however short the clip is; without a picture the count is 0
    // and the loop below handles sound alone.
    const int frames = spec.picture ? std::max(1, static_cast<int>(std::lround(spec.frameRate * spec.seconds))) : 0;
    // Sound goes out in tenths of a second: 4410 samples at 44100 Hz, and 20 chunks for a 2 s
    // clip.
    const int chunk = spec.sampleRate / 10;
    const int chunks = spec.sound ? static_cast<int>(std::lround(spec.seconds * 10)) : 0;
    int f = 0, c = 0;
    // Pictures and sound in time order, as a camera and a microphone deliver them.
    while (f < frames || c < chunks) {
        // A stream that has run out gets a time no real one reaches, so the other is always
        // chosen. On a tie the picture goes first: at 15/s the order is picture 0, sound 0,
        // picture 1 (0.067 s), sound 1 (0.1 s).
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
                // Time counts from the start of the clip, not of the chunk, so the sine continues
                // without a jump, and a click, at chunk borders.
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
    // The handler holds its own reference to the semaphore, so a completion that arrives after the
    // wait has timed out still signals a live object.
    auto done = std::make_shared<DispatchSemaphore>(0);
    writer->finishWritingWithCompletionHandler([done] { done->signal(); });
    if (!done->wait(300))
        return failure(makeMediaError(AVErrorUnknown, "fixture finish timed out"));
    // Completion only means that the writer has stopped; the status tells whether the file was
    // really finished.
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
    // Maps a stored point (x, y) to (720 - y, x): the corner (0, 0) goes to (720, 0) and (1280,
    // 720) to (0, 1280). The translation of 720 brings the turned picture back to non-negative
    // coordinates.
    portrait.transform = CGAffineTransformMake(0, 1, -1, 0, 720, 0);
    VideoClipSpec soundOnly;
    soundOnly.picture = false;
    soundOnly.seconds = 2;
    const std::pair<const char*, VideoClipSpec*> files[] = {{"camera_back.mp4", &back},
                                                            {"camera_front.mp4", &front},
                                                            {"portrait_720x1280.mp4", &portrait},
                                                            {"sound_only.mp4", &soundOnly}};
    // Files written before a failure stay in the folder.
    for (const auto& [name, spec] : files)
        if (auto r = writeClip(folder + "/" + name, *spec); !r)
            return r;
    return {};
}

VideoClipSpec VideoFixtures::feedClip(int number) {
    VideoClipSpec clip;
    clip.width = 360;
    clip.height = 640;
    clip.frameRate = 25;
    clip.faststart = true;
    // Steps round the colour circle so that neighbouring clips differ; number 8 gives 1.096, which
    // wraps to 0.096.
    clip.hue = std::fmod(number * 0.137, 1.0);
    clip.title = "培训视频 " + std::to_string(number);
    const bool large = number % 3 == 0;
    clip.seconds = large ? 6 : 4;
    // The rates keep the two kinds well apart in size: 1,400,000 bit/s for 6 s is about 1,050,000
    // bytes of picture, 300,000 bit/s for 4 s about 150,000. The grain gives the encoder enough
    // detail to spend the higher rate on. Check both against the 512,000 byte limit when changing
    // rate or length.
    clip.bitRate = large ? 1'400'000 : 300'000;
    clip.noise = large;
    return clip;
}

Result<void, MediaError> VideoFixtures::writeFeedSet(const std::string& folder) {
    for (int n = 1; n <= kFeedClipCount; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/feed_%02d.mp4", n);
        if (auto r = writeClip(folder + name, feedClip(n)); !r)
            return r;
    }
    VideoClipSpec large;
    large.width = 3840;
    large.height = 2160;
    // Just five pictures, which keeps the cost of drawing and encoding at this size low.
    large.frameRate = 5;
    large.seconds = 1;
    large.faststart = true;
    large.title = "4K";
    VideoClipSpec longer;
    longer.width = 180;
    longer.height = 320;
    // Two small pictures a second keep ten minutes down to 1200 frames, and 40,000 bit/s to
    // roughly 3,000,000 bytes of picture.
    longer.frameRate = 2;
    longer.seconds = 600;
    longer.bitRate = 40'000;
    longer.faststart = true;
    longer.title = "10:00";
    if (auto r = writeClip(folder + "/feed_4k.mp4", large); !r)
        return r;
    return writeClip(folder + "/feed_long.mp4", longer);
}
