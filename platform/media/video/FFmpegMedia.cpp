#include "media/video/FFmpegMedia.h"
#include "media/video/Mp4SampleTables.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <cairo.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ffmedia {

namespace {

constexpr int kIoBufferSize = 64 * 1024;
constexpr int kMaxBrokenPackets = 64;
constexpr const char* kTooLong = "the movie takes too long to read";

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

std::string percentDecoded(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

bool withinCanvas(int w, int h) {
    return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide && std::int64_t(w) * h <= kMaxPicturePixels;
}

MediaError notAMovie(const std::string& why) {
    return makeMediaError(AVErrorFileFormatNotRecognized, "Cannot Open", why);
}

AVFormatContext* newFormatContext() {
    AVFormatContext* fmt = avformat_alloc_context();
    if (!fmt)
        return nullptr;
    fmt->format_whitelist = av_strdup(kFormats);
    fmt->codec_whitelist = av_strdup(kCodecs);
    fmt->probesize = 1 << 20;
    fmt->max_analyze_duration = 5 * AV_TIME_BASE;
    return fmt;
}

} // namespace

// Every callback refuses to move once the demuxer's time budget has run out, so FFmpeg stops even where it does not
// ask its interrupt callback.
struct SourceCallbacks {
    static int readFile(void* opaque, std::uint8_t* buf, int size) {
        auto* d = static_cast<Demuxer*>(opaque);
        if (d->overBudget())
            return AVERROR_EXIT;
        std::size_t n = std::fread(buf, 1, static_cast<std::size_t>(size), d->file_);
        if (n == 0)
            return AVERROR_EOF;
        return static_cast<int>(n);
    }
    static std::int64_t seekFile(void* opaque, std::int64_t offset, int whence) {
        auto* d = static_cast<Demuxer*>(opaque);
        if (whence & AVSEEK_SIZE) {
            struct stat st {};
            return fstat(fileno(d->file_), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
        }
        if (d->overBudget())
            return AVERROR_EXIT;
        if (fseeko(d->file_, offset, whence & ~AVSEEK_FORCE) != 0)
            return -1;
        return ftello(d->file_);
    }
    static int read(void* opaque, std::uint8_t* buf, int size) {
        auto* d = static_cast<Demuxer*>(opaque);
        if (d->overBudget())
            return AVERROR_EXIT;
        int n = d->source_->read(d->sourcePosition_, buf, size);
        if (n == 0)
            return AVERROR_EOF;
        if (n > 0)
            d->sourcePosition_ += n;
        return n;
    }
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* d = static_cast<Demuxer*>(opaque);
        std::int64_t length = d->source_->length();
        if (whence & AVSEEK_SIZE)
            return length;
        if (d->overBudget())
            return AVERROR_EXIT;
        std::int64_t to = -1;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                to = offset;
                break;
            case SEEK_CUR:
                to = d->sourcePosition_ + offset;
                break;
            case SEEK_END:
                to = length >= 0 ? length + offset : -1;
                break;
            default:
                break;
        }
        if (to < 0)
            return -1;
        d->sourcePosition_ = to;
        return to;
    }
};

void Demuxer::startBudget() {
    deadline_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                       std::chrono::duration<double>(budgetSeconds_));
}

bool Demuxer::overBudget() const {
    return std::chrono::steady_clock::now() > deadline_;
}

int Demuxer::interrupted(void* opaque) {
    return static_cast<const Demuxer*>(opaque)->overBudget() ? 1 : 0;
}

void Demuxer::watch(AVFormatContext* fmt) {
    fmt->interrupt_callback.callback = &Demuxer::interrupted;
    fmt->interrupt_callback.opaque = this;
}

