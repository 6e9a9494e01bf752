// The encoding half of the media layer: one MPEG-4 file with H.264 and AAC tracks (or tracks copied unchanged),
// shared by AVAssetWriter and AVAssetExportSession. Included only by this folder's sources.
//
// Belongs to one thread at a time (its owner serialises the calls).
#pragma once

#include "media/video/FFmpegMedia.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <deque>
#include <string>
#include <vector>

namespace ffmedia {

struct VideoEncodeSettings {
    int width = 0, height = 0;
    std::int64_t bitRate = 0; // average bits per second
    std::int64_t maxRate = 0; // 0: no ceiling
    double frameRate = 30;    // expected
    int keyFrameInterval = 30;
    std::string profile = "baseline";
    bool aspectFill = true; // crop to the output's shape (else stretch)
    bool realTime = true;   // no look-ahead
};

struct AudioEncodeSettings {
    int sampleRate = 44100, channels = 1;
    std::int64_t bitRate = 64000;
};

class Mp4Writer {
public:
    static Result<std::unique_ptr<Mp4Writer>, MediaError> create(const std::string& path, bool faststart);
    ~Mp4Writer();

    Result<int, MediaError> addVideoTrack(const VideoEncodeSettings& settings, const CGAffineTransform& transform);
    Result<int, MediaError> addAudioTrack(const AudioEncodeSettings& settings);
    Result<int, MediaError> addCopyTrack(const AVCodecParameters* parameters, AVRational timeBase,
                                         const CGAffineTransform* transform);
    Result<void, MediaError> begin();

    // A picture at `seconds` from the start; a time not after the previous picture's is dropped.
    Result<void, MediaError> writePicture(int track, const AVFrame* picture, double seconds);
    // Interleaved 16-bit sound at `seconds` from the start (negative: the part before 0 is dropped).
    Result<void, MediaError> writeSound(int track, const std::int16_t* samples, std::size_t frames, int rate,
                                        int channels, double seconds);
    // A packet of a copied track, in `timeBase`, shifted by `offsetSeconds`.
    Result<void, MediaError> writeCopy(int track, AVPacket* packet, AVRational timeBase);

    Result<void, MediaError> finish();
    const std::string& path() const { return path_; }
    std::int64_t picturesWritten() const { return pictures_; }

private:
    struct Track;
    Mp4Writer() = default;
    Result<void, MediaError> drain(Track& t, bool flushing);
    Result<void, MediaError> emit(Track& t, AVPacket* packet);
    Result<void, MediaError> encodeSoundFrames(Track& t, bool flushing);
    AVFormatContext* oc_ = nullptr;
    std::string path_;
    bool faststart_ = false;
    bool begun_ = false;
    bool finished_ = false;
    std::vector<std::unique_ptr<Track>> tracks_;
    std::int64_t pictures_ = 0;
};

MediaError encodeError(const std::string& what, int code = 0);

} // namespace ffmedia
