// Decoding audio files that came from anywhere (our own recordings, a peer's voice message, a fuzzer) through
// FFmpeg, into 16-bit PCM at the rate and channel count the caller asks for.
//
// Only the containers a voice can come in are probed (ADTS AAC, MP4/M4A/3GP, WAV, MP3), only their audio codecs
// are opened, and every call carries limits: a file over `maxBytes` is refused before it is read, and decoding stops
// with AudioErrorTooLong once the output passes `maxSeconds`. Bytes that hold no decodable audio fail with
// AudioErrorNotAudio; nothing here crashes or hangs on hostile input. The encoder delay that an ADTS stream
// cannot record (one 1024-sample AAC frame) is dropped from the start, so a file decodes to the length recorded,
// rounded up to a whole frame.
//
// No shared state; any thread, calls may run side by side.
#pragma once

#include "foundation/Result.h"
#include "media/audio/AudioTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct AudioDecodeLimits {
    std::size_t maxBytes = 16u * 1024 * 1024;
    double maxSeconds = 600;
};

class AudioFileReader {
public:
    AudioFileReader() = delete;

    // Decodes `bytes` and resamples to `sampleRate` Hz with `channels` channels (1 or 2).
    [[nodiscard]] static Result<PcmAudio, AudioError> decode(const std::vector<std::uint8_t>& bytes, int sampleRate,
                                                             int channels, const AudioDecodeLimits& limits = {});
    // Reads the file at `path` (refused when larger than the limit) and decodes it as above.
    [[nodiscard]] static Result<PcmAudio, AudioError> decodeFile(const std::string& path, int sampleRate, int channels,
                                                                 const AudioDecodeLimits& limits = {});
    // The file's length in seconds, measured by decoding it (an ADTS stream carries no length of its own).
    [[nodiscard]] static Result<double, AudioError> durationOfFile(const std::string& path,
                                                                   const AudioDecodeLimits& limits = {});
    // The bytes of a file, refused with AudioErrorTooLarge over `maxBytes` and AudioErrorFileMissing when absent.
    [[nodiscard]] static Result<std::vector<std::uint8_t>, AudioError> readFile(const std::string& path,
                                                                                std::size_t maxBytes);
};