bool Demuxer::indexFitsTheFile() const {
    const std::int64_t length = fmt_->pb ? avio_size(fmt_->pb) : -1;
    if (length <= 0)
        return true;
    for (unsigned i = 0; i < fmt_->nb_streams; ++i) {
        AVStream* st = fmt_->streams[i];
        const int entries = avformat_index_get_entries_count(st);
        if (entries > length)
            return false;
        std::int64_t bytes = 0;
        for (int e = 0; e < entries; ++e) {
            bytes += avformat_index_get_entry(st, e)->size;
            if (bytes > length)
                return false;
        }
    }
    return true;
}

bool Demuxer::sampleTablesFit() {
    if (file_) {
        const int fd = fileno(file_);
        struct stat st {};
        if (fstat(fd, &st) != 0)
            return true;
        return sampleTablesFitTheFile(
            [fd](std::int64_t offset, std::uint8_t* buffer, int size) {
                return static_cast<int>(::pread(fd, buffer, static_cast<std::size_t>(size), offset));
            },
            st.st_size);
    }
    if (!source_)
        return true;
    // Within the open's time budget: once it has run out the tables are left to FFmpeg, whose open then fails.
    auto readAt = [this](std::int64_t offset, std::uint8_t* buffer, int size) {
        return overBudget() ? -1 : source_->read(offset, buffer, size);
    };
    std::uint8_t first[8];
    if (readAt(0, first, 8) < 8) // a source learns its length with its first bytes
        return true;
    return sampleTablesFitTheFile(readAt, source_->length());
}

bool Demuxer::useCustomIo(AVFormatContext* fmt, int (*read)(void*, std::uint8_t*, int),
                          std::int64_t (*seek)(void*, std::int64_t, int)) {
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
    io_ = buffer ? avio_alloc_context(buffer, kIoBufferSize, 0, this, read, nullptr, seek) : nullptr;
    if (!io_) {
        av_free(buffer);
        avformat_free_context(fmt);
        return false;
    }
    fmt->pb = io_;
    fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Nested opens (external data references) have no protocol at all to reach.
    fmt->protocol_whitelist = av_strdup("none");
    return true;
}

Result<std::unique_ptr<Demuxer>, MediaError> Demuxer::open(std::shared_ptr<ByteSource> source, double budgetSeconds) {
    quietLogs();
    if (!source)
        return failure(makeMediaError(AVErrorFileNotFound, "Cannot Open", "no source"));
    std::unique_ptr<Demuxer> d(new Demuxer);
    d->source_ = std::move(source);
    d->budgetSeconds_ = budgetSeconds;
    AVFormatContext* fmt = newFormatContext();
    if (!fmt || !d->useCustomIo(fmt, SourceCallbacks::read, SourceCallbacks::seek))
        return failure(makeMediaError(AVErrorUnknown, "Cannot Open", "out of memory"));
    // Bytes from a source are probed briefly: an MPEG-4 index names its streams, and every byte read
    // ahead here is a byte the first picture waits for.
    fmt->probesize = 256 * 1024;
    fmt->max_analyze_duration = AV_TIME_BASE / 2;
    d->watch(fmt);
    d->startBudget();
    if (!d->sampleTablesFit()) {
        avformat_free_context(fmt);
        return failure(makeMediaError(AVErrorFileFailedToParse, "Cannot Open", "the index names more than the file"));
    }
    int rc = avformat_open_input(&fmt, nullptr, nullptr, nullptr);
    if (rc < 0)
        return failure(notAMovie(d->overBudget() ? kTooLong : errorText(rc)));
    d->fmt_ = fmt;
    if (auto checked = d->readStreamInfo(); !checked)
        return failure(checked.error());
    return d;
}

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return text;
}

Result<MediaLocation, MediaError> locate(const std::string& url) {
    if (startsWith(url, "http://") || startsWith(url, "https://"))
        return MediaLocation{true, url};
    std::string path;
    if (startsWith(url, "file://")) {
        std::string rest = url.substr(7);
        // Only a file of this machine: "file:///path" or "file://localhost/path".
        if (startsWith(rest, "localhost/"))
            rest = rest.substr(9);
        if (!startsWith(rest, "/"))
            return failure(makeMediaError(AVErrorURLNotAllowed, "Cannot Open", "file address with a host"));
        path = percentDecoded(rest);
    } else if (startsWith(url, "/")) {
        path = url;
    } else {
        return failure(makeMediaError(AVErrorURLNotAllowed, "Cannot Open", "address not allowed: " + url));
    }
    return MediaLocation{false, path};
}

