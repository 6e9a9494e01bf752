/*
 * Re-encodes a movie's picture to a preset's size and rate and copies its sound packets into a new
 * MP4 or QuickTime file. The public call claims the session under the mutex and queues the work;
 * run() then checks the settings, plans the encoding, pumps packets through decoder and writer,
 * and removes its output on cancel or failure once the writer exists. Status and error are shared
 * with callers through the mutex, while cancelled_ is the flag the running loop polls.
 */
#include "media/video/AVAssetExportSession.h"

#include "foundation/Dispatch.h"
#include "media/video/Mp4Writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace {

struct Preset {
    // Points to the name constant instead of copying it, so the table can be set up even before
    // that string is constructed.
    const std::string* name;
    int longSide, shortSide; // 0: the source's
    std::int64_t bitRate;    // 0: about the source's
};

const Preset kPresets[] = {
    {&AVAssetExportPresetHighestQuality, 0, 0, 0},      {&AVAssetExportPresetMediumQuality, 960, 540, 1200000},
    {&AVAssetExportPresetLowQuality, 480, 360, 400000}, {&AVAssetExportPreset640x480, 640, 480, 1000000},
    {&AVAssetExportPreset960x540, 960, 540, 2000000},   {&AVAssetExportPreset1280x720, 1280, 720, 4000000},
};

const Preset* presetNamed(const std::string& name) {
    for (const auto& p : kPresets)
        if (*p.name == name)
            return &p;
    return nullptr;
}

constexpr std::int64_t kMinimumVideoRate = 64000;

// -1 stands for a file that cannot be found, which lets run() tell a missing output from an empty
// one of size 0.
std::int64_t fileSize(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

MediaError exportError(long code, const std::string& reason) {
    return makeMediaError(code, "Operation Stopped", reason);
}

} // namespace

// An unknown preset gives null here, which is why run() can dereference presetNamed() without a
// test.
std::shared_ptr<AVAssetExportSession> AVAssetExportSession::exportSessionWithAsset(AVURLAssetRef asset,
                                                                                   const std::string& preset) {
    if (!asset || !presetNamed(preset))
        return nullptr;
    std::shared_ptr<AVAssetExportSession> s(new AVAssetExportSession);
    s->asset_ = std::move(asset);
    s->preset_ = preset;
    return s;
}

std::vector<std::string> AVAssetExportSession::allExportPresets() {
    std::vector<std::string> out;
    for (const auto& p : kPresets)
        out.push_back(*p.name);
    return out;
}

void AVAssetExportSession::exportAsynchronouslyWithCompletionHandler(std::function<void()> handler) {
    {
        std::lock_guard lock(mutex_);
        // A session runs once: any call after the first returns here and its handler is not run.
        if (status_ != AVAssetExportSessionStatus::unknown)
            return;
        status_ = AVAssetExportSessionStatus::waiting;
    }
    // The block holds a reference, so the session outlives a caller that drops it during the
    // export. This needs a session owned by a shared_ptr, which the factory provides.
    auto self = shared_from_this();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [self, handler = std::move(handler)] {
        {
            std::lock_guard lock(self->mutex_);
            self->status_ = AVAssetExportSessionStatus::exporting;
        }
        auto done = self->run();
        // Cancel is tested first because run() returns success for a cancelled export, and an
        // error met while cancelling should not show as a failure.
        if (self->cancelled_)
            self->finishWith(AVAssetExportSessionStatus::cancelled, std::nullopt);
        else if (!done)
            self->finishWith(AVAssetExportSessionStatus::failed, done.error());
        else
            self->finishWith(AVAssetExportSessionStatus::completed, std::nullopt);
        // Called on the background queue after the final status is stored and with the mutex free,
        // so it may call status() and error().
        if (handler)
            handler();
    });
}

void AVAssetExportSession::finishWith(AVAssetExportSessionStatus status, std::optional<MediaError> error) {
    std::lock_guard lock(mutex_);
    status_ = status;
    error_ = std::move(error);
    if (status == AVAssetExportSessionStatus::completed)
        progress_ = 1;
}

// Only raises the flag; the work stops at the next turn of run()'s loop, and the status changes
// after that.
void AVAssetExportSession::cancelExport() {
    cancelled_ = true;
}

