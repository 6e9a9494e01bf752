/*
 * Keeps partly downloaded videos on disk and knows which byte ranges of each are present. open()
 * hands out one shared object per data path through a process-wide weak registry, reading the
 * index back or starting empty. write() stores bytes, merges the new range and saves the index;
 * read() gives out only bytes that lie in a listed range. The registry lock covers opening and the
 * removals in trimFolder(), so neither sees the other halfway, while each object's own mutex
 * guards its length and ranges.
 */
#include "packages/videoplayer/VideoCacheFile.h"

#include "foundation/Log.h"
#include "foundation/MD5.h"
#include "foundation/NSFileManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kIndexHeader = "quillory-video-cache 1";

// The entries open in this process, by data path.
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::weak_ptr<VideoCacheFile>>& registry() {
    static std::map<std::string, std::weak_ptr<VideoCacheFile>> entries;
    return entries;
}

// Expects a path ending in a four-character extension: "a/b.mp4" becomes "a/b.idx".
std::string indexPathOf(const std::string& dataPath) {
    return dataPath.substr(0, dataPath.size() - 4) + ".idx";
}

} // namespace

std::string VideoCacheFile::fileNameFor(const std::string& url) {
    return md5Hex(url) + ".mp4";
}

Result<std::shared_ptr<VideoCacheFile>, VideoCacheError> VideoCacheFile::open(const std::string& folder,
                                                                              const std::string& url) {
    // The folder and its files are the app's alone, as the rest of the sandbox.
    auto& fm = NSFileManager::defaultManager();
    if (!fm.createDirectoryAtPath(folder).ok())
        return failure(VideoCacheError{"cannot make " + folder});
    ::chmod(folder.c_str(), 0700);
    const std::string dataPath = (fs::path(folder) / fileNameFor(url)).string();
    // Held until the new object is registered, so two threads opening the same address cannot end
    // up with two objects writing one index.
    std::lock_guard lock(registryMutex());
    auto& entries = registry();
    // Entries whose object is gone are dropped here, which keeps the map from growing with each
    // address ever opened.
    std::erase_if(entries, [](const auto& entry) { return entry.second.expired(); });
    if (auto it = entries.find(dataPath); it != entries.end())
        if (auto open = it->second.lock())
            return open;
    std::shared_ptr<VideoCacheFile> file(new VideoCacheFile);
    file->dataPath_ = dataPath;
    file->indexPath_ = indexPathOf(dataPath);
    file->fd_ = ::open(dataPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file->fd_ < 0)
        return failure(VideoCacheError{"cannot open " + dataPath + ": " + std::strerror(errno)});
    ::fchmod(file->fd_, 0600);
    if (!file->loadIndex()) {
        // Bytes the index does not vouch for are not trusted.
        if (::ftruncate(file->fd_, 0) != 0)
            LOG_WARN("video cache: cannot clear {}", dataPath);
        file->length_ = -1;
        file->ranges_.clear();
    }
    // Opening marks the entry used, for trimFolder's order.
    if (!file->saveIndex())
        return failure(VideoCacheError{"cannot write " + file->indexPath_});
    entries[dataPath] = file;
    return file;
}

VideoCacheFile::~VideoCacheFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Fills length_ and ranges_ only after the whole index has passed its checks, so a false return
// leaves them untouched. Takes no lock: open() calls it before the object is shared.
bool VideoCacheFile::loadIndex() {
    std::ifstream in(indexPath_);
    if (!in)
        return false;
    std::string header;
    std::getline(in, header);
    if (header != kIndexHeader)
        return false;
    std::string word;
    long long length = 0;
    if (!(in >> word >> length) || word != "length" || length < -1)
        return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return false;
    long long start = 0, end = 0;
    std::vector<Range> ranges;
    while (in >> start >> end) {
        // A range must be non-empty, lie within the data file as it is now and, when the length is
        // known, end no later than that. With a file of 1000 bytes, "900 1200" rejects the whole
        // index.
        if (start < 0 || end <= start || end > st.st_size || (length >= 0 && end > length))
            return false;
        ranges.emplace_back(start, end);
    }
    // The loop should stop at the end of the file. Stopping earlier means text that is not a
    // number, and the index is refused.
    if (!in.eof())
        return false;
    length_ = length;
    for (const auto& r : ranges)
        addRange(r);
    return true;
}

// The callers that change a shared object hold mutex_ here. Rewriting the file also renews its
// modification time, by which trimFolder() orders the entries.
bool VideoCacheFile::saveIndex() const {
    std::ostringstream out;
    out << kIndexHeader << "\nlength " << length_ << "\n";
    for (const auto& [start, end] : ranges_)
        out << start << " " << end << "\n";
    return NSFileManager::defaultManager().writeAtomically(indexPath_, out.str()).ok();
}

