// File and folder operations over POSIX calls and std::filesystem, reporting errno-style failures as values.
#include "foundation/NSFileManager.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Wraps POSIX calls and std::filesystem so that a failure comes back as a FileError with code,
// text and path. Whole-file writes share one route: a temporary file is filled, flushed, closed
// and renamed over the target, then the folder is flushed. Both whole-file reads go through
// stringContentsAtPath, and a move falls back on copy and remove between file systems. Where
// cleanup follows a failed call, errno is saved first, because close or unlink may overwrite it.
FileError makeError(int code, const std::string& what, const std::string& path) {
    return FileError{code, what + ": " + std::strerror(code), path};
}

Failure<FileError> fail(int code, const std::string& what, const std::string& path) {
    return failure(makeError(code, what, path));
}

Failure<FileError> fail(const std::error_code& ec, const std::string& what, const std::string& path) {
    return failure(FileError{ec.value(), what + ": " + ec.message(), path});
}

// Works on the text alone: "a" gives ".", "/a" gives "/", "/a/b" gives "/a", and "/a/b/" gives
// "/a/b".
std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Writes all of `length` bytes, retrying short writes and interruptions.
bool writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // If write takes 4 of 10 bytes, the pointer moves on by 4 and the next round offers the
        // remaining 6.
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// Opens a new, exclusive temporary file beside `path`. The kernel applies the umask to `mode`, as for any new file.
int openTemporary(const std::string& path, mode_t mode, std::string& temp) {
    static std::atomic<uint64_t> counter{0};
    static const uint64_t seed = std::random_device{}();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The multiplier is odd, so within one process different counter values below 2^48 give
        // different low 48 bits, the part used in the name. The seed and process id make a clash
        // between processes unlikely.
        uint64_t n = seed ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(::getpid());
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".tmp-%012llx", static_cast<unsigned long long>(n & 0xFFFFFFFFFFFFull));
        temp = path + suffix;
        // O_EXCL refuses a name that already exists, even as a symbolic link, so no other file is
        // opened by mistake. Only that clash is retried; another error, such as a missing folder,
        // returns at once.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The folder's entry is durable only once the folder itself is flushed.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

NSFileManager& NSFileManager::defaultManager() {
    // Built on the first call; the language makes this initialisation thread-safe.
    static NSFileManager manager;
    return manager;
}

bool NSFileManager::fileExistsAtPath(const std::string& path) const {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool NSFileManager::fileExistsAtPath(const std::string& path, bool& isDirectory) const {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        // Set on failure as well, so the caller never reads a stale or uninitialised value.
        isDirectory = false;
        return false;
    }
    isDirectory = S_ISDIR(st.st_mode);
    return true;
}

bool NSFileManager::isDirectoryAtPath(const std::string& path) const {
    bool isDirectory = false;
    return fileExistsAtPath(path, isDirectory) && isDirectory;
}

FileResult<void> NSFileManager::createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories,
                                                      uint32_t permissions) const {
    if (path.empty())
        return fail(EINVAL, "cannot create a folder without a path", path);
    if (withIntermediateDirectories) {
        if (isDirectoryAtPath(path))
            return {};
        std::string parent = parentOf(path);
        // Climbs until a folder exists, then creates on the way back: for "/a/b/c" with only "/a"
        // present, "/a/b" is made first, then "/a/b/c". The test against path ends the climb at
        // "/" and ".", which are their own parents.
        if (parent != path && !isDirectoryAtPath(parent)) {
            auto made = createDirectoryAtPath(parent, true, permissions);
            if (!made)
                return made;
        }
    }
    if (::mkdir(path.c_str(), static_cast<mode_t>(permissions)) != 0) {
        int code = errno;
        // Someone else may have made the folder since the check above, and a path with a trailing
        // slash was already made as its own parent. Both count as success, but a plain file in the
        // way does not.
        if (code == EEXIST && withIntermediateDirectories && isDirectoryAtPath(path))
            return {};
        return fail(code, "cannot create folder", path);
    }
    return {};
}

FileResult<void> NSFileManager::writeAtomically(const std::string& path, std::string_view bytes,
                                                uint32_t permissions) const {
    if (path.empty() || path.back() == '/')
        return fail(EINVAL, "cannot write without a file name", path);
    std::string folder = parentOf(path);
    std::string temp;
    // The temporary file sits beside the target because rename cannot cross file systems.
    int fd = openTemporary(path, static_cast<mode_t>(permissions), temp);
    if (fd < 0)
        return fail(errno, "cannot create temporary file in " + folder, path);

    int code = 0;
    std::string what;
    if (!writeAll(fd, bytes.data(), bytes.size())) {
        code = errno, what = "cannot write file";
    } else if (::fsync(fd) != 0) {
        code = errno, what = "cannot flush file";
    }
    // Close runs after failures too, so the descriptor does not leak, but its error is kept only
    // when no earlier step failed.
    if (::close(fd) != 0 && code == 0)
        code = errno, what = "cannot close file";
    if (code == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        code = errno, what = "cannot replace file";
    // The rename is the last step that can set code, so on this path the target is unchanged and
    // only the temporary file needs removing.
    if (code != 0) {
        ::unlink(temp.c_str());
        return fail(code, what, path);
    }
    syncFolder(folder);
    return {};
}

FileResult<void> NSFileManager::writeAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                                                uint32_t permissions) const {
    return writeAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                           permissions);
}

