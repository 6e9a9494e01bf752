/*
 * Writes an MPEG-4 movie through FFmpeg's muxer from pictures encoded as H.264, sound encoded as
 * AAC, and packets copied without encoding. The order of calls is create, the add calls, begin,
 * the write calls, finish; begun_ and finished_ enforce it. Pictures are cropped, scaled and sent
 * to their encoder; sound is resampled and gathered in a fifo until a whole frame is there. Both
 * then pass through drain and emit to the muxer, while copied packets go to it directly. An add
 * call returns the track number that the write calls take.
 */
#include "media/video/Mp4Writer.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ffmedia {

namespace {

// Ticks per second of picture times. 600 divides evenly by 24, 25, 30 and 60, so a picture at
// those rates lasts a whole number of ticks (25, 24, 20 and 10).
constexpr int kVideoTimescale = 600;

struct SwsDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct SwrDeleter {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct FifoDeleter {
    void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};

} // namespace

// A code of 0 means FFmpeg gave no reason, so only `what` is reported. A full disk keeps its own
// error code so that callers can tell it from other failures.
MediaError encodeError(const std::string& what, int code) {
    std::string reason = code ? what + ": " + errorText(code) : what;
    return makeMediaError(code == AVERROR(ENOSPC) ? AVErrorDiskFull : AVErrorUnknown, "Cannot Encode", reason);
}

// State of one track; `kind` decides which fields are in use. A copy track has no encoder.
// `stream` belongs to the format context and is freed with it, while the other pointers are owned
// here.
struct Mp4Writer::Track {
    enum Kind { picture, sound, copy } kind = picture;
    AVStream* stream = nullptr;
    CodecPtr encoder;
    VideoEncodeSettings video;
    // Pictures: the scaler for the last source shape, and the packet held until the next picture tells its length.
    std::unique_ptr<SwsContext, SwsDeleter> scaler;
    int scalerW = 0, scalerH = 0, cropX = 0, cropY = 0, cropW = 0, cropH = 0;
    FramePtr scaled;
    // Pts of the last accepted picture, in 1/600 s; -1 lets a first picture at 0 pass the "later
    // than the last" test.
    std::int64_t lastPts = -1;
    // The latest known distance between two pictures, in the same ticks; 0 until a second picture
    // arrives.
    std::int64_t lastInterval = 0;
    PacketPtr held;
    // Sound: the resampler for the last source format, the samples waiting for a whole frame, the next pts.
    std::unique_ptr<SwrContext, SwrDeleter> resampler;
    int inRate = 0, inChannels = 0;
    std::unique_ptr<AVAudioFifo, FifoDeleter> fifo;
    // Counted in samples at the encoder's rate; negative until the first sound has fixed the
    // start.
    std::int64_t nextSample = -1;
    FramePtr soundFrame;
};

Result<std::unique_ptr<Mp4Writer>, MediaError> Mp4Writer::create(const std::string& path, bool faststart) {
    quietLogs();
    // The writer owns the format context from here on, so the early returns below release it
    // through the destructor.
    std::unique_ptr<Mp4Writer> w(new Mp4Writer);
    w->path_ = path;
    w->faststart_ = faststart;
    int rc = avformat_alloc_output_context2(&w->oc_, nullptr, "mp4", path.c_str());
    if (rc < 0 || !w->oc_)
        return failure(encodeError("no MPEG-4 muxer", rc));
    // The file is ours: FFmpeg's file protocol writes it (and reads it back for the faststart pass), nothing else.
    av_opt_set(w->oc_, "protocol_whitelist", "file", 0);
    // The movie is the app's alone (0600, as the rest of the sandbox): made here, FFmpeg then opens it as it is.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The mode given to open counts only when the file is created, so fchmod narrows a file that
    // already existed. A failure here is not reported: avio_open2 below opens the same path and
    // returns its own error.
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    rc = avio_open2(&w->oc_->pb, path.c_str(), AVIO_FLAG_WRITE, nullptr, nullptr);
    if (rc < 0)
        return failure(makeMediaError(rc == AVERROR(ENOSPC) ? AVErrorDiskFull : AVErrorFileNotFound, "Cannot Save",
                                      "cannot create " + path + ": " + errorText(rc)));
    return w;
}

// Without a successful finish() no trailer is written: the file is closed as it stands and stays
// on disk. After finish() `pb` is already null, so it is not closed twice.
Mp4Writer::~Mp4Writer() {
    if (oc_) {
        if (oc_->pb)
            avio_closep(&oc_->pb);
        avformat_free_context(oc_);
    }
}

Result<int, MediaError> Mp4Writer::addVideoTrack(const VideoEncodeSettings& s, const CGAffineTransform& transform) {
    if (begun_ || s.width <= 0 || s.height <= 0 || s.width > 8192 || s.height > 8192)
        return failure(encodeError("picture size not accepted"));
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        return failure(makeMediaError(AVErrorEncoderNotFound, "Cannot Encode", "no H.264 encoder"));
    auto t = std::make_unique<Track>();
    t->kind = Track::picture;
    t->video = s;
    // 4:2:0 pictures carry colour at half the width and height, so odd sizes are rounded down: 641
    // x 481 becomes 640 x 480.
    t->video.width = s.width & ~1;
    t->video.height = s.height & ~1;
    t->encoder.reset(avcodec_alloc_context3(codec));
    auto* c = t->encoder.get();
    c->width = t->video.width;
    c->height = t->video.height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = AVRational{1, kVideoTimescale};
    double fps = s.frameRate > 0 ? s.frameRate : 30;
    c->framerate = av_d2q(fps, 1000);
    c->gop_size = std::max(1, s.keyFrameInterval);
    // Without B pictures packets leave the encoder in display order. drain() relies on this: it
    // takes the difference between two successive packets' pts as a picture's length.
    c->max_b_frames = 0;
    c->bit_rate = s.bitRate > 0 ? s.bitRate : 2000000;
    // The rate buffer holds one second at the peak rate, clamped because the field is an int.
    if (s.maxRate > 0) {
        c->rc_max_rate = s.maxRate;
        c->rc_buffer_size = static_cast<int>(std::min<std::int64_t>(s.maxRate, INT32_MAX));
    }
    c->thread_count = 0;
    // MPEG-4 keeps the codec's parameter sets in the track header rather than in the stream. The
    // flag must be set before the encoder opens, since that is when it produces them.
    if (oc_->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "preset", "veryfast", 0);
    if (s.realTime)
        av_dict_set(&opts, "tune", "zerolatency", 0);
    av_dict_set(&opts, "profile", s.profile.c_str(), 0);
    int rc = avcodec_open2(c, codec, &opts);
    av_dict_free(&opts);
    if (rc < 0)
        return failure(encodeError("H.264 encoder does not open", rc));
    // Made after the encoder has opened, so that the parameters copied into the stream include the
    // header data it produced.
    t->stream = avformat_new_stream(oc_, nullptr);
    if (!t->stream || avcodec_parameters_from_context(t->stream->codecpar, c) < 0)
        return failure(encodeError("no stream"));
    t->stream->time_base = c->time_base;
    // Players take a missing matrix as identity, so only a real transform is stored.
    if (!CGAffineTransformIsIdentity(transform)) {
        auto* m = reinterpret_cast<std::int32_t*>(
            av_stream_new_side_data(t->stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(std::int32_t)));
        if (m) {
            // The matrix holds a to ty as 16.16 fixed point and its last column as 2.30, where 1
            // << 30 is 1.0. A quarter turn with b = 1 and c = -1 is stored as 65536 and -65536.
            auto fixed = [](double v) { return static_cast<std::int32_t>(std::lround(v * 65536)); };
            std::int32_t values[9] = {fixed(transform.a),  fixed(transform.b),  0,
                                      fixed(transform.c),  fixed(transform.d),  0,
                                      fixed(transform.tx), fixed(transform.ty), 1 << 30};
            std::memcpy(m, values, sizeof values);
        }
    }
    t->scaled.reset(av_frame_alloc());
    t->held.reset(av_packet_alloc());
    t->held->size = 0;
    tracks_.push_back(std::move(t));
    return static_cast<int>(tracks_.size() - 1);
}

Result<int, MediaError> Mp4Writer::addAudioTrack(const AudioEncodeSettings& s) {
    if (begun_ || s.sampleRate < 8000 || s.sampleRate > 96000 || s.channels < 1 || s.channels > 2)
        return failure(encodeError("sound format not accepted"));
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec)
        return failure(makeMediaError(AVErrorEncoderNotFound, "Cannot Encode", "no AAC encoder"));
    auto t = std::make_unique<Track>();
    t->kind = Track::sound;
    t->encoder.reset(avcodec_alloc_context3(codec));
    auto* c = t->encoder.get();
    c->sample_rate = s.sampleRate;
    av_channel_layout_default(&c->ch_layout, s.channels);
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->bit_rate = s.bitRate > 0 ? s.bitRate : 64000;
    // One tick is one sample, so a sound frame's pts is simply the count of samples before it.
    c->time_base = AVRational{1, s.sampleRate};
    if (oc_->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int rc = avcodec_open2(c, codec, nullptr);
    if (rc < 0)
        return failure(encodeError("AAC encoder does not open", rc));
    t->stream = avformat_new_stream(oc_, nullptr);
    if (!t->stream || avcodec_parameters_from_context(t->stream->codecpar, c) < 0)
        return failure(encodeError("no stream"));
    t->stream->time_base = c->time_base;
    // Room for four encoder frames to begin with; av_audio_fifo_write enlarges it when more
    // arrives. frame_size is known only once the encoder is open.
    t->fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, s.channels, c->frame_size * 4));
    t->soundFrame.reset(av_frame_alloc());
    tracks_.push_back(std::move(t));
    return static_cast<int>(tracks_.size() - 1);
}

