// Decoding through libavformat/libavcodec over an in-memory buffer, resampling with libswresample.
#include "media/audio/AudioFileReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

// Containers a voice message can arrive in, and the audio codecs inside them.
constexpr const char* kFormats = "aac,mov,mp4,m4a,3gp,3g2,mj2,wav,mp3";
// Both lists reach FFmpeg as whitelists in open(). Supporting another kind of file needs its
// container in kFormats and its decoder here, otherwise the open fails.
constexpr const char* kCodecs = "aac,aac_fixed,pcm_s16le,pcm_s16be,pcm_u8,pcm_f32le,mp3,mp3float";
constexpr int kIoBufferSize = 4096;
constexpr const char* kTooLong = "the file takes too long to read";
// The open and each packet get this long: FFmpeg's work on a file that lies about its contents is interrupted (its
// interrupt callback, and the input refuses to move) and the decoding fails.
constexpr auto kBudget = std::chrono::seconds(1);

// A read cursor over bytes it does not own, so the caller's vector must outlive the decoding.
// FFmpeg gets the same object for input and for its interrupt callback, so one deadline governs
// both. pos never exceeds size: readPacket clamps its copies and seekInput refuses targets outside
// the data, which keeps size - pos from wrapping.
struct MemoryInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    // Without a startBudget() call the deadline is never reached.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    void startBudget() { deadline = std::chrono::steady_clock::now() + kBudget; }
    bool overBudget() const { return std::chrono::steady_clock::now() > deadline; }
    static int interrupted(void* opaque) { return static_cast<const MemoryInput*>(opaque)->overBudget() ? 1 : 0; }
};

// Hands FFmpeg the next stretch of the buffer. With 10000 bytes and requests of 4096 it returns
// 4096, 4096 and 1808, then AVERROR_EOF, because the end must be reported as that code and not as
// a count of zero.
int readPacket(void* opaque, std::uint8_t* buf, int bufSize) {
    auto* in = static_cast<MemoryInput*>(opaque);
    if (in->overBudget())
        return AVERROR_EXIT;
    const std::size_t left = in->size - in->pos;
    if (left == 0)
        return AVERROR_EOF;
    const std::size_t n = std::min<std::size_t>(left, static_cast<std::size_t>(bufSize));
    std::memcpy(buf, in->data + in->pos, n);
    in->pos += n;
    return static_cast<int>(n);
}

std::int64_t seekInput(void* opaque, std::int64_t offset, int whence) {
    auto* in = static_cast<MemoryInput*>(opaque);
    // A size query, not a move: it leaves pos alone and is answered even when the budget is spent.
    if (whence & AVSEEK_SIZE)
        return static_cast<std::int64_t>(in->size);
    if (in->overBudget())
        return AVERROR_EXIT;
    std::int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = static_cast<std::int64_t>(in->pos);
            break;
        case SEEK_END:
            base = static_cast<std::int64_t>(in->size);
            break;
        default:
            return -1;
    }
    // With size 1000, SEEK_END and offset -100 give 900. Target 1000 is accepted and makes the
    // next read report the end; 1001 is refused and pos stays where it was.
    const std::int64_t target = base + offset;
    if (target < 0 || target > static_cast<std::int64_t>(in->size))
        return -1;
    in->pos = static_cast<std::size_t>(target);
    return target;
}

// avio_context_free leaves the I/O buffer allocated, so it goes first. It is taken from the
// context because FFmpeg may have replaced the one that open() allocated.
struct IoDeleter {
    void operator()(AVIOContext* io) const {
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};
// FFmpeg's release functions take the address of a pointer and null it; here and in the deleters
// below that pointer is the by-value parameter, which is enough.
struct FormatDeleter {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrDeleter {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

// Lack of memory and a spent time budget also come back as AudioErrorNotAudio; only the text tells
// them apart.
Failure<AudioError> notAudio(const std::string& why) {
    return failure(makeAudioError(AudioErrorNotAudio, "not decodable audio: " + why));
}

// Decoding state for one call; the members are released in reverse order of creation.
class Decoding {
public:
    Decoding(int rate, int channels, const AudioDecodeLimits& limits) : limits_(limits) {
        out_.sampleRate = rate;
        out_.channels = channels;
    }

