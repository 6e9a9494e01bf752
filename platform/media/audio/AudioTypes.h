// Plain values shared by the audio layer: an error with the platform's three parts, and a block of 16-bit PCM.
//
// Value types with no threading rules of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A failure of an audio call: which layer failed (domain), a numeric code and a readable description.
struct AudioError {
    std::string domain;
    long code = 0;
    std::string localizedDescription;
};

inline const std::string AudioErrorDomain = "QuilloryAudioErrorDomain";

// Codes of AudioErrorDomain.
enum AudioErrorCode : long {
    AudioErrorFileMissing = 1, // no file at the path, or it cannot be read
    AudioErrorTooLarge = 2,    // the file is over the size limit
    AudioErrorTooLong = 3,     // the audio is over the duration limit
    AudioErrorNotAudio = 4,    // the bytes do not decode as audio of an accepted format
    AudioErrorEncoder = 5,     // the encoder or the writer failed
    AudioErrorDevice = 6,      // no device could be opened, or it went away
    AudioErrorBadArgument = 7, // a rate, channel count or path that cannot be used
};

inline AudioError makeAudioError(long code, std::string description) {
    return AudioError{AudioErrorDomain, code, std::move(description)};
}

// Interleaved signed 16-bit samples.
struct PcmAudio {
    int sampleRate = 16000;
    int channels = 1;
    std::vector<std::int16_t> samples;

    std::size_t frameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double duration() const { return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0; }
};
