// WAV files of 16-bit PCM: writing one from samples, and reading the header of one that came from outside.
//
// No state; any thread.
#pragma once

#include "foundation/Result.h"
#include "media/audio/AudioTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct WavInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    int formatTag = 0;          // 1 for PCM
    std::size_t dataOffset = 0; // where the samples start
    std::size_t dataSize = 0;   // bytes of samples present (a short file is cut to what it holds)
};

class WavFile {
public:
    WavFile() = delete;
    // A canonical 44-byte header followed by the samples, little-endian.
    static std::vector<std::uint8_t> encode(const PcmAudio& pcm);
    // Writes encode(pcm) to `path` atomically.
    [[nodiscard]] static Result<void, AudioError> write(const std::string& path, const PcmAudio& pcm);
    // The header of a RIFF/WAVE file: the "fmt " and "data" chunks, in any order, other chunks skipped. Fails with
    // AudioErrorNotAudio for anything else (too short, wrong tags, a chunk running past the end before "data").
    [[nodiscard]] static Result<WavInfo, AudioError> readInfo(const std::vector<std::uint8_t>& bytes);
    // The samples of a 16-bit PCM WAV file; any other layout fails with AudioErrorNotAudio.
    [[nodiscard]] static Result<PcmAudio, AudioError> decode(const std::vector<std::uint8_t>& bytes);
};
