// One file to send to the file server.
#include "kits/fileupload/UdpFileUpload.h"

// Holds either a path, which is only stored here and opened when sent, or a copy of the caller's
// bytes; inMemory_ decides which name remoteName gives.
UdpFileUpload::UdpFileUpload(uint32_t uid, std::string guid, std::string filePath)
    : uid_(uid), guid_(std::move(guid)), filePath_(std::move(filePath)) {}

UdpFileUpload::UdpFileUpload(uint32_t uid, std::string storedName, const uint8_t* bytes, size_t length)
    : uid_(uid), storedName_(std::move(storedName)),
      bytes_(bytes && length ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>()), inMemory_(true) {}

std::string UdpFileUpload::remoteName() const {
    if (inMemory_)
        return storedName_;
    auto slash = filePath_.find_last_of('/');
    // "/tmp/a.log" gives "a.log"; a path ending in a slash gives an empty name.
    return slash == std::string::npos ? filePath_ : filePath_.substr(slash + 1);
}