void quietLogs() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

Result<std::unique_ptr<Demuxer>, MediaError> Demuxer::open(const std::string& url) {
    quietLogs();
    auto where = locate(url);
    if (!where)
        return failure(where.error());
    std::unique_ptr<Demuxer> d(new Demuxer);
    AVFormatContext* fmt = newFormatContext();
    if (!fmt)
        return failure(makeMediaError(AVErrorUnknown, "Cannot Open", "out of memory"));
    AVDictionary* options = nullptr;
    if (where->remote) {
        fmt->protocol_whitelist = av_strdup(kRemoteProtocols);
        av_dict_set(&options, "rw_timeout", "15000000", 0);
        av_dict_set(&options, "reconnect", "0", 0);
    } else {
        struct stat st {};
        if (stat(where->target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            avformat_free_context(fmt);
            return failure(makeMediaError(AVErrorFileNotFound, "Cannot Open", "no file at " + where->target));
        }
        d->file_ = std::fopen(where->target.c_str(), "rb");
        if (!d->file_) {
            avformat_free_context(fmt);
            return failure(makeMediaError(AVErrorFileNotFound, "Cannot Open", "cannot read " + where->target));
        }
        if (!d->useCustomIo(fmt, SourceCallbacks::readFile, SourceCallbacks::seekFile))
            return failure(makeMediaError(AVErrorUnknown, "Cannot Open", "out of memory"));
    }
    d->budgetSeconds_ = where->remote ? kRemoteBudgetSeconds : kLocalBudgetSeconds;
    d->watch(fmt);
    d->startBudget();
    if (!where->remote && !d->sampleTablesFit()) {
        avformat_free_context(fmt);
        return failure(makeMediaError(AVErrorFileFailedToParse, "Cannot Open", "the index names more than the file"));
    }
    int rc = avformat_open_input(&fmt, where->remote ? where->target.c_str() : nullptr, nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) // avformat_open_input frees the context itself when it fails
        return failure(notAMovie(d->overBudget() ? kTooLong : errorText(rc)));
    d->fmt_ = fmt;
    if (auto checked = d->readStreamInfo(); !checked)
        return failure(checked.error());
    return d;
}

Result<void, MediaError> Demuxer::readStreamInfo() {
    for (unsigned i = 0; i < fmt_->nb_streams; ++i) {
        const AVCodecParameters* par = fmt_->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && (par->width || par->height) &&
            !withinCanvas(par->width, par->height))
            return failure(makeMediaError(AVErrorFileFailedToParse, "Cannot Open", "the picture is too large"));
    }
    // The probing decoders are held to the canvas too.
    std::vector<AVDictionary*> options(fmt_->nb_streams, nullptr);
    for (auto& o : options)
        av_dict_set_int(&o, "max_pixels", kMaxPicturePixels, 0);
    const int rc = avformat_find_stream_info(fmt_, options.data());
    for (auto& o : options)
        av_dict_free(&o);
    if (rc < 0)
        return failure(
            makeMediaError(AVErrorFileFailedToParse, "Cannot Open", overBudget() ? kTooLong : "no stream information"));
    if (!indexFitsTheFile())
        return failure(makeMediaError(AVErrorFileFailedToParse, "Cannot Open", "the index names more than the file"));
    return {};
}

Demuxer::~Demuxer() {
    if (fmt_)
        avformat_close_input(&fmt_);
    if (io_) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    if (file_)
        std::fclose(file_);
}

