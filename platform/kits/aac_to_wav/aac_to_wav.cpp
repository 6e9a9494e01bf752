// The conversion over the audio reader and the WAV writer.
#include "kits/aac_to_wav/aac_to_wav.h"

#include "media/audio/AudioFileReader.h"
#include "media/audio/WavFile.h"

// Decodes the input to PCM at the requested rate and channel count, then writes it as WAV. Each
// failing stage has its own negative code, and a missing input (-2) is told apart from other
// decoding errors (-3).
int aac_to_wav(const char* inputPath, const char* outputPath, int sampleRate, int channels) {
    if (!inputPath || !outputPath || !*inputPath || !*outputPath || sampleRate < 1000 || sampleRate > 192000 ||
        channels < 1 || channels > 2)
        return -1;
    auto pcm = AudioFileReader::decodeFile(inputPath, sampleRate, channels);
    if (!pcm)
        return pcm.error().code == AudioErrorFileMissing ? -2 : -3;
    if (!WavFile::write(outputPath, *pcm))
        return -4;
    return 0;
}
