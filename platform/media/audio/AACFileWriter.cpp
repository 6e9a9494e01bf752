// AAC-LC encoding with FFmpeg's native encoder into the ADTS muxer.
#include "media/audio/AACFileWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

// Turns interleaved 16-bit samples into AAC packets and has FFmpeg's muxer write them to a file.
// Opening sets up muxer, encoder, file, header and one reusable frame, in that order. Samples then
// collect in a pending buffer, and each time a full encoder frame is there it is converted to
// planar float, sent to the encoder, and the packets that come out are written. Finishing pads the
// rest, drains the encoder and closes the file. The state owns the FFmpeg objects, so an early
// error return releases whatever had been allocated by then.
struct AACFileWriter::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    std::vector<std::int16_t> pending; // interleaved samples waiting for a full encoder frame
    int channels = 1;
    std::int64_t pts = 0;
    bool headerWritten = false;
    bool finished = false;

    ~State() {
        // The trailer may only follow a written header and needs the file still open, so it comes
        // before avio_closep, which in turn needs the format context freed below it. Samples still
        // pending, and frames the encoder holds back, are not written here; only finish does that.
        if (format && headerWritten && !finished)
            av_write_trailer(format);
        if (format && format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
        avcodec_free_context(&codec);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
};

namespace {
Failure<AudioError> encoderError(const std::string& what) {
    return failure(makeAudioError(AudioErrorEncoder, "AAC encoder: " + what));
}

// Creates (or empties) the file with mode 0600; an existing file others may read is made 0600.
bool createPrivateFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st {};
    // The mode given to open applies only to a file it creates. The mask picks the group and other
    // bits: 0644 & 077 is 044, so such a file is narrowed to 0600.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0)
        (void)::fchmod(fd, 0600);
    ::close(fd);
    return true;
}
} // namespace

AACFileWriter::AACFileWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}
AACFileWriter::~AACFileWriter() = default;