Result<int, MediaError> Mp4Writer::addCopyTrack(const AVCodecParameters* parameters, AVRational timeBase,
                                                const CGAffineTransform* transform) {
    if (begun_)
        return failure(encodeError("track after the start"));
    auto t = std::make_unique<Track>();
    t->kind = Track::copy;
    t->stream = avformat_new_stream(oc_, nullptr);
    if (!t->stream || avcodec_parameters_copy(t->stream->codecpar, parameters) < 0)
        return failure(encodeError("no stream"));
    // A tag from the source's container may not be valid in MPEG-4; 0 lets the muxer choose the
    // one for this codec.
    t->stream->codecpar->codec_tag = 0;
    t->stream->time_base = timeBase;
    (void)transform;
    tracks_.push_back(std::move(t));
    return static_cast<int>(tracks_.size() - 1);
}

// Fixes the set of tracks and writes the header. A second call after success does nothing, and
// begun_ stays false on failure, so the write calls keep refusing data.
Result<void, MediaError> Mp4Writer::begin() {
    if (begun_)
        return {};
    AVDictionary* opts = nullptr;
    // Has the trailer step move the index in front of the media data, so playback can start before
    // the whole file has arrived.
    if (faststart_)
        av_dict_set(&opts, "movflags", "+faststart", 0);
    int rc = avformat_write_header(oc_, &opts);
    av_dict_free(&opts);
    if (rc < 0)
        return failure(encodeError("header not written", rc));
    begun_ = true;
    return {};
}

