// Mp4SampleTables: what an MPEG-4 file's sample tables claim, read from its boxes before FFmpeg builds an index
// from them (FFmpeg allocates one index entry per sample a track's size table counts, whatever the file holds).
// Internal to media_video. Stateless; any thread.
#pragma once

#include <cstdint>
#include <functional>

namespace ffmedia {

// Reads up to `size` bytes at `offset`: the count read, 0 at the end, negative on an error.
using ReadAt = std::function<int(std::int64_t offset, std::uint8_t* buffer, int size)>;

// False when a track's sample-size table (stsz, stz2) counts more samples than its own box or the file of
// `length` bytes can hold. True when the file has no readable movie box within the first boxes (FFmpeg then
// decides), or a movie box larger than kMaxMovieBoxBytes (not read here).
bool sampleTablesFitTheFile(const ReadAt& readAt, std::int64_t length);

inline constexpr std::int64_t kMaxMovieBoxBytes = 16 << 20;

} // namespace ffmedia
