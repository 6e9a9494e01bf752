// NSFileManager: file and folder operations on the local disk, each returning a result value.
//
// No call throws; failures carry the errno-style code, a readable message and the path involved. The one instance is
// stateless and may be used from any thread; operations on the same path from two threads race as they would in
// the file system itself. Atomic writes go to a temporary file in the destination's folder, are flushed to disk
// (fsync) and then renamed over the destination, so a reader sees the old file or the new one, never a partial one.
//
// Everything the app keeps lives in its sandbox, which is the app's alone: unless a caller asks for other modes,
// new folders are made 0700 and new files 0600, whatever the process umask allows (the umask can only take bits
// away), so another local user can read none of them.
#pragma once

#include "foundation/Result.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

struct FileError {
    int code = 0;        // errno value (ENOENT, EEXIST, ENOSPC...)
    std::string message; // what failed, readable
    std::string path;    // the path involved
};

template <class T>
using FileResult = Result<T, FileError>;

struct FileAttributes {
    uint64_t size = 0;           // bytes (0 for folders)
    double modificationDate = 0; // seconds since 1970, with the fraction
    bool isDirectory = false;
    uint32_t permissions = 0; // mode bits, e.g. 0600
};

class NSFileManager {
public:
    static NSFileManager& defaultManager();

    // True when something exists at `path` (a dangling symbolic link does not count).
    bool fileExistsAtPath(const std::string& path) const;
    // As above; also tells whether it is a folder.
    bool fileExistsAtPath(const std::string& path, bool& isDirectory) const;
    bool isDirectoryAtPath(const std::string& path) const;

    // Creates the folder; with intermediates, also missing parents, and an existing folder is success.
    [[nodiscard]] FileResult<void> createDirectoryAtPath(const std::string& path,
                                                         bool withIntermediateDirectories = true,
                                                         uint32_t permissions = 0700) const;

    // Writes `bytes` to `path` atomically (temporary file, fsync, rename). The folder must exist. The new file gets
    // `permissions` less the process umask, like any newly created file; the temporary file has them from the start,
    // so a secret is never readable by others, not even for a moment.
    [[nodiscard]] FileResult<void> writeAtomically(const std::string& path, std::string_view bytes,
                                                   uint32_t permissions = 0600) const;
    [[nodiscard]] FileResult<void> writeAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                                                   uint32_t permissions = 0600) const;
    // Opens `path` for appending (a stdio stream the caller closes with fclose). A missing file is created with
    // mode 0600; an existing one that others may read or write is made 0600 first. With `exclusive`, an existing
    // file fails with EEXIST instead.
    [[nodiscard]] FileResult<std::FILE*> openFileForAppending(const std::string& path, bool exclusive = false) const;
    // The platform's createFileAtPath:contents:attributes:, written atomically.
    [[nodiscard]] FileResult<void> createFileAtPath(const std::string& path, std::string_view bytes) const;

    [[nodiscard]] FileResult<std::vector<uint8_t>> contentsAtPath(const std::string& path) const;
    [[nodiscard]] FileResult<std::string> stringContentsAtPath(const std::string& path) const;

    // Moves a file or folder. Fails with EEXIST when `toPath` exists. Works across file systems (copy, then remove).
    [[nodiscard]] FileResult<void> moveItemAtPath(const std::string& path, const std::string& toPath) const;
    // Copies a file or a whole folder. Fails with EEXIST when `toPath` exists.
    [[nodiscard]] FileResult<void> copyItemAtPath(const std::string& path, const std::string& toPath) const;
    // Removes a file, or a folder with everything in it. A missing path is an error (ENOENT).
    [[nodiscard]] FileResult<void> removeItemAtPath(const std::string& path) const;

    [[nodiscard]] FileResult<uint64_t> fileSizeAtPath(const std::string& path) const;
    // Names (not paths) of the folder's entries, sorted by byte order; "." and ".." are left out.
    [[nodiscard]] FileResult<std::vector<std::string>> contentsOfDirectoryAtPath(const std::string& path) const;
    [[nodiscard]] FileResult<FileAttributes> attributesOfItemAtPath(const std::string& path) const;
    // Sets the mode bits of an existing file or folder.
    [[nodiscard]] FileResult<void> setPermissions(const std::string& path, uint32_t permissions) const;

private:
    NSFileManager() = default;
};