// Sorts, then joins ranges that overlap or touch: [0, 10) and [20, 30) with [10, 20) added become
// the single range [0, 30). cachedFrom() relies on this, since it looks at one range only.
void VideoCacheFile::addRange(Range range) {
    ranges_.push_back(range);
    std::sort(ranges_.begin(), ranges_.end());
    std::vector<Range> merged;
    for (const auto& r : ranges_) {
        if (!merged.empty() && r.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, r.second);
        else
            merged.push_back(r);
    }
    ranges_ = std::move(merged);
}

std::int64_t VideoCacheFile::length() const {
    std::lock_guard lock(mutex_);
    return length_;
}

void VideoCacheFile::setLength(std::int64_t length) {
    std::lock_guard lock(mutex_);
    if (length_ == length)
        return;
    length_ = length;
    // Ranges that start at or past the new end go, and one that crosses it is cut: with length
    // 100, [80, 120) becomes [80, 100).
    std::erase_if(ranges_, [length](const Range& r) { return r.first >= length; });
    for (auto& r : ranges_)
        r.second = std::min(r.second, length);
    saveIndex();
}

std::vector<VideoCacheFile::Range> VideoCacheFile::ranges() const {
    std::lock_guard lock(mutex_);
    return ranges_;
}

std::int64_t VideoCacheFile::cachedFrom(std::int64_t offset) const {
    std::lock_guard lock(mutex_);
    for (const auto& [start, end] : ranges_)
        if (start <= offset && offset < end)
            return end - offset;
    return 0;
}

// For an offset inside a cached range this is the start of the following range, not of the one it
// lies in. With [0, 10) and [20, 30), offset 5 gives 20 and offset 25 gives the length.
std::int64_t VideoCacheFile::nextCachedAfter(std::int64_t offset) const {
    std::lock_guard lock(mutex_);
    for (const auto& [start, end] : ranges_)
        if (start > offset)
            return start;
    return length_;
}

int VideoCacheFile::read(std::int64_t offset, std::uint8_t* buffer, int size) const {
    // cachedFrom() takes and releases the lock itself, so mutex_ must not be held here: it is not
    // recursive. A failed disk read is reported as 0, the same as bytes that are not cached.
    std::int64_t available = cachedFrom(offset);
    if (available <= 0 || size <= 0)
        return 0;
    auto want = static_cast<std::size_t>(std::min<std::int64_t>(available, size));
    ssize_t n = ::pread(fd_, buffer, want, offset);
    return n > 0 ? static_cast<int>(n) : 0;
}

bool VideoCacheFile::write(std::int64_t offset, const std::uint8_t* bytes, std::size_t size) {
    if (size == 0)
        return true;
    std::lock_guard lock(mutex_);
    std::size_t done = 0;
    // pwrite may take fewer bytes than asked, so it is repeated for the rest. The range is added
    // only after the last byte, so a failure halfway lists nothing new.
    while (done < size) {
        ssize_t n = ::pwrite(fd_, bytes + done, size - done, offset + static_cast<std::int64_t>(done));
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    addRange({offset, offset + static_cast<std::int64_t>(size)});
    return saveIndex();
}

void VideoCacheFile::discard() {
    std::lock_guard lock(mutex_);
    ranges_.clear();
    length_ = -1;
    if (::ftruncate(fd_, 0) != 0)
        LOG_WARN("video cache: cannot clear {}", dataPath_);
    saveIndex();
}

void VideoCacheFile::trimFolder(const std::string& folder, std::int64_t maxBytes) {
    struct Entry {
        fs::file_time_type used;
        std::string data;
        std::int64_t size;
    };
    std::vector<Entry> entries;
    std::int64_t total = 0;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(folder, ec)) {
        if (!item.is_regular_file(ec) || item.path().extension() != ".mp4")
            continue;
        const std::string data = item.path().string();
        // This is the file's nominal size, gaps included: a file holding only bytes 900 to 1000
        // counts as 1000.
        auto size = static_cast<std::int64_t>(item.file_size(ec));
        auto used = fs::last_write_time(indexPathOf(data), ec);
        // Data without a readable index time counts as the oldest and is removed first.
        if (ec)
            used = fs::file_time_type::min();
        entries.push_back({used, data, size});
        total += size;
    }
    if (total <= maxBytes)
        return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    std::lock_guard lock(registryMutex());
    // Example: files of 40, 30 and 50 from oldest to newest with a limit of 80. The total of 120
    // falls to 80 after the first removal, and the loop stops. Entries open in this process are
    // passed over but still count, so the total may stay above the limit.
    for (const auto& e : entries) {
        if (total <= maxBytes)
            break;
        if (auto it = registry().find(e.data); it != registry().end() && !it->second.expired())
            continue;
        fs::remove(e.data, ec);
        fs::remove(indexPathOf(e.data), ec);
        total -= e.size;
    }
}