FileResult<std::FILE*> NSFileManager::openFileForAppending(const std::string& path, bool exclusive) const {
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : 0);
    int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0)
        return fail(errno, exclusive ? "cannot create file" : "cannot open file", path);
    struct stat st {};
    // The mode given to open applies only to a file it creates. An existing 0644 file has 044 left
    // after the mask and is narrowed; 0600 and 0400 leave 0 and stay as they are.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0)
        (void)::fchmod(fd, 0600);
    std::FILE* file = ::fdopen(fd, "a");
    // On success the stream owns the descriptor and fclose closes it; on failure it must be closed
    // here.
    if (!file) {
        int code = errno;
        ::close(fd);
        return fail(code, "cannot open file", path);
    }
    return file;
}

FileResult<void> NSFileManager::createFileAtPath(const std::string& path, std::string_view bytes) const {
    return writeAtomically(path, bytes);
}

FileResult<std::vector<uint8_t>> NSFileManager::contentsAtPath(const std::string& path) const {
    auto text = stringContentsAtPath(path);
    if (!text)
        return failure(text.error());
    return std::vector<uint8_t>(text->begin(), text->end());
}

FileResult<std::string> NSFileManager::stringContentsAtPath(const std::string& path) const {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno, "cannot open file", path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        // For a folder fstat succeeded, so errno means nothing and EISDIR is supplied. If fstat
        // failed, st is still zeroed, the folder test is false and errno is used.
        int code = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return fail(code, "cannot read file", path);
    }
    std::string out;
    // The size is only a hint for the allocation. The loop reads until end of file, so a file that
    // grows or reports size 0 is still read.
    if (st.st_size > 0)
        out.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int code = errno;
            ::close(fd);
            return fail(code, "cannot read file", path);
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

FileResult<void> NSFileManager::moveItemAtPath(const std::string& path, const std::string& toPath) const {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return fail(errno, "cannot move missing item", path);
    // rename would silently replace an existing file, hence this check. lstat does not follow
    // links, so even a dangling link counts as existing.
    if (::lstat(toPath.c_str(), &st) == 0)
        return fail(EEXIST, "cannot move onto an existing item", toPath);
    if (::rename(path.c_str(), toPath.c_str()) == 0)
        return {};
    if (errno != EXDEV)
        return fail(errno, "cannot move item to " + toPath, path);
    // Another file system: copy, then remove the original only once the copy is whole.
    auto copied = copyItemAtPath(path, toPath);
    if (!copied)
        return copied;
    // If this fails, the complete copy stays at toPath beside whatever is left of the original.
    return removeItemAtPath(path);
}

FileResult<void> NSFileManager::copyItemAtPath(const std::string& path, const std::string& toPath) const {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec)))
        return fail(ENOENT, "cannot copy missing item", path);
    if (fs::exists(fs::symlink_status(toPath, ec)))
        return fail(EEXIST, "cannot copy onto an existing item", toPath);
    // Links are copied as links, not as the files they point to.
    fs::copy(path, toPath, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        // A separate code keeps the cleanup from overwriting the copy error reported below.
        std::error_code ignored;
        fs::remove_all(toPath, ignored); // no half copy left behind
        return fail(ec, "cannot copy item to " + toPath, path);
    }
    return {};
}

FileResult<void> NSFileManager::removeItemAtPath(const std::string& path) const {
    std::error_code ec;
    // remove_all treats a missing path as success, so absence is tested here. The link itself is
    // examined, which lets a dangling one be removed.
    if (path.empty() || !fs::exists(fs::symlink_status(path, ec)))
        return fail(ENOENT, "cannot remove missing item", path);
    fs::remove_all(path, ec);
    if (ec)
        return fail(ec, "cannot remove item", path);
    return {};
}

FileResult<uint64_t> NSFileManager::fileSizeAtPath(const std::string& path) const {
    auto attributes = attributesOfItemAtPath(path);
    if (!attributes)
        return failure(attributes.error());
    return attributes->size;
}

FileResult<std::vector<std::string>> NSFileManager::contentsOfDirectoryAtPath(const std::string& path) const {
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec)
        return fail(ec, "cannot list folder", path);
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            return fail(ec, "cannot list folder", path);
        names.push_back(it->path().filename().string());
    }
    // A failed increment turns the iterator into the end iterator and leaves the loop, so without
    // this check a partial list would pass as complete.
    if (ec)
        return fail(ec, "cannot list folder", path);
    std::sort(names.begin(), names.end());
    return names;
}

FileResult<FileAttributes> NSFileManager::attributesOfItemAtPath(const std::string& path) const {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return fail(errno, "cannot read attributes", path);
    FileAttributes attributes;
    attributes.isDirectory = S_ISDIR(st.st_mode);
    attributes.size = attributes.isDirectory ? 0 : static_cast<uint64_t>(st.st_size);
    // 1700000000 s and 250000000 ns give 1700000000.25.
    attributes.modificationDate = static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9;
    // The mask drops the file type bits: 0100600 becomes 0600.
    attributes.permissions = static_cast<uint32_t>(st.st_mode & 07777);
    return attributes;
}

FileResult<void> NSFileManager::setPermissions(const std::string& path, uint32_t permissions) const {
    // Unlike creation, chmod ignores the umask, so the bits are set as given.
    if (::chmod(path.c_str(), static_cast<mode_t>(permissions)) != 0)
        return fail(errno, "cannot set mode", path);
    return {};
}
