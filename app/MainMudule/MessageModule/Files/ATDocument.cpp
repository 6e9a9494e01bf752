// Reading a picked document.
#include "MainMudule/MessageModule/Files/ATDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

// A file descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time, by then perhaps reused for another
    // file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // The destructor sees -1 afterwards and closes nothing; the caller has to close the
    // descriptor.
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// One write may take only part of the data: 40000 of 65536 bytes leave 25536 for the next round.
// An interrupted write is repeated, and a result of 0 counts as failure so that the loop cannot
// spin.
bool writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= std::size_t(n);
    }
    return true;
}

} // namespace

Result<void, ATDocument::OpenError> ATDocument::openDocument() {
    // Cleared first, so that after a failed reopening copyTo refuses to run.
    opened_ = false;
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; the fstat below then
    // rejects it.
    Fd fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return failure(OpenError::unreadable);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0)
        return failure(OpenError::unreadable);
    if (std::uint64_t(st.st_size) > kMaxBytes)
        return failure(OpenError::tooLarge);
    size_ = std::uint64_t(st.st_size);
    opened_ = true;
    return {};
}

Result<std::uint64_t, std::string> ATDocument::copyTo(const std::string& target) const {
    if (!opened_)
        return failure(std::string("not opened"));
    Fd in(::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return failure(std::string("cannot open the document"));
    const std::string partial = target + ".partial";
    Fd out(::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return failure(std::string("cannot create the copy"));
    std::vector<char> buffer(64 * 1024);
    std::uint64_t total = 0;
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        total += std::uint64_t(n);
        if (total > kMaxBytes || !writeAll(out.get(), buffer.data(), std::size_t(n))) {
            ok = false;
            break;
        }
    }
    // A file that grew or shrank since openDocument fails the size comparison. The sync comes
    // before the rename, so the final name is not given to data still unwritten.
    ok = ok && total == size_ && ::fsync(out.get()) == 0;
    // Closed by hand because close can still report a write error, which the destructor would
    // drop.
    const bool closed = ::close(out.release()) == 0;
    if (!ok || !closed || ::rename(partial.c_str(), target.c_str()) != 0) {
        ::unlink(partial.c_str());
        return failure(std::string("the copy failed"));
    }
    return total;
}