    // Good for one call per object, since the result is moved out of out_. FFmpeg keeps the
    // address of input_, so the object must also stay in place while it works.
    Result<PcmAudio, AudioError> run(const std::vector<std::uint8_t>& bytes) {
        input_ = MemoryInput{bytes.data(), bytes.size()};
        if (auto opened = open(); !opened)
            return failure(opened.error());
        if (auto read = readAll(); !read)
            return failure(read.error());
        // Reached when every packet was rejected, or when the audio was no longer than the encoder
        // delay that convert() drops.
        if (out_.samples.empty())
            return notAudio("no samples");
        return std::move(out_);
    }

private:
    Result<void, AudioError> open() {
        // The buffer must come from av_malloc because FFmpeg may free or replace it itself. Until
        // avio_alloc_context succeeds it has no other owner, hence the explicit av_free below.
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
        if (!buffer)
            return notAudio("out of memory");
        io_.reset(avio_alloc_context(buffer, kIoBufferSize, 0, &input_, readPacket, nullptr, seekInput));
        if (!io_) {
            av_free(buffer);
            return notAudio("out of memory");
        }
        AVFormatContext* fmt = avformat_alloc_context();
        if (!fmt)
            return notAudio("out of memory");
        fmt->pb = io_.get();
        // Tells FFmpeg that pb belongs to the caller, so closing the format leaves the context to
        // io_ and it is not freed twice.
        fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
        // Probing is bounded in bytes (64 KiB) and in stream time (AV_TIME_BASE is one second, so
        // two seconds).
        fmt->probesize = 64 * 1024;
        fmt->max_analyze_duration = 2 * AV_TIME_BASE;
        // The context frees its whitelists with FFmpeg's allocator, so it needs copies and not the
        // constants themselves.
        fmt->format_whitelist = av_strdup(kFormats);
        fmt->codec_whitelist = av_strdup(kCodecs);
        fmt->interrupt_callback = {&MemoryInput::interrupted, &input_};
        // Started once for both the open and the stream analysis below, which therefore share one
        // second.
        input_.startBudget();
        // avformat_open_input frees the context itself when it fails.
        if (avformat_open_input(&fmt, nullptr, nullptr, nullptr) < 0)
            return notAudio(input_.overBudget() ? kTooLong : "unknown container");
        format_.reset(fmt);
        if (avformat_find_stream_info(format_.get(), nullptr) < 0)
            return notAudio(input_.overBudget() ? kTooLong : "no stream information");
        const AVCodec* codec = nullptr;
        // Chooses one audio stream and its decoder. readAll() later compares packets with this
        // index, so video or cover art in the same container is ignored.
        stream_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        if (stream_ < 0 || !codec)
            return notAudio("no audio stream");
        codec_.reset(avcodec_alloc_context3(codec));
        if (!codec_ || avcodec_parameters_to_context(codec_.get(), format_->streams[stream_]->codecpar) < 0)
            return notAudio("bad codec parameters");
        if (avcodec_open2(codec_.get(), codec, nullptr) < 0)
            return notAudio("codec does not open");
        // An ADTS stream keeps no record of the encoder's priming frame; AAC encoders (ours and the phones') put
        // one 1024-sample frame of delay in front, which is dropped so that lengths match what was recorded.
        if (std::strcmp(format_->iformat->name, "aac") == 0 && codec_->codec_id == AV_CODEC_ID_AAC)
            primingFrames_ = 1024;
        return {};
    }