AVAssetExportSessionStatus AVAssetExportSession::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::optional<MediaError> AVAssetExportSession::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

Result<void, MediaError> AVAssetExportSession::run() {
    if (outputFileType != AVFileTypeMPEG4 && outputFileType != AVFileTypeQuickTimeMovie)
        return failure(exportError(AVErrorExportFailed, "file type not written"));
    auto where = ffmedia::locate(outputURL);
    if (!where || where->remote)
        return failure(exportError(AVErrorURLNotAllowed, "the output must be a local file"));
    const std::string out = where->target;
    // Refusing an existing file also means the later removals do not delete something that was
    // there before the export.
    if (fileSize(out) >= 0)
        return failure(exportError(AVErrorOperationNotAllowed, "the output file exists"));
    auto opened = ffmedia::Demuxer::open(asset_->URL());
    if (!opened)
        return failure(opened.error());
    auto& d = *opened.value();
    int video = d.firstStream(AVMEDIA_TYPE_VIDEO);
    int sound = d.firstStream(AVMEDIA_TYPE_AUDIO);
    if (video < 0)
        return failure(exportError(AVErrorExportFailed, "the movie has no picture"));
    auto decoder = ffmedia::StreamDecoder::open(d, video);
    if (!decoder)
        return failure(decoder.error());
    auto& dec = *decoder.value();

    const Preset& preset = *presetNamed(preset_);
    const AVStream* vs = d.format()->streams[video];
    int w = vs->codecpar->width, h = vs->codecpar->height;
    // The floor keeps the bit budget and the progress below from dividing by zero when the length
    // is unknown.
    double duration = std::max(0.04, d.durationOf(video));
    // Without a stated rate, four bits per pixel each second are assumed: 1280 by 720 gives
    // 3686400.
    std::int64_t sourceRate = vs->codecpar->bit_rate > 0 ? vs->codecpar->bit_rate : std::int64_t(w) * h * 4;
    ffmedia::VideoEncodeSettings v;
    v.profile = "high";
    v.realTime = false;
    v.aspectFill = false;
    v.keyFrameInterval = 60;
    AVRational fr = vs->avg_frame_rate.num > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
    v.frameRate = fr.num > 0 && fr.den > 0 ? av_q2d(fr) : 30;
    double fit = 1;
    if (preset.longSide > 0) {
        int longer = std::max(w, h), shorter = std::min(w, h);
        // Long side is compared with long side, so portrait and landscape fit alike, and the 1.0
        // prevents enlarging. 1920 by 1080 in the 480 by 360 preset takes the smaller of 0.25 and
        // 0.33, giving 480 by 270.
        fit = std::min({1.0, double(preset.longSide) / longer, double(preset.shortSide) / shorter});
    }
    // Sizes are rounded down to even numbers because 4:2:0 colour planes have half the width and
    // height. 1000 by 565 scaled by 0.48 gives 480 by 271, written as 480 by 270.
    v.width = std::max(2, static_cast<int>(std::lround(w * fit)) & ~1);
    v.height = std::max(2, static_cast<int>(std::lround(h * fit)) & ~1);
    v.bitRate = preset.bitRate > 0 ? preset.bitRate : sourceRate;
    // At least 64000 is reserved when there is sound, so a stream that states no rate still counts
    // against the limit.
    std::int64_t soundRate =
        sound >= 0 ? std::max<std::int64_t>(d.format()->streams[sound]->codecpar->bit_rate, 64000) : 0;
    if (fileLengthLimit > 0) {
        // What the limit leaves for the picture, with room for the container and the encoder's swings.
        double budget = double(fileLengthLimit) * 8 / duration * 0.85 - double(soundRate);
        // A limit of 10000000 bytes over 60 s with sound at 64000 leaves about 1069333 bits per
        // second.
        if (budget < kMinimumVideoRate)
            return failure(exportError(AVErrorFileLengthLimit, "the limit leaves no room for the picture"));
        // The limit can lower the preset's rate but not raise it.
        v.bitRate = std::min<std::int64_t>(v.bitRate, static_cast<std::int64_t>(budget));
        v.maxRate = static_cast<std::int64_t>(budget * 1.1);
    }

    auto made = ffmedia::Mp4Writer::create(out, shouldOptimizeForNetworkUse);
    if (!made)
        return failure(made.error());
    auto& mp4 = *made.value();
    // Once the writer has been created, each failing path below must call this, or a partial file
    // would remain and block the next export to the same place.
    auto removeOutput = [&out] { std::remove(out.c_str()); };
    CGAffineTransform transform = d.transformOf(video);
    auto vt = mp4.addVideoTrack(v, transform);
    if (!vt) {
        removeOutput();
        return failure(vt.error());
    }
    int st = -1;
    AVRational soundBase{1, 1};
    if (sound >= 0) {
        soundBase = d.format()->streams[sound]->time_base;
        auto t = mp4.addCopyTrack(d.format()->streams[sound]->codecpar, soundBase, nullptr);
        // Sound that the writer does not accept leaves st at -1; its packets are then skipped and
        // the export goes on with the picture alone.
        if (t)
            st = t.value();
    }
    if (auto b = mp4.begin(); !b) {
        removeOutput();
        return failure(b.error());
    }
    // The picture is decoded from the demuxer that the decoder reads; sound packets met on the way are copied.
    ffmedia::FramePtr frame(av_frame_alloc());
    Result<void, MediaError> result;
    AVFormatContext* fmt = d.format();
    ffmedia::PacketPtr packet(av_packet_alloc());
    bool inputEnded = false;
    while (result && !cancelled_) {
        // Frames are drained until the decoder asks for input (EAGAIN), so it has room when the
        // next packet is sent.
        int rc = avcodec_receive_frame(dec.codec(), frame.get());
        if (rc == 0) {
            const AVFrame* pic = frame.get();
            if (frame->format != AV_PIX_FMT_YUV420P) {
                result = failure(exportError(AVErrorExportFailed, "picture format not handled"));
                break;
            }
            double at = dec.seconds(frame->best_effort_timestamp);
            result = mp4.writePicture(vt.value(), pic, at);
            // Held at 0.99 while running; finishWith sets 1 once the file is complete. A frame at
            // 5 s of 10 gives 0.5.
            progress_ = static_cast<float>(std::min(0.99, at / duration));
            av_frame_unref(frame.get());
            continue;
        }
        if (rc == AVERROR_EOF)
            break;
        if (rc != AVERROR(EAGAIN)) {
            result = failure(exportError(AVErrorFileFailedToParse, "the picture does not decode"));
            break;
        }
        // Nothing is left to feed the decoder, so asking for more input ends the loop instead of
        // reading again.
        if (inputEnded)
            break;
        d.startBudget(); // each packet within the movie's time budget
        rc = av_read_frame(fmt, packet.get());
        if (rc < 0) {
            if (d.overBudget()) {
                result = failure(exportError(AVErrorFileFailedToParse, "the movie takes too long to read"));
                break;
            }
            inputEnded = true;
            // A null packet starts draining: the decoder gives out the frames it still holds, then
            // reports the end.
            avcodec_send_packet(dec.codec(), nullptr);
            continue;
        }
        if (packet->stream_index == video) {
            avcodec_send_packet(dec.codec(), packet.get());
        } else if (packet->stream_index == sound && st >= 0) {
            // Sound times are shifted to begin at zero: with a start time of 1024, a packet at
            // 2048 moves to 1024. Both stamps shift together, which keeps their distance.
            if (packet->pts != AV_NOPTS_VALUE && fmt->streams[sound]->start_time != AV_NOPTS_VALUE) {
                packet->pts -= fmt->streams[sound]->start_time;
                if (packet->dts != AV_NOPTS_VALUE)
                    packet->dts -= fmt->streams[sound]->start_time;
            }
            result = mp4.writeCopy(st, packet.get(), soundBase);
        }
        av_packet_unref(packet.get());
    }
    if (result && !cancelled_)
        result = mp4.finish();
    // The writer is destroyed before the file is measured or removed; mp4 must not be used after
    // this.
    made.value().reset();
    if (cancelled_) {
        removeOutput();
        return {};
    }
    if (!result) {
        removeOutput();
        return result;
    }
    // The budget was only an estimate of what the encoder would produce, so the finished file is
    // measured too.
    if (fileLengthLimit > 0 && fileSize(out) > fileLengthLimit) {
        removeOutput();
        return failure(exportError(AVErrorFileLengthLimit, "the output would be larger than the limit"));
    }
    return {};
}
