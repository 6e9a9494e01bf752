// One file to send to the file server: either a file on disk or a buffer of bytes the upload owns.
//
// An upload is built on the caller's thread, added to a task and then read by the transfer's worker threads; it is
// not changed after the task is handed to ATFileTransfer. Shared by std::shared_ptr (thread-safe count, the last
// owner frees it and its buffer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class UdpFileUpload {
public:
    // A file on disk, sent under its own base name.
    UdpFileUpload(int64_t uid, std::string guid, std::string filePath);
    // Bytes in memory, copied into the upload, sent under storedName.
    UdpFileUpload(int64_t uid, std::string storedName, const uint8_t* bytes, size_t length);

    // The domain a log file is filed under on the server; empty for ordinary files.
    void SetFileDomain(std::string domain) { domain_ = std::move(domain); }

    int64_t uid() const { return uid_; }
    const std::string& guid() const { return guid_; }
    bool isInMemory() const { return inMemory_; }
    const std::string& filePath() const { return filePath_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    const std::string& domain() const { return domain_; }
    // The name the server files the upload under: the stored name, or the path's last component.
    std::string remoteName() const;

private:
    int64_t uid_{0};
    std::string guid_;
    std::string filePath_;
    std::string storedName_;
    std::vector<uint8_t> bytes_;
    std::string domain_;
    bool inMemory_{false};
};