Result<void, MediaError> Mp4Writer::emit(Track& t, AVPacket* packet) {
    packet->stream_index = t.stream->index;
    // The muxer may replace the time base a stream asked for when it writes the header, so times
    // are converted here from the encoder's. This changes the packet's pts, dts and duration in
    // place.
    av_packet_rescale_ts(packet, t.encoder ? t.encoder->time_base : t.stream->time_base, t.stream->time_base);
    int rc = av_interleaved_write_frame(oc_, packet);
    if (rc < 0)
        return failure(encodeError("packet not written", rc));
    return {};
}

// Takes out every packet the encoder has ready. It runs after each frame sent, because an encoder
// with unread output may refuse the next one. EAGAIN means it wants more input, EOF that a flush
// is complete. Sound packets go straight to emit, while pictures run one packet behind.
Result<void, MediaError> Mp4Writer::drain(Track& t, bool flushing) {
    PacketPtr packet(av_packet_alloc());
    for (;;) {
        int rc = avcodec_receive_packet(t.encoder.get(), packet.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            break;
        if (rc < 0)
            return failure(encodeError("encoder failed", rc));
        if (t.kind != Track::picture) {
            if (auto r = emit(t, packet.get()); !r)
                return r;
            continue;
        }
        // A picture's length is known once the next one comes: write the held packet then.
        if (t.held->size > 0) {
            // Both times are still in encoder ticks, because emit() converts the held packet only
            // after its duration is set.
            std::int64_t d = packet->pts - t.held->pts;
            t.held->duration = d > 0 ? d : t.lastInterval;
            if (d > 0)
                t.lastInterval = d;
            if (auto r = emit(t, t.held.get()); !r)
                return r;
            av_packet_unref(t.held.get());
        }
        av_packet_move_ref(t.held.get(), packet.get());
    }
    // No later picture will give the last one its length, so it repeats the interval before it:
    // pictures at 0, 20 and 45 last 20, 25 and again 25 ticks.
    if (flushing && t.kind == Track::picture && t.held->size > 0) {
        t.held->duration = t.lastInterval > 0
                               ? t.lastInterval
                               : std::max<std::int64_t>(1, std::llround(kVideoTimescale / t.video.frameRate));
        if (auto r = emit(t, t.held.get()); !r)
            return r;
        av_packet_unref(t.held.get());
    }
    return {};
}

Result<void, MediaError> Mp4Writer::writePicture(int track, const AVFrame* src, double seconds) {
    if (!begun_ || finished_ || track < 0 || track >= static_cast<int>(tracks_.size()) || !src)
        return failure(encodeError("picture not accepted"));
    Track& t = *tracks_[track];
    if (t.kind != Track::picture || src->format != AV_PIX_FMT_YUV420P || src->width < 2 || src->height < 2)
        return failure(encodeError("picture not accepted"));
    std::int64_t pts = std::llround(seconds * kVideoTimescale);
    // Dropped with success, since the encoder needs rising times. Two pictures that round to the
    // same 1/600 s count as one, and pictures_ does not grow.
    if (pts < 0 || pts <= t.lastPts)
        return {}; // before the start, or not after the previous picture
    const int W = t.video.width, H = t.video.height;
    // The scaler and the crop depend only on the source size and the track's fixed settings, so
    // they are reused until the source size changes.
    if (!t.scaler || t.scalerW != src->width || t.scalerH != src->height) {
        t.scalerW = src->width;
        t.scalerH = src->height;
        t.cropX = t.cropY = 0;
        t.cropW = src->width;
        t.cropH = src->height;
        if (t.video.aspectFill) {
            // The larger ratio makes the picture cover the whole target, and what sticks out is
            // cropped evenly. For 1920 x 1080 into 640 x 640, s is 0.593, the crop is 1080 x 1080
            // and cropX is 420. Sizes and offsets are kept even so that they fall on whole colour
            // samples. Without aspectFill the full picture is stretched to the target.
            double s = std::max(double(W) / src->width, double(H) / src->height);
            t.cropW = std::min(src->width, static_cast<int>(std::lround(W / s))) & ~1;
            t.cropH = std::min(src->height, static_cast<int>(std::lround(H / s))) & ~1;
            t.cropX = ((src->width - t.cropW) / 2) & ~1;
            t.cropY = ((src->height - t.cropH) / 2) & ~1;
        }
        t.scaler.reset(sws_getContext(t.cropW, t.cropH, AV_PIX_FMT_YUV420P, W, H, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                      nullptr, nullptr, nullptr));
        if (!t.scaler)
            return failure(encodeError("no scaler"));
    }
    AVFrame* out = t.scaled.get();
    // The encoder may still hold a reference to the previous picture's buffer, and writing into it
    // would alter that picture. The call fails on the still empty frame of the first picture, and
    // a buffer is then allocated.
    if (av_frame_make_writable(out) < 0 || !out->data[0]) {
        av_frame_unref(out);
        out->format = AV_PIX_FMT_YUV420P;
        out->width = W;
        out->height = H;
        if (av_frame_get_buffer(out, 0) < 0)
            return failure(encodeError("out of memory"));
    }
    // Cropping only moves the plane pointers. The two colour planes are half-size, so their
    // offsets are halved.
    const std::uint8_t* planes[3] = {
        src->data[0] + t.cropY * src->linesize[0] + t.cropX,
        src->data[1] + (t.cropY / 2) * src->linesize[1] + t.cropX / 2,
        src->data[2] + (t.cropY / 2) * src->linesize[2] + t.cropX / 2,
    };
    sws_scale(t.scaler.get(), planes, src->linesize, 0, t.cropH, out->data, out->linesize);
    out->pts = pts;
    // Gives drain() a first interval to fall back on before any two packets have been compared.
    if (t.lastPts >= 0 && t.lastInterval == 0)
        t.lastInterval = pts - t.lastPts;
    t.lastPts = pts;
    int rc = avcodec_send_frame(t.encoder.get(), out);
    if (rc < 0)
        return failure(encodeError("picture not encoded", rc));
    ++pictures_;
    return drain(t, false);
}

// Cuts the fifo into encoder frames. With a frame size of 1024 and 2500 samples waiting, two
// frames go out and 452 samples stay; flushing sends those as a short frame, which the encoder
// accepts only as its last.
Result<void, MediaError> Mp4Writer::encodeSoundFrames(Track& t, bool flushing) {
    AVCodecContext* c = t.encoder.get();
    const int frameSize = c->frame_size > 0 ? c->frame_size : 1024;
    while (av_audio_fifo_size(t.fifo.get()) >= frameSize || (flushing && av_audio_fifo_size(t.fifo.get()) > 0)) {
        int n = std::min(frameSize, av_audio_fifo_size(t.fifo.get()));
        AVFrame* f = t.soundFrame.get();
        av_frame_unref(f);
        f->nb_samples = n;
        f->format = c->sample_fmt;
        f->sample_rate = c->sample_rate;
        if (av_channel_layout_copy(&f->ch_layout, &c->ch_layout) < 0 || av_frame_get_buffer(f, 0) < 0)
            return failure(encodeError("out of memory"));
        av_audio_fifo_read(t.fifo.get(), reinterpret_cast<void**>(f->data), n);
        f->pts = t.nextSample;
        t.nextSample += n;
        int rc = avcodec_send_frame(c, f);
        if (rc < 0)
            return failure(encodeError("sound not encoded", rc));
        if (auto r = drain(t, false); !r)
            return r;
    }
    return {};
}

Result<void, MediaError> Mp4Writer::writeSound(int track, const std::int16_t* samples, std::size_t frames, int rate,
                                               int channels, double seconds) {
    if (!begun_ || finished_ || track < 0 || track >= static_cast<int>(tracks_.size()))
        return failure(encodeError("sound not accepted"));
    Track& t = *tracks_[track];
    if (t.kind != Track::sound || rate <= 0 || channels < 1 || channels > 8)
        return failure(encodeError("sound not accepted"));
    AVCodecContext* c = t.encoder.get();
    // The resampler keeps samples between calls, so it is replaced only when the input's rate or
    // channel count changes.
    if (!t.resampler || t.inRate != rate || t.inChannels != channels) {
        AVChannelLayout in{};
        av_channel_layout_default(&in, channels);
        SwrContext* swr = nullptr;
        if (swr_alloc_set_opts2(&swr, &c->ch_layout, c->sample_fmt, c->sample_rate, &in, AV_SAMPLE_FMT_S16, rate, 0,
                                nullptr) < 0 ||
            swr_init(swr) < 0) {
            swr_free(&swr);
            return failure(encodeError("no resampler"));
        }
        t.resampler.reset(swr);
        t.inRate = rate;
        t.inChannels = channels;
    }
    std::size_t skip = 0;
    if (t.nextSample < 0) {
        // The first sound fixes where the track starts; what lies before the session start is dropped.
        if (seconds < 0)
            skip = std::min(frames, static_cast<std::size_t>(std::llround(-seconds * rate)));
        // Start in encoder samples: 0.5 s at 44100 Hz gives 22050. From then on the pts grows by
        // the samples encoded, and `seconds` of later calls is not used.
        t.nextSample = seconds > 0 ? std::llround(seconds * c->sample_rate) : 0;
    }
    if (skip >= frames)
        return {};
    // The input is interleaved, hence one plane; the encoder takes one float plane per channel,
    // built below.
    const std::uint8_t* in[1] = {reinterpret_cast<const std::uint8_t*>(samples + skip * channels)};
    int inFrames = static_cast<int>(frames - skip);
    // An upper bound that includes samples the resampler still holds; swr_convert returns the real
    // count.
    int outMax = swr_get_out_samples(t.resampler.get(), inFrames);
    if (outMax <= 0)
        return {};
    std::vector<std::vector<float>> planes(c->ch_layout.nb_channels, std::vector<float>(outMax));
    std::vector<std::uint8_t*> out;
    for (auto& p : planes)
        out.push_back(reinterpret_cast<std::uint8_t*>(p.data()));
    int got = swr_convert(t.resampler.get(), out.data(), outMax, in, inFrames);
    if (got < 0)
        return failure(encodeError("sound not resampled", got));
    if (got > 0 && av_audio_fifo_write(t.fifo.get(), reinterpret_cast<void**>(out.data()), got) < got)
        return failure(encodeError("out of memory"));
    return encodeSoundFrames(t, false);
}

// Changes the caller's packet in place, and av_interleaved_write_frame takes over its data
// reference, so the caller must not expect to use its contents afterwards.
Result<void, MediaError> Mp4Writer::writeCopy(int track, AVPacket* packet, AVRational timeBase) {
    if (!begun_ || finished_ || track < 0 || track >= static_cast<int>(tracks_.size()) || !packet)
        return failure(encodeError("packet not accepted"));
    Track& t = *tracks_[track];
    packet->stream_index = t.stream->index;
    av_packet_rescale_ts(packet, timeBase, t.stream->time_base);
    // The byte position in the source means nothing in the new file; -1 marks it as unknown.
    packet->pos = -1;
    int rc = av_interleaved_write_frame(oc_, packet);
    if (rc < 0)
        return failure(encodeError("packet not written", rc));
    return {};
}

Result<void, MediaError> Mp4Writer::finish() {
    if (!begun_ || finished_)
        return failure(encodeError("not writing"));
    // Set before any work, so a finish() that fails midway cannot be repeated and no more data is
    // accepted.
    finished_ = true;
    for (auto& t : tracks_) {
        if (t->kind == Track::copy)
            continue;
        if (t->kind == Track::sound)
            if (auto r = encodeSoundFrames(*t, true); !r)
                return r;
        // A null frame tells the encoder that no more input comes, so it hands out what it still
        // holds. It must follow the remaining fifo samples, because nothing can be sent after it.
        avcodec_send_frame(t->encoder.get(), nullptr);
        if (auto r = drain(*t, true); !r)
            return r;
    }
    // Must come after every track's last packet: it writes out the packets still queued for
    // interleaving, and then the index.
    int rc = av_write_trailer(oc_);
    if (rc < 0)
        return failure(encodeError("file not closed", rc));
    // Closing flushes buffered bytes, so a write error such as a full disk may show only here.
    rc = avio_closep(&oc_->pb);
    if (rc < 0)
        return failure(encodeError("file not closed", rc));
    return {};
}

} // namespace ffmedia