Result<std::unique_ptr<AACFileWriter>, AudioError> AACFileWriter::open(const std::string& path, int sampleRate,
                                                                       int channels, int bitRate) {
    if (path.empty() || sampleRate < 8000 || sampleRate > 96000 || channels < 1 || channels > 2)
        return failure(makeAudioError(AudioErrorBadArgument, "unsupported AAC rate, channel count or path"));
    // Runs once per process, at the first open with valid arguments; the log level is global to
    // FFmpeg, so it affects its other users too.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_FATAL); // FFmpeg's encoder statistics are not ours to print
        return true;
    }();
    (void)quiet;
    auto s = std::make_unique<State>();
    s->channels = channels;
    if (avformat_alloc_output_context2(&s->format, nullptr, "adts", path.c_str()) < 0 || !s->format)
        return encoderError("no ADTS muxer");
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec)
        return encoderError("no AAC encoder");
    s->codec = avcodec_alloc_context3(codec);
    s->stream = avformat_new_stream(s->format, nullptr);
    s->frame = av_frame_alloc();
    s->packet = av_packet_alloc();
    if (!s->codec || !s->stream || !s->frame || !s->packet)
        return encoderError("out of memory");
    // The native AAC encoder takes planar float, one plane per channel, which is why encodeFrame
    // has to convert and de-interleave.
    s->codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    s->codec->sample_rate = sampleRate;
    av_channel_layout_default(&s->codec->ch_layout, channels);
    s->codec->bit_rate = bitRate > 0 ? bitRate : 32000 * channels;
    s->codec->time_base = AVRational{1, sampleRate};
    // The range check above lets through rates such as 9000 that AAC does not define; those are
    // refused here, before the file is touched.
    if (avcodec_open2(s->codec, codec, nullptr) < 0)
        return encoderError("encoder does not open");
    // Has to follow avcodec_open2: opening fills in the codec's extradata, from which the ADTS
    // muxer builds its frame headers.
    if (avcodec_parameters_from_context(s->stream->codecpar, s->codec) < 0)
        return encoderError("bad stream parameters");
    s->stream->time_base = s->codec->time_base;
    // The recording is the app's alone: made 0600 before FFmpeg opens it (which keeps an existing file's mode).
    if (!createPrivateFile(path) || avio_open(&s->format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        return failure(makeAudioError(AudioErrorEncoder, "cannot create " + path));
    if (avformat_write_header(s->format, nullptr) < 0)
        return encoderError("cannot write the header");
    s->headerWritten = true;
    // Format, sample count and layout must be set before av_frame_get_buffer, which sizes the
    // planes from them. frame_size is known only once the encoder is open.
    s->frame->format = AV_SAMPLE_FMT_FLTP;
    s->frame->sample_rate = sampleRate;
    s->frame->nb_samples = s->codec->frame_size;
    if (av_channel_layout_copy(&s->frame->ch_layout, &s->codec->ch_layout) < 0 || av_frame_get_buffer(s->frame, 0) < 0)
        return encoderError("out of memory");
    return std::unique_ptr<AACFileWriter>(new AACFileWriter(std::move(s)));
}

// With flush false it consumes exactly one frame from the front of pending, so the caller must
// make sure that frame_size * channels samples are there. With flush true it sends no samples and
// ends the encoder's input, after which the encoder takes no more frames.
Result<void, AudioError> AACFileWriter::encodeFrame(bool flush) {
    State& s = *state_;
    AVFrame* input = nullptr;
    if (!flush) {
        const int frameSize = s.codec->frame_size;
        // The encoder may still hold a reference to the buffers of the previous call; this gives
        // the frame its own copy in that case, so the loop does not overwrite audio in use.
        if (av_frame_make_writable(s.frame) < 0)
            return encoderError("frame not writable");
        for (int c = 0; c < s.channels; ++c) {
            auto* plane = reinterpret_cast<float*>(s.frame->extended_data[c]);
            // Sample i of channel c sits at i * channels + c: in stereo, sample 3 of the right
            // channel is at index 7. Dividing by 32768 maps -32768 to -1.0 and 16384 to 0.5.
            for (int i = 0; i < frameSize; ++i)
                plane[i] = static_cast<float>(s.pending[static_cast<std::size_t>(i * s.channels + c)]) / 32768.0f;
        }
        s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<std::ptrdiff_t>(frameSize * s.channels));
        // Timestamps count samples per channel, matching the time base of 1 / sampleRate; with
        // 1024-sample frames they run 0, 1024, 2048.
        s.frame->pts = s.pts;
        s.pts += frameSize;
        input = s.frame;
    }
    if (avcodec_send_frame(s.codec, input) < 0)
        return encoderError("frame refused");
    // One frame in may give no packet or several, so packets are taken until the encoder wants
    // more input (EAGAIN) or is drained (EOF). Emptying it each time also keeps it ready to accept
    // the next frame.
    while (true) {
        const int got = avcodec_receive_packet(s.codec, s.packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return {};
        if (got < 0)
            return encoderError("encoding failed");
        // The muxer may have replaced the stream's time base while writing the header, so the
        // packet times are converted to the one now in force.
        av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        const int written = av_interleaved_write_frame(s.format, s.packet);
        av_packet_unref(s.packet);
        if (written < 0)
            return encoderError("cannot write (disk full?)");
    }
}

Result<void, AudioError> AACFileWriter::write(const std::int16_t* samples, std::size_t count) {
    State& s = *state_;
    if (s.finished)
        return encoderError("writer already finished");
    // Dropping the ragged tail keeps the channels aligned for later calls: 5 stereo samples count
    // as 4, giving 2 frames.
    count -= count % static_cast<std::size_t>(s.channels);
    s.pending.insert(s.pending.end(), samples, samples + count);
    frames_ += count / static_cast<std::size_t>(s.channels);
    const std::size_t frameSamples = static_cast<std::size_t>(s.codec->frame_size * s.channels);
    // Less than one encoder frame remains afterwards and waits for the next write or for finish.
    // With 1024-sample frames, 1500 mono samples encode one frame and leave 476.
    while (s.pending.size() >= frameSamples) {
        if (auto encoded = encodeFrame(false); !encoded)
            return encoded;
    }
    return {};
}

Result<void, AudioError> AACFileWriter::finish() {
    State& s = *state_;
    if (s.finished)
        return {};
    if (!s.pending.empty()) {
        // The last partial frame is padded with silence; the decoder's length then rounds up to a whole frame.
        const std::size_t frameSamples = static_cast<std::size_t>(s.codec->frame_size * s.channels);
        // pending is shorter than a frame here, because write encodes the full ones, so resize
        // only adds zeros: 476 samples grow by 548 to 1024.
        s.pending.resize(frameSamples, 0);
        if (auto encoded = encodeFrame(false); !encoded)
            return encoded;
    }
    if (auto flushed = encodeFrame(true); !flushed)
        return flushed;
    // Set before the trailer is written, so that the destructor does not write it a second time if
    // this attempt fails.
    s.finished = true;
    if (av_write_trailer(s.format) < 0)
        return encoderError("cannot write the trailer");
    // Buffered bytes may reach the disk only now, so a failed close is reported as an error. The
    // pointer is cleared as well, and the destructor does not close again.
    if (avio_closep(&s.format->pb) < 0)
        return encoderError("cannot close the file");
    return {};
}

Result<void, AudioError> AACFileWriter::writeFile(const std::string& path, const PcmAudio& pcm, int bitRate) {
    auto writer = open(path, pcm.sampleRate, pcm.channels, bitRate);
    if (!writer)
        return failure(writer.error());
    if (auto written = (*writer)->write(pcm.samples.data(), pcm.samples.size()); !written)
        return written;
    return (*writer)->finish();
}
