// VideoCacheFile: the disk cache of one video address, shared by the player and the preloader of that address.
//
// The bytes live in "<folder>/<md5 of the address>.mp4" at their own offsets, with a range index beside them
// ("<same>.idx": the whole length once known and the cached [start, end) ranges, merged). Writes go to the data file
// first and to the index afterwards (written whole to a temporary file and renamed), so a crash can only lose bytes
// from the index, never list bytes that are not there. An index that does not read back starts the entry afresh.
//
// The folder is bounded: trimFolder() removes whole entries, least recently opened first, until the data files fit,
// sparing the entries that are open in this process. Opening an entry marks it used.
//
// Threads: any. One object per data file in the process (open() hands out the one that is open); its state is
// guarded by its own lock.
#pragma once

#include "foundation/Result.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct VideoCacheError {
    std::string message;
};

class VideoCacheFile {
public:
    using Range = std::pair<std::int64_t, std::int64_t>; // [start, end)

    // The entry of `url` in `folder` (the folder is made when missing). Fails when the folder cannot hold files.
    static Result<std::shared_ptr<VideoCacheFile>, VideoCacheError> open(const std::string& folder,
                                                                         const std::string& url);
    // "<md5 of the address>.mp4": the data file's name in its folder.
    static std::string fileNameFor(const std::string& url);
    // Removes entries (least recently opened first, never an open one) until the data files take at most `maxBytes`.
    static void trimFolder(const std::string& folder, std::int64_t maxBytes);

    ~VideoCacheFile();
    VideoCacheFile(const VideoCacheFile&) = delete;
    VideoCacheFile& operator=(const VideoCacheFile&) = delete;

    const std::string& dataPath() const { return dataPath_; }
    // The whole length of the video, -1 while unknown.
    std::int64_t length() const;
    void setLength(std::int64_t length);
    // The cached ranges, merged and in order.
    std::vector<Range> ranges() const;
    // How many bytes from `offset` on are cached without a gap.
    std::int64_t cachedFrom(std::int64_t offset) const;
    // Where the next cached range after `offset` starts (the length, or -1, when none).
    std::int64_t nextCachedAfter(std::int64_t offset) const;
    // Copies up to `size` cached bytes at `offset`; the count copied (0 when the offset is not cached).
    int read(std::int64_t offset, std::uint8_t* buffer, int size) const;
    // Stores bytes at `offset`; false when the disk did not take them (nothing is then listed).
    bool write(std::int64_t offset, const std::uint8_t* bytes, std::size_t size);
    // Forgets every byte (a body that turned out not to be a movie).
    void discard();

private:
    VideoCacheFile() = default;
    bool loadIndex();
    bool saveIndex() const;
    void addRange(Range range);

    std::string dataPath_;
    std::string indexPath_;
    mutable std::mutex mutex_;
    int fd_ = -1;
    std::int64_t length_ = -1;
    std::vector<Range> ranges_;
};
