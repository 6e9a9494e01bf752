// WAV writing and header reading.
#include "media/audio/WavFile.h"

#include "foundation/NSFileManager.h"

#include <cstring>

namespace {

// Lowest byte first, whatever the machine's own byte order: 0x01020304 goes out as 04 03 02 01.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) // byte by byte: GCC 12 at -O2 misreads a ranged insert here as an overflow
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The caller checks that four bytes exist at `at`. Each byte is widened to unsigned before its
// shift, since a top byte of 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t get16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
// Compares exactly four bytes without a terminator, so the space in "fmt " counts. The caller
// makes sure they are in range.
bool tagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

} // namespace

// One second of 16000 Hz mono is 16000 samples: 32000 data bytes, a RIFF size of 32036 (the file
// less its first 8 bytes) and 32044 bytes in all. A channel count of zero or less is written as 1.
std::vector<std::uint8_t> WavFile::encode(const PcmAudio& pcm) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    const int channels = pcm.channels > 0 ? pcm.channels : 1;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(pcm.sampleRate));
    put32(out, static_cast<std::uint32_t>(pcm.sampleRate * channels * 2));
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : pcm.samples)
        put16(out, static_cast<std::uint16_t>(s));
    return out;
}

Result<void, AudioError> WavFile::write(const std::string& path, const PcmAudio& pcm) {
    auto written = NSFileManager::defaultManager().writeAtomically(path, encode(pcm));
    if (!written)
        return failure(makeAudioError(AudioErrorEncoder, "cannot write " + path + ": " + written.error().message));
    return {};
}

// Walks the chunks from offset 12 and returns at the first "data" that follows a "fmt ". In a
// canonical file "fmt " has its body at 20 and "data" has its body at 44.
Result<WavInfo, AudioError> WavFile::readInfo(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 12 || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE"))
        return failure(makeAudioError(AudioErrorNotAudio, "not a RIFF/WAVE file"));
    WavInfo info;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = get32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (tagAt(bytes, at, "fmt ")) {
            // Only the first 16 bytes of the format are read, so longer format chunks are accepted
            // too.
            if (size < 16 || body + 16 > bytes.size())
                break;
            info.formatTag = get16(bytes, body);
            info.channels = get16(bytes, body + 2);
            info.sampleRate = static_cast<int>(get32(bytes, body + 4) & 0x7fffffff);
            info.bitsPerSample = get16(bytes, body + 14);
            haveFormat = true;
        } else if (tagAt(bytes, at, "data")) {
            if (!haveFormat)
                break;
            info.dataOffset = body;
            // The loop condition keeps body within the file, so the subtraction cannot wrap. A
            // header that claims 1000 bytes with 600 left gives 600.
            info.dataSize = std::min<std::size_t>(size, bytes.size() - body);
            return info;
        }
        // Chunks are padded to an even size; a size that runs past the end stops the walk.
        const std::size_t next = body + static_cast<std::size_t>(size) + (size & 1);
        // Every accepted step moves forward, so the loop ends. An odd size of 5 advances 6 bytes
        // past the body's start.
        if (next <= at || next > bytes.size())
            break;
        at = next;
    }
    return failure(makeAudioError(AudioErrorNotAudio, "WAVE file without usable fmt and data chunks"));
}

Result<PcmAudio, AudioError> WavFile::decode(const std::vector<std::uint8_t>& bytes) {
    auto info = readInfo(bytes);
    if (!info)
        return failure(info.error());
    // These limits come before the samples are allocated, and they keep rate and channels nonzero
    // for whoever divides by them.
    if (info->formatTag != 1 || info->bitsPerSample != 16 || info->channels < 1 || info->channels > 8 ||
        info->sampleRate < 1000 || info->sampleRate > 384000)
        return failure(makeAudioError(AudioErrorNotAudio, "WAVE file is not 16-bit PCM"));
    PcmAudio pcm;
    pcm.sampleRate = info->sampleRate;
    pcm.channels = info->channels;
    // An odd last byte is dropped: 5 data bytes give 2 samples.
    const std::size_t count = info->dataSize / 2;
    pcm.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        pcm.samples[i] = static_cast<std::int16_t>(get16(bytes, info->dataOffset + 2 * i));
    return pcm;
}