    // Built from a decoded frame rather than from the container's header, so it follows what the
    // decoder really produces. The range check comes first because the rate is a divisor below.
    Result<void, AudioError> makeResampler(const AVFrame& frame) {
        if (frame.sample_rate <= 0 || frame.sample_rate > 384000 || frame.ch_layout.nb_channels <= 0 ||
            frame.ch_layout.nb_channels > 8)
            return notAudio("bad frame format");
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, out_.channels);
        SwrContext* swr = nullptr;
        const int made = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, out_.sampleRate,
                                             const_cast<AVChannelLayout*>(&frame.ch_layout),
                                             static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&outLayout);
        if (made < 0 || !swr)
            return notAudio("cannot resample");
        swr_.reset(swr);
        if (swr_init(swr_.get()) < 0)
            return notAudio("cannot resample");
        // inRate_ is still 0 only for the first resampler, so a format change midway does not drop
        // the delay a second time. The delay is scaled to the output rate: 1024 frames at 44100 Hz
        // become 185.76 at 8000 Hz, rounded to 186.
        if (primingFrames_ > 0 && inRate_ == 0)
            skipOutFrames_ = static_cast<std::size_t>(
                std::llround(static_cast<double>(primingFrames_) * out_.sampleRate / frame.sample_rate));
        inRate_ = frame.sample_rate;
        inChannels_ = frame.ch_layout.nb_channels;
        inFormat_ = frame.format;
        return {};
    }

    // Converts one decoded frame (or flushes the resampler for a null frame) into the output.
    Result<void, AudioError> convert(const AVFrame* frame) {
        if (frame) {
            if (!swr_ || frame->sample_rate != inRate_ || frame->ch_layout.nb_channels != inChannels_ ||
                frame->format != inFormat_) {
                // A stream whose format changes midway restarts the resampler; its buffered tail is dropped.
                if (auto made = makeResampler(*frame); !made)
                    return made;
            }
        } else if (!swr_) {
            return {};
        }
        const int inSamples = frame ? frame->nb_samples : 0;
        // An upper bound that includes what the resampler still holds from earlier frames. The
        // output grows by this much and is cut back to the real count after the conversion.
        const std::int64_t room = swr_get_out_samples(swr_.get(), inSamples);
        if (room <= 0)
            return {};
        const std::size_t before = out_.samples.size();
        out_.samples.resize(before + static_cast<std::size_t>(room) * out_.channels);
        // Taken after the resize, which may move the samples. Interleaved 16-bit output needs just
        // this one plane.
        std::uint8_t* outPlane = reinterpret_cast<std::uint8_t*>(out_.samples.data() + before);
        const int got =
            swr_convert(swr_.get(), &outPlane, static_cast<int>(room),
                        frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr, inSamples);
        // A failed conversion gives a negative count, treated as zero, so earlier samples stay. In
        // mono, 400 samples before, room for 200 and 186 produced leave 586.
        out_.samples.resize(before + static_cast<std::size_t>(std::max(got, 0)) * out_.channels);
        // The delay can span several calls. With 186 frames to drop and 170 produced, all 170 go
        // and 16 remain for the next call; until the count reaches zero the front of out_ is still
        // the start of the stream.
        if (skipOutFrames_ > 0) {
            const std::size_t drop = std::min(skipOutFrames_, out_.frameCount());
            out_.samples.erase(out_.samples.begin(),
                               out_.samples.begin() + static_cast<std::ptrdiff_t>(drop * out_.channels));
            skipOutFrames_ -= drop;
        }
        // Checked after each frame, so an overlong file stops soon after passing the limit instead
        // of filling memory. Exactly maxSeconds is accepted.
        if (out_.duration() > limits_.maxSeconds)
            return failure(makeAudioError(AudioErrorTooLong, "audio is longer than the limit"));
        return {};
    }