int Demuxer::firstStream(AVMediaType type) const {
    for (unsigned i = 0; i < fmt_->nb_streams; ++i) {
        const auto* par = fmt_->streams[i]->codecpar;
        if (par->codec_type != type)
            continue;
        if (type == AVMEDIA_TYPE_VIDEO && (par->width <= 0 || par->height <= 0))
            continue;
        if (fmt_->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC)
            continue;
        return static_cast<int>(i);
    }
    return -1;
}

CGAffineTransform Demuxer::transformOf(int stream) const {
    if (stream < 0 || stream >= static_cast<int>(fmt_->nb_streams))
        return CGAffineTransformIdentity;
    size_t size = 0;
    const auto* m = reinterpret_cast<const std::int32_t*>(
        av_stream_get_side_data(fmt_->streams[stream], AV_PKT_DATA_DISPLAYMATRIX, &size));
    if (!m || size < 9 * sizeof(std::int32_t))
        return CGAffineTransformIdentity;
    auto fixed = [](std::int32_t v) { return v / 65536.0; };
    CGAffineTransform t{fixed(m[0]), fixed(m[1]), fixed(m[3]), fixed(m[4]), fixed(m[6]), fixed(m[7])};
    // Entries that are a rounding away from 0 or 1 read as those.
    for (double* v : {&t.a, &t.b, &t.c, &t.d})
        if (std::fabs(*v - std::round(*v)) < 1e-4)
            *v = std::round(*v);
    return t;
}

double Demuxer::durationOf(int stream) const {
    if (stream >= 0 && stream < static_cast<int>(fmt_->nb_streams)) {
        const AVStream* st = fmt_->streams[stream];
        if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
            return st->duration * av_q2d(st->time_base);
    }
    return fmt_->duration != AV_NOPTS_VALUE && fmt_->duration > 0 ? fmt_->duration / double(AV_TIME_BASE) : 0;
}

Result<std::unique_ptr<StreamDecoder>, MediaError> StreamDecoder::open(Demuxer& demuxer, int stream) {
    if (stream < 0 || stream >= static_cast<int>(demuxer.format()->nb_streams))
        return failure(makeMediaError(AVErrorFileFailedToParse, "Cannot Decode", "no such stream"));
    const AVCodecParameters* par = demuxer.format()->streams[stream]->codecpar;
    if (par->codec_type == AVMEDIA_TYPE_VIDEO && !withinCanvas(par->width, par->height))
        return failure(makeMediaError(AVErrorFileFailedToParse, "Cannot Decode", "the picture is too large"));
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec)
        return failure(makeMediaError(AVErrorFileFormatNotRecognized, "Cannot Decode", "no decoder"));
    std::unique_ptr<StreamDecoder> d(new StreamDecoder);
    d->demuxer_ = &demuxer;
    d->stream_ = stream;
    d->codec_.reset(avcodec_alloc_context3(codec));
    d->packet_.reset(av_packet_alloc());
    if (!d->codec_ || !d->packet_ || avcodec_parameters_to_context(d->codec_.get(), par) < 0)
        return failure(makeMediaError(AVErrorFileFailedToParse, "Cannot Decode", "bad codec parameters"));
    d->codec_->pkt_timebase = demuxer.format()->streams[stream]->time_base;
    // Slices in parallel, never frames: frame threads hold back the first picture by one frame per thread, which a
    // single grab and a player's first picture would wait for.
    d->codec_->thread_count = 0;
    d->codec_->thread_type = FF_THREAD_SLICE;
    // The decoder refuses larger pictures whatever the stream declared (its parameter sets may say otherwise).
    d->codec_->max_pixels = kMaxPicturePixels;
    if (avcodec_open2(d->codec_.get(), codec, nullptr) < 0)
        return failure(makeMediaError(AVErrorFileFailedToParse, "Cannot Decode", "decoder does not open"));
    return d;
}

