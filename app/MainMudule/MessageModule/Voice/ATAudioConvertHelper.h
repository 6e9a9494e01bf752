// ATAudioConvertHelper: the recorded-voice conversion to the recogniser's 16 kHz mono WAV.
//
// Blocking (it decodes and writes the whole file): never call it on the main thread; debug builds assert that.
#pragma once

#include <cstdint>
#include <string>

class ATAudioConvertHelper {
public:
    ATAudioConvertHelper() = delete;
    // aac_to_wav(input, output, 16000, 1); 0 when the WAV file was written.
    static std::int32_t convertAccToWavWithInputPath(const std::string& inputPath, const std::string& outputPath);
};
