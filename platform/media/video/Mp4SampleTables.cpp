/*
 * Walks an MPEG-4 file's boxes to catch a sample-size table whose count cannot be true.
 * sampleTablesFitTheFile steps over the top-level boxes through the caller's ReadAt, loads the
 * first movie box into memory and hands it to boxesFit, which descends to the size tables and has
 * sizeTableFits judge them. False means a count was disproved; a box that cannot be read or parsed
 * gives true and is left to FFmpeg.
 */
#include "media/video/Mp4SampleTables.h"

#include <algorithm>
#include <vector>

namespace ffmedia {
namespace {

constexpr int kMaxTopLevelBoxes = 64;

std::uint64_t bigEndian(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | p[i];
    return v;
}

bool isType(const std::uint8_t* p, const char* type) {
    return p[0] == std::uint8_t(type[0]) && p[1] == std::uint8_t(type[1]) && p[2] == std::uint8_t(type[2]) &&
           p[3] == std::uint8_t(type[3]);
}

bool readFully(const ReadAt& readAt, std::int64_t offset, std::uint8_t* out, std::int64_t size) {
    while (size > 0) {
        // ReadAt takes an int size and may return fewer bytes than asked, so requests are capped
        // at 1 MiB and repeated; an end or an error before `size` bytes fails the whole read.
        const int n = readAt(offset, out, static_cast<int>(std::min<std::int64_t>(size, 1 << 20)));
        if (n <= 0)
            return false;
        offset += n, out += n, size -= n;
    }
    return true;
}

// One sample-size box's body (after its version and flags): false when its count cannot be true.
bool sizeTableFits(const std::uint8_t* body, std::uint64_t bodySize, bool compact, std::int64_t length) {
    if (bodySize < 12)
        return true; // FFmpeg refuses it itself
    const std::uint64_t count = bigEndian(body + 8, 4);
    if (compact) {
        const std::uint64_t fieldBits = body[7];
        // Packed entries: 10 samples of 4 bits need 40 bits, so 5 bytes after the 12 fixed ones. A
        // 32-bit count times an 8-bit width cannot overflow 64 bits.
        return count * fieldBits <= (bodySize - 12) * 8;
    }
    const std::uint64_t sampleSize = bigEndian(body + 4, 4);
    if (sampleSize == 0)
        return count <= (bodySize - 12) / 4;
    // One shared size and no entries, so the file's length is the bound: 1000 samples of 100 bytes
    // in a 50000-byte file fail, as 50000 / 100 = 500.
    return count <= std::uint64_t(length) / sampleSize;
}

// The boxes of [at, end) inside the movie box, descending into the containers down to the sample tables.
bool boxesFit(const std::uint8_t* data, std::uint64_t at, std::uint64_t end, std::int64_t length, int depth) {
    while (at + 8 <= end) {
        std::uint64_t size = bigEndian(data + at, 4), header = 8;
        if (size == 1 && at + 16 <= end) {
            size = bigEndian(data + at + 8, 8);
            header = 16;
        } else if (size == 0) {
            size = end - at;
        }
        // Comparing with end - at avoids an overflow in at + size, and size >= header makes the
        // walk advance by at least 8 bytes a pass.
        if (size < header || size > end - at)
            return true; // a broken box: FFmpeg's to refuse
        const std::uint8_t* type = data + at + 4;
        const std::uint64_t body = at + header, bodySize = size - header;
        if (depth < 8 &&
            (isType(type, "trak") || isType(type, "mdia") || isType(type, "minf") || isType(type, "stbl"))) {
            if (!boxesFit(data, body, body + bodySize, length, depth + 1))
                return false;
        } else if ((isType(type, "stsz") || isType(type, "stz2")) &&
                   !sizeTableFits(data + body, bodySize, isType(type, "stz2"), length)) {
            return false;
        }
        at += size;
    }
    return true;
}

} // namespace

bool sampleTablesFitTheFile(const ReadAt& readAt, std::int64_t length) {
    if (length <= 0)
        return true;
    std::int64_t at = 0;
    for (int i = 0; i < kMaxTopLevelBoxes && at + 8 <= length; ++i) {
        std::uint8_t head[16];
        if (!readFully(readAt, at, head, 8))
            return true;
        std::int64_t size = static_cast<std::int64_t>(bigEndian(head, 4)), header = 8;
        if (size == 1) {
            if (!readFully(readAt, at + 8, head + 8, 8))
                return true;
            const std::uint64_t large = bigEndian(head + 8, 8);
            // Compared while still unsigned: a value above the signed range would turn negative in
            // the cast.
            if (large > std::uint64_t(length))
                return true;
            size = static_cast<std::int64_t>(large);
            header = 16;
        } else if (size == 0) {
            size = length - at;
        }
        if (size < header || size > length - at)
            return true;
        if (isType(head + 4, "moov")) {
            if (size - header > kMaxMovieBoxBytes)
                return true;
            std::vector<std::uint8_t> moov(static_cast<std::size_t>(size - header));
            if (!readFully(readAt, at + header, moov.data(), size - header))
                return true;
            return boxesFit(moov.data(), 0, moov.size(), length, 0);
        }
        at += size;
    }
    return true;
}

} // namespace ffmedia