bool StreamDecoder::next(AVFrame* out) {
    demuxer_->startBudget();
    for (;;) {
        if (demuxer_->overBudget())
            return false;
        int rc = avcodec_receive_frame(codec_.get(), out);
        if (rc == 0)
            return true;
        if (rc == AVERROR_EOF || drained_)
            return false;
        if (rc != AVERROR(EAGAIN))
            return false;
        // Feed the next packet of our stream.
        for (;;) {
            rc = av_read_frame(demuxer_->format(), packet_.get());
            if (rc < 0) {
                drained_ = true;
                avcodec_send_packet(codec_.get(), nullptr);
                break;
            }
            if (packet_->stream_index != stream_) {
                av_packet_unref(packet_.get());
                continue;
            }
            rc = avcodec_send_packet(codec_.get(), packet_.get());
            av_packet_unref(packet_.get());
            if (rc < 0 && rc != AVERROR(EAGAIN) && ++brokenPackets_ > kMaxBrokenPackets)
                return false;
            break;
        }
    }
}

bool StreamDecoder::seek(double secondsTo) {
    demuxer_->startBudget();
    const AVStream* st = demuxer_->format()->streams[stream_];
    std::int64_t ts = static_cast<std::int64_t>(std::max(0.0, secondsTo) / av_q2d(st->time_base));
    if (st->start_time != AV_NOPTS_VALUE)
        ts += st->start_time;
    if (av_seek_frame(demuxer_->format(), stream_, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(demuxer_->format(), stream_, ts, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0)
        return false;
    avcodec_flush_buffers(codec_.get());
    drained_ = false;
    return true;
}

double StreamDecoder::seconds(std::int64_t pts) const {
    const AVStream* st = demuxer_->format()->streams[stream_];
    if (pts == AV_NOPTS_VALUE)
        return 0;
    if (st->start_time != AV_NOPTS_VALUE)
        pts -= st->start_time;
    return pts * av_q2d(st->time_base);
}

namespace {

struct Box {
    int w, h;
};

Box turnedSize(int w, int h, const CGAffineTransform* t) {
    if (!t)
        return {w, h};
    double bw = std::fabs(t->a * w) + std::fabs(t->c * h);
    double bh = std::fabs(t->b * w) + std::fabs(t->d * h);
    return {std::max(1, static_cast<int>(std::lround(bw))), std::max(1, static_cast<int>(std::lround(bh)))};
}

// The scaler of the last conversion and the padded frame it wrote, kept for the next conversion of the same sizes
// and format (a camera or a player converts every picture alike). One is kept for the process, taken by one
// conversion at a time: a conversion that finds it taken, or that converts other sizes, works with one of its own.
struct Scaler {
    SwsContext* sws = nullptr;
    FramePtr frame;
    int w = 0, h = 0, width = 0, height = 0;
    AVPixelFormat format = AV_PIX_FMT_NONE;

    Scaler() = default;
    Scaler(const Scaler&) = delete;
    Scaler& operator=(const Scaler&) = delete;
    Scaler(Scaler&& o) noexcept
        : sws(std::exchange(o.sws, nullptr)), frame(std::move(o.frame)), w(o.w), h(o.h), width(o.width),
          height(o.height), format(o.format) {}
    Scaler& operator=(Scaler&& o) noexcept {
        std::swap(sws, o.sws);
        std::swap(frame, o.frame);
        w = o.w, h = o.h, width = o.width, height = o.height, format = o.format;
        return *this;
    }
    ~Scaler() { sws_freeContext(sws); }

    bool fits(int sw, int sh, AVPixelFormat sf, int dw, int dh) const {
        return sws && frame && w == sw && h == sh && format == sf && width == dw && height == dh;
    }

    // Prepares the context and FFmpeg's own padded, aligned frame for these sizes.
    bool prepare(int sw, int sh, AVPixelFormat sf, int dw, int dh) {
        if (fits(sw, sh, sf, dw, dh))
            return true;
        sws_freeContext(sws);
        sws = sws_getContext(sw, sh, sf, dw, dh, AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
        frame.reset(av_frame_alloc());
        w = h = width = height = 0;
        if (!sws || !frame)
            return false;
        frame->format = AV_PIX_FMT_BGR0;
        frame->width = dw;
        frame->height = dh;
        if (av_frame_get_buffer(frame.get(), 0) < 0) {
            frame.reset();
            return false;
        }
        w = sw, h = sh, format = sf, width = dw, height = dh;
        return true;
    }
};

// The kept scaler, with the mutex that hands it to one conversion at a time.
struct KeptScaler {
    std::mutex mutex;
    Scaler scaler;
};

KeptScaler& keptScaler() {
    static KeptScaler* kept = new KeptScaler; // never destroyed: conversions may run while the process exits
    return *kept;
}

// Frames of more pixels than a camera picture are not kept between conversions (3.7 MB at this size).
constexpr std::int64_t kMaxKeptPixels = 1280 * 720;

// Scales the planes into a padded frame and hands its picture (BGR0 rows, `linesize` bytes apart) to `use`.
// libswscale's vector code writes whole blocks, up to a block past the last pixel of a row and of the picture, so
// it only ever writes into FFmpeg's own padded, aligned frame; `use` reads the picture's pixels out of it.
template <typename Use>
bool withScaled(const std::uint8_t* const planes[4], const int strides[4], int w, int h, AVPixelFormat format,
                int width, int height, Use use) {
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0)
        return false;
    KeptScaler& kept = keptScaler();
    // A larger picture is converted with a scaler of its own and leaves the kept one as it is.
    std::unique_lock lock(kept.mutex, std::defer_lock);
    if (std::int64_t(width) * height <= kMaxKeptPixels)
        (void)lock.try_lock();
    Scaler own;
    Scaler& scaler = lock.owns_lock() ? kept.scaler : own;
    if (!scaler.prepare(w, h, format, width, height))
        return false;
    int rows = sws_scale(scaler.sws, planes, strides, 0, h, scaler.frame->data, scaler.frame->linesize);
    if (rows != height)
        return false;
    use(static_cast<const std::uint8_t*>(scaler.frame->data[0]), scaler.frame->linesize[0]);
    return true;
}

bool scalePlanes(const std::uint8_t* const planes[4], const int strides[4], int w, int h, AVPixelFormat format,
                 int width, int height, std::uint8_t* out, int outStride) {
    if (outStride < width * 4)
        return false;
    return withScaled(planes, strides, w, h, format, width, height, [&](const std::uint8_t* px, int linesize) {
        av_image_copy_plane(out, outStride, px, linesize, width * 4, height);
    });
}

// Quarter turns and mirrors only: each entry 0 or +-1, one non-zero per row and per column.
bool isQuarterTurn(const CGAffineTransform& t) {
    auto unit = [](double v) { return v == 0 || v == 1 || v == -1; };
    if (!unit(t.a) || !unit(t.b) || !unit(t.c) || !unit(t.d))
        return false;
    return (t.a != 0 && t.d != 0 && t.b == 0 && t.c == 0) || (t.a == 0 && t.d == 0 && t.b != 0 && t.c != 0);
}

// A quarter turn or mirror (or none) of a picture of sw x sh pixels: where each pixel of the turned picture comes
// from. Pixel centres land on pixel centres, so every pixel is copied as it is.
struct Turn {
    int a = 1, b = 0, c = 0, d = 1; // the matrix: turned x = a * x + c * y + dx, turned y = b * x + d * y + dy
    int dx = 0, dy = 0;
    int outW = 0, outH = 0;

    static Turn of(const CGAffineTransform* t, int sw, int sh) {
        Turn turn;
        if (t) {
            turn.a = static_cast<int>(t->a), turn.b = static_cast<int>(t->b);
            turn.c = static_cast<int>(t->c), turn.d = static_cast<int>(t->d);
        }
        // The turned picture starts at the origin: its lowest corner moves there.
        const int minX = std::min(0, turn.a * sw) + std::min(0, turn.c * sh);
        const int minY = std::min(0, turn.b * sw) + std::min(0, turn.d * sh);
        turn.dx = (turn.a + turn.c - 1) / 2 - minX;
        turn.dy = (turn.b + turn.d - 1) / 2 - minY;
        turn.outW = turn.a != 0 ? sw : sh;
        turn.outH = turn.a != 0 ? sh : sw;
        return turn;
    }

    // Where the pixel of the turned picture at (X, Y) comes from. The inverse of a quarter turn or mirror is its
    // transpose.
    int sourceX(int X, int Y) const { return a * (X - dx) + b * (Y - dy); }
    int sourceY(int X, int Y) const { return c * (X - dx) + d * (Y - dy); }

    // Copies the BGR0 picture `px` (rows `linesize` bytes apart) turned into opaque ARGB rows of `out`.
    void copy(const std::uint8_t* px, int linesize, [[maybe_unused]] int sw, [[maybe_unused]] int sh, std::uint8_t* out,
              int outStride) const {
        assert(sourceX(0, 0) >= 0 && sourceX(0, 0) < sw && sourceY(0, 0) >= 0 && sourceY(0, 0) < sh);
        if (a != 0) {
            // No quarter turn: each row of the result is one row of the picture, perhaps read backwards.
            for (int oy = 0; oy < outH; ++oy)
                copyPixels(px, linesize, 0, outW, oy, out + std::ptrdiff_t(oy) * outStride);
            return;
        }
        // A quarter turn: 4 x 4 blocks of pixels transposed in registers, in tiles of 16 x 16 so that the picture's
        // rows are read a cache line at a time (rows a power-of-two-ish stride apart share cache sets; 16 fit).
        constexpr int kTile = 16;
        const int fullW = outW & ~3, fullH = outH & ~3;
        for (int ty = 0; ty < fullH; ty += kTile)
            for (int tx = 0; tx < fullW; tx += kTile)
                for (int oy = ty; oy < std::min(fullH, ty + kTile); oy += 4)
                    for (int ox = tx; ox < std::min(fullW, tx + kTile); ox += 4)
                        turnBlock(px, linesize, ox, oy, out, outStride);
        for (int oy = 0; oy < outH; ++oy) {
            std::uint8_t* row = out + std::ptrdiff_t(oy) * outStride;
            if (oy >= fullH)
                copyPixels(px, linesize, 0, outW, oy, row);
            else if (fullW < outW)
                copyPixels(px, linesize, fullW, outW, oy, row);
        }
    }

    // Pixels [x0, x1) of row `oy` of the result, one at a time.
    void copyPixels(const std::uint8_t* px, int linesize, int x0, int x1, int oy, std::uint8_t* row) const {
        for (int ox = x0; ox < x1; ++ox) {
            std::uint32_t pixel;
            std::memcpy(&pixel, px + std::ptrdiff_t(sourceY(ox, oy)) * linesize + std::ptrdiff_t(sourceX(ox, oy)) * 4,
                        4);
            pixel |= 0xFF000000u;
            std::memcpy(row + std::ptrdiff_t(ox) * 4, &pixel, 4);
        }
    }

    // The 4 x 4 pixels of the result at (ox, oy) under a quarter turn: the source's x follows the result's rows and
    // its y the result's columns, so four runs of four pixels of the source, one from each of four source rows,
    // transposed, are the four rows of the block.
    void turnBlock(const std::uint8_t* px, int linesize, int ox, int oy, std::uint8_t* out, int outStride) const {
        // The run of each source row starts at the lower of the block's source x's.
        const int sx = std::min(sourceX(ox, oy), sourceX(ox, oy + 3));
#if defined(__SSE2__)
        __m128i r[4];
        for (int i = 0; i < 4; ++i)
            r[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                px + std::ptrdiff_t(sourceY(ox + i, oy)) * linesize + std::ptrdiff_t(sx) * 4));
        const __m128i t0 = _mm_unpacklo_epi32(r[0], r[1]), t1 = _mm_unpacklo_epi32(r[2], r[3]);
        const __m128i t2 = _mm_unpackhi_epi32(r[0], r[1]), t3 = _mm_unpackhi_epi32(r[2], r[3]);
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        // Column k of the runs: the source pixels at x = sx + k.
        __m128i columns[4] = {
            _mm_or_si128(_mm_unpacklo_epi64(t0, t1), opaque), _mm_or_si128(_mm_unpackhi_epi64(t0, t1), opaque),
            _mm_or_si128(_mm_unpacklo_epi64(t2, t3), opaque), _mm_or_si128(_mm_unpackhi_epi64(t2, t3), opaque)};
        for (int j = 0; j < 4; ++j)
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(out + std::ptrdiff_t(oy + j) * outStride + std::ptrdiff_t(ox) * 4),
                columns[sourceX(ox, oy + j) - sx]);
#else
        (void)sx;
        std::uint32_t block[4][4]; // [result row][result column]
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                std::memcpy(&block[j][i],
                            px + std::ptrdiff_t(sourceY(ox + i, oy + j)) * linesize +
                                std::ptrdiff_t(sourceX(ox + i, oy + j)) * 4,
                            4);
                block[j][i] |= 0xFF000000u;
            }
        for (int j = 0; j < 4; ++j)
            std::memcpy(out + std::ptrdiff_t(oy + j) * outStride + std::ptrdiff_t(ox) * 4, block[j], 16);
#endif
    }
};

