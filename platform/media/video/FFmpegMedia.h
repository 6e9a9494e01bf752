// The media layer's own FFmpeg plumbing: opening a movie under the address rules, decoding one stream, and turning
// decoded pictures into images. Included only by this folder's sources (it pulls in FFmpeg's headers).
//
// Address rules (every movie the layer opens goes through openDemuxer):
// - a local file (a plain absolute path, or a "file://" URL with no host) is read through our own I/O callbacks,
//   never through an FFmpeg protocol; its path is refused when it names a device, a pipe or a folder;
// - an "http://" or "https://" address is opened with the protocol whitelist "http,https,tcp,tls" (redirects and
//   nested opens stay inside it), so a peer's address cannot reach concat, subfile, pipe, file or any other
//   protocol;
// - anything else ("concat:", "pipe:", "subfile,,", "data:", ...) is refused with AVErrorURLNotAllowed.
// - a movie whose bytes come from elsewhere (a package's disk cache over range requests) is read through a
//   ByteSource: no FFmpeg protocol at all is reachable from it.
// Only the MPEG-4 family of containers is probed, and only the codecs a phone records are opened.
//
// Bounds (a movie from outside may lie in every box):
// - time: each open, each seek and each picture of a movie runs under a budget (kLocalBudgetSeconds for a local
//   file, kRemoteBudgetSeconds for bytes that come over the network); FFmpeg's work is interrupted when it runs out
//   (its interrupt callback, and our own I/O callbacks refuse to read) and the call fails;
// - size: a picture stream declaring more than kMaxPictureSide on a side or kMaxPicturePixels is refused, and the
//   decoder refuses such pictures whatever the stream declared;
// - a movie whose index names more bytes than its file holds is refused at open.
//
// Included by this folder's sources and by the packages that decode through the layer (the video player package).
// Objects here belong to one thread at a time (their owner's).
#pragma once

#include "foundation/Result.h"
#include "media/video/CMSampleBuffer.h"
#include "uikit/drawing/CGAffineTransform.h"
#include "uikit/drawing/UIImage.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace ffmedia {

inline constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2";
inline constexpr const char* kCodecs = "h264,hevc,mpeg4,aac,mp3,mp3float";
inline constexpr const char* kRemoteProtocols = "http,https,tcp,tls";
inline constexpr double kLocalBudgetSeconds = 1.0;
inline constexpr double kRemoteBudgetSeconds = 20.0;
inline constexpr int kMaxPictureSide = 4096;
inline constexpr std::int64_t kMaxPicturePixels = 4096LL * 2304;

struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;

// Where an address points, after the rules above.
struct MediaLocation {
    bool remote = false;
    std::string target; // the local path, or the remote address
};
Result<MediaLocation, MediaError> locate(const std::string& url);

// The bytes of a movie read by the demuxer's own thread, at any offset.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes at `offset` into `buffer`: the count read, 0 at the end, or a negative AVERROR code.
    virtual int read(std::int64_t offset, std::uint8_t* buffer, int size) = 0;
    // The whole length, or -1 while it is not known.
    virtual std::int64_t length() = 0;
};

