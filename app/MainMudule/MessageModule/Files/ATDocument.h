// ATDocument: a picked document opened for reading. It checks that the address names a readable regular file of
// at most kMaxBytes, and copies it out by streaming (64 KiB at a time, never the whole file in memory), so a
// folder, a FIFO, an unreadable file or one above the cap opens nothing. Any thread; one document per caller.
#pragma once

#include "foundation/Result.h"

#include <cstdint>
#include <string>

class ATDocument {
public:
    static constexpr std::uint64_t kMaxBytes = 1ull << 30; // 1 GiB

    explicit ATDocument(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    enum class OpenError { unreadable, tooLarge };
    // Checks the file (open and fstat, nothing read) and remembers its size: unreadable when it cannot be opened or
    // is no regular file, tooLarge above kMaxBytes.
    Result<void, OpenError> openDocument();
    std::uint64_t byteCount() const { return size_; }
    // Streams the opened file to `target` through a temporary file beside it, renamed at the end; nothing is left
    // at `target` on failure. Fails when the file grew past the cap or changed size meanwhile.
    Result<std::uint64_t, std::string> copyTo(const std::string& target) const;

private:
    std::string path_;
    std::uint64_t size_ = 0;
    bool opened_ = false;
};
