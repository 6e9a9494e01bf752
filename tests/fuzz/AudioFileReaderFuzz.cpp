// AudioFileReaderFuzz: decoding arbitrary bytes as a voice file (peer voice messages), and reading WAV headers.
//
// Input: the whole file. Properties: decoding never crashes or hangs; a success holds whole frames of the asked
// channel count and stays inside the duration limit (plus the resampler's tail); a WAV header that reads places its
// samples inside the input.
#include "FuzzCheck.h"
#include "media/audio/AudioFileReader.h"
#include "media/audio/WavFile.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const AudioDecodeLimits limits{1u << 20, 20};
    for (int channels : {1, 2}) {
        auto pcm = AudioFileReader::decode(bytes, 16000, channels, limits);
        if (pcm) {
            FUZZ_CHECK(pcm->channels == channels && pcm->sampleRate == 16000);
            FUZZ_CHECK(pcm->samples.size() % static_cast<std::size_t>(channels) == 0);
            FUZZ_CHECK(!pcm->samples.empty());
            FUZZ_CHECK(pcm->duration() <= limits.maxSeconds + 1);
        } else {
            FUZZ_CHECK(!pcm.error().localizedDescription.empty());
        }
    }
    if (auto info = WavFile::readInfo(bytes))
        FUZZ_CHECK(info->dataOffset <= size && info->dataSize <= size - info->dataOffset);
    return 0;
}
