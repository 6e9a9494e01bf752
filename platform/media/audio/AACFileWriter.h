// Writes 16-bit PCM as an AAC-LC stream in an ADTS file (".aac"), through FFmpeg's own AAC encoder.
//
// Samples may be written in pieces of any size; finish() flushes the encoder and closes the file. A writer that is
// destroyed unfinished closes what it wrote so far (the file then holds the frames encoded until then). One thread
// at a time.
#pragma once

#include "foundation/Result.h"
#include "media/audio/AudioTypes.h"

#include <cstdint>
#include <memory>
#include <string>

class AACFileWriter {
public:
    // Creates (or truncates) the file. `bitRate` 0 picks 32 kbit/s per channel.
    [[nodiscard]] static Result<std::unique_ptr<AACFileWriter>, AudioError>
    open(const std::string& path, int sampleRate, int channels, int bitRate = 0);
    ~AACFileWriter();
    AACFileWriter(const AACFileWriter&) = delete;
    AACFileWriter& operator=(const AACFileWriter&) = delete;

    // Appends interleaved samples (a multiple of the channel count; a ragged tail is dropped).
    [[nodiscard]] Result<void, AudioError> write(const std::int16_t* samples, std::size_t count);
    // Encodes what is buffered, flushes the encoder and writes the trailer. Further writes fail.
    [[nodiscard]] Result<void, AudioError> finish();
    // Frames handed to write() so far.
    std::uint64_t framesWritten() const { return frames_; }

    // Encodes a whole block into a file in one call.
    [[nodiscard]] static Result<void, AudioError> writeFile(const std::string& path, const PcmAudio& pcm,
                                                            int bitRate = 0);

private:
    struct State;
    explicit AACFileWriter(std::unique_ptr<State> state);
    Result<void, AudioError> encodeFrame(bool flush);
    std::unique_ptr<State> state_;
    std::uint64_t frames_ = 0;
};