    // One packet may yield no frame or several, so frames are taken until the decoder asks for
    // more input (EAGAIN) or has been emptied (EOF).
    Result<void, AudioError> drain() {
        while (true) {
            const int got = avcodec_receive_frame(codec_.get(), frame_.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return {};
            if (got < 0)
                return {}; // a damaged frame ends nothing: the next packet may decode
            auto converted = convert(frame_.get());
            av_frame_unref(frame_.get());
            if (!converted)
                return converted;
        }
    }

    Result<void, AudioError> readAll() {
        packet_.reset(av_packet_alloc());
        frame_.reset(av_frame_alloc());
        if (!packet_ || !frame_)
            return notAudio("out of memory");
        // The budget restarts before every read, so a long file is not cut off as long as each
        // single read is quick.
        for (input_.startBudget(); av_read_frame(format_.get(), packet_.get()) >= 0; input_.startBudget()) {
            if (packet_->stream_index == stream_) {
                // A packet the decoder rejects is skipped, as a player skips a damaged frame.
                avcodec_send_packet(codec_.get(), packet_.get());
                if (auto drained = drain(); !drained) {
                    av_packet_unref(packet_.get());
                    return drained;
                }
            }
            av_packet_unref(packet_.get());
        }
        // The loop ends on any read failure, including the normal end of the file. The deadline is
        // still that of the last read, which tells a timeout from an end; other failures keep what
        // was decoded so far.
        if (input_.overBudget())
            return notAudio(kTooLong);
        // A null packet makes the decoder release the frames it holds back. They must pass through
        // the resampler before convert(nullptr) empties it, or the tail would be lost.
        avcodec_send_packet(codec_.get(), nullptr);
        if (auto drained = drain(); !drained)
            return drained;
        return convert(nullptr);
    }

    AudioDecodeLimits limits_;
    PcmAudio out_;
    // Declaration order matters: format_ closes before io_, which it reads through, and io_ goes
    // before input_, which its callbacks use.
    MemoryInput input_{nullptr, 0};
    std::unique_ptr<AVIOContext, IoDeleter> io_;
    std::unique_ptr<AVFormatContext, FormatDeleter> format_;
    std::unique_ptr<AVCodecContext, CodecDeleter> codec_;
    std::unique_ptr<SwrContext, SwrDeleter> swr_;
    std::unique_ptr<AVPacket, PacketDeleter> packet_;
    std::unique_ptr<AVFrame, FrameDeleter> frame_;
    int stream_ = -1;
    int inRate_ = 0;
    int inChannels_ = 0;
    int inFormat_ = -1;
    int primingFrames_ = 0;         // input frames of encoder delay at the start of the stream
    std::size_t skipOutFrames_ = 0; // output frames still to drop for that delay
};

// The log level is process-wide. The static initializer runs once even when several threads decode
// at the same time.
void quietFFmpegOnce() {
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)quiet;
}

} // namespace

Result<PcmAudio, AudioError> AudioFileReader::decode(const std::vector<std::uint8_t>& bytes, int sampleRate,
                                                     int channels, const AudioDecodeLimits& limits) {
    quietFFmpegOnce();
    if (sampleRate < 1000 || sampleRate > 192000 || channels < 1 || channels > 2)
        return failure(makeAudioError(AudioErrorBadArgument, "unsupported output rate or channel count"));
    if (bytes.size() > limits.maxBytes)
        return failure(makeAudioError(AudioErrorTooLarge, "audio data is larger than the limit"));
    if (bytes.empty())
        return failure(makeAudioError(AudioErrorNotAudio, "not decodable audio: empty"));
    return Decoding(sampleRate, channels, limits).run(bytes);
}

Result<std::vector<std::uint8_t>, AudioError> AudioFileReader::readFile(const std::string& path, std::size_t maxBytes) {
    struct stat st {};
    // Directories, pipes and devices count as missing, so the open below cannot block on a pipe.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return failure(makeAudioError(AudioErrorFileMissing, "no audio file at " + path));
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return failure(makeAudioError(AudioErrorTooLarge, "audio file is larger than the limit: " + path));
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return failure(makeAudioError(AudioErrorFileMissing, "cannot open " + path));
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[64 * 1024];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        // Checked again while reading because the file may have grown since stat. With a limit of
        // 100000, a first chunk of 65536 fits and a second full one is refused.
        if (bytes.size() + n > maxBytes)
            return failure(makeAudioError(AudioErrorTooLarge, "audio file is larger than the limit: " + path));
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

Result<PcmAudio, AudioError> AudioFileReader::decodeFile(const std::string& path, int sampleRate, int channels,
                                                         const AudioDecodeLimits& limits) {
    auto bytes = readFile(path, limits.maxBytes);
    if (!bytes)
        return failure(bytes.error());
    return decode(*bytes, sampleRate, channels, limits);
}

Result<double, AudioError> AudioFileReader::durationOfFile(const std::string& path, const AudioDecodeLimits& limits) {
    // Decoding at a low mono rate keeps the measuring cheap; the length does not depend on the output rate.
    auto pcm = decodeFile(path, 8000, 1, limits);
    // A file longer than maxSeconds gives AudioErrorTooLong here, not a shortened length.
    if (!pcm)
        return failure(pcm.error());
    return pcm->duration();
}