UIImagePtr convert(const std::uint8_t* const planes[4], const int strides[4], int w, int h, AVPixelFormat format,
                   const CGAffineTransform* transform, int maxWidth, int maxHeight) {
    if (!withinCanvas(w, h))
        return nullptr;
    if (transform && !isQuarterTurn(*transform))
        transform = nullptr;
    // Scale first (in the picture's own orientation) so that the turned result fits the limits.
    Box turned = turnedSize(w, h, transform);
    double scale = 1;
    if (maxWidth > 0 && turned.w > maxWidth)
        scale = std::min(scale, double(maxWidth) / turned.w);
    if (maxHeight > 0 && turned.h > maxHeight)
        scale = std::min(scale, double(maxHeight) / turned.h);
    int sw = std::max(2, static_cast<int>(std::lround(w * scale)));
    int sh = std::max(2, static_cast<int>(std::lround(h * scale)));
    const Turn turn = Turn::of(transform, sw, sh);
    // A new bitmap, not yet shared with anyone: the picture is written straight into it.
    auto cg = CGImage::create(turn.outW, turn.outH);
    if (!cg)
        return nullptr;
    cairo_surface_t* target = cg->surface();
    cairo_surface_flush(target);
    std::uint8_t* out = cairo_image_surface_get_data(target);
    const int outStride = cairo_image_surface_get_stride(target);
    if (!withScaled(planes, strides, w, h, format, sw, sh,
                    [&](const std::uint8_t* px, int linesize) { turn.copy(px, linesize, sw, sh, out, outStride); }))
        return nullptr;
    cairo_surface_mark_dirty(target);
    return UIImage::imageWithCGImage(cg, 1);
}

} // namespace

bool scaleFrame(const AVFrame* frame, int width, int height, std::uint8_t* out, int outStride) {
    return frame && scalePlanes(frame->data, frame->linesize, frame->width, frame->height,
                                static_cast<AVPixelFormat>(frame->format), width, height, out, outStride);
}

UIImagePtr imageFromFrame(const AVFrame* frame, const CGAffineTransform* transform, int maxWidth, int maxHeight) {
    if (!frame)
        return nullptr;
    return convert(frame->data, frame->linesize, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                   transform, maxWidth, maxHeight);
}

UIImagePtr imageFromPixelBuffer(const CVPixelBuffer& buffer, const CGAffineTransform* transform, int maxWidth,
                                int maxHeight) {
    return imageFromFrame(static_cast<const AVFrame*>(buffer.avFrame()), transform, maxWidth, maxHeight);
}

} // namespace ffmedia