// An open movie.
class Demuxer {
public:
    static Result<std::unique_ptr<Demuxer>, MediaError> open(const std::string& url);
    // A movie read through `source` (kept until the demuxer goes); its open, seeks and pictures each get
    // `budgetSeconds`.
    static Result<std::unique_ptr<Demuxer>, MediaError> open(std::shared_ptr<ByteSource> source,
                                                             double budgetSeconds = kRemoteBudgetSeconds);
    ~Demuxer();
    AVFormatContext* format() const { return fmt_; }
    // Index of the first stream of the type, or -1.
    int firstStream(AVMediaType type) const;
    // The preferred transform of a stream (from its display matrix; identity without one).
    CGAffineTransform transformOf(int stream) const;
    // Seconds of a stream's own duration (the container's when the stream has none), 0 when unknown.
    double durationOf(int stream) const;
    // Starts a new time budget for the work that follows (a seek, a picture, a run of packets): once it has run out,
    // FFmpeg's calls on this movie fail with AVERROR_EXIT until the next start.
    void startBudget();
    bool overBudget() const;

private:
    Demuxer() = default;
    // Reads `fmt` through our own callbacks (no protocol reachable); false, with `fmt` freed, when out of memory.
    bool useCustomIo(AVFormatContext* fmt, int (*read)(void*, std::uint8_t*, int),
                     std::int64_t (*seek)(void*, std::int64_t, int));
    // False when the file's (or source's) sample tables count more samples than it holds (Mp4SampleTables.h): read
    // before FFmpeg builds its index of them.
    bool sampleTablesFit();
    // Hands FFmpeg the interrupt callback of the time budget.
    void watch(AVFormatContext* fmt);
    // avformat_find_stream_info, then the index check below.
    Result<void, MediaError> readStreamInfo();
    // False when a stream's index names more bytes than the movie holds.
    bool indexFitsTheFile() const;
    static int interrupted(void* opaque);
    AVFormatContext* fmt_ = nullptr;
    AVIOContext* io_ = nullptr;
    std::FILE* file_ = nullptr;
    std::shared_ptr<ByteSource> source_;
    std::int64_t sourcePosition_ = 0;
    double budgetSeconds_ = kLocalBudgetSeconds;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    friend struct SourceCallbacks;
};

// Decodes one stream of a demuxer (which it does not own), frame by frame.
class StreamDecoder {
public:
    static Result<std::unique_ptr<StreamDecoder>, MediaError> open(Demuxer& demuxer, int stream);
    // The next decoded frame of the stream (into `out`), under a new time budget; false at its end, on a broken
    // packet stream or when the budget runs out (the demuxer's overBudget() then says so).
    bool next(AVFrame* out);
    // Moves to the key frame at or before `seconds`, under a new time budget.
    bool seek(double seconds);
    double seconds(std::int64_t pts) const;
    AVCodecContext* codec() const { return codec_.get(); }
    int stream() const { return stream_; }

private:
    StreamDecoder() = default;
    Demuxer* demuxer_ = nullptr;
    int stream_ = -1;
    CodecPtr codec_;
    PacketPtr packet_;
    bool drained_ = false;
    int brokenPackets_ = 0;
};

// A decoded picture as an image in the layer's pixel format, optionally turned by `transform` (quarter turns and
// mirrors; the translation is ignored, and any other matrix counts as none) and scaled to fit `maxWidth` x
// `maxHeight` (0: no limit). Null for a picture beyond the canvas limit (kMaxPictureSide, kMaxPicturePixels).
// Any thread. One scaler and its padded frame (pictures up to 1280 x 720) are kept for the process between
// conversions of the same sizes and format, taken by one conversion at a time; the picture is copied out of that
// frame once, turned, into the image's own new bitmap.
UIImagePtr imageFromFrame(const AVFrame* frame, const CGAffineTransform* transform, int maxWidth = 0,
                          int maxHeight = 0);
// The same for a pixel buffer.
UIImagePtr imageFromPixelBuffer(const CVPixelBuffer& buffer, const CGAffineTransform* transform, int maxWidth = 0,
                                int maxHeight = 0);
// Scales a decoded picture to `width` x `height` in the layer's pixel format (BGR0, which is Cairo's RGB24) into
// `out`: `height` rows `outStride` bytes apart, of which only the first width * 4 bytes are written. False when the
// sizes are empty or libswscale cannot convert the frame.
bool scaleFrame(const AVFrame* frame, int width, int height, std::uint8_t* out, int outStride);

// FFmpeg logs errors only (its encoders' statistics stay out of the app's output). Called by every entry point.
void quietLogs();

// FFmpeg's error text for a code.
std::string errorText(int code);

} // namespace ffmedia
