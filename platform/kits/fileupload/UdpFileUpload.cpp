// One file to send to the file server.
#include "kits/fileupload/UdpFileUpload.h"

UdpFileUpload::UdpFileUpload(uint32_t uid, std::string guid, std::string filePath)
    : m_uid(uid)
    , m_guid(std::move(guid))
    , m_filePath(std::move(filePath))
{
}

UdpFileUpload::UdpFileUpload(uint32_t uid, std::string storedName, const uint8_t* bytes, size_t length)
    : m_uid(uid)
    , m_storedName(std::move(storedName))
    , m_bytes(bytes && length ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>())
    , m_inMemory(true)
{
}

std::string UdpFileUpload::remoteName() const
{
    if (m_inMemory)
        return m_storedName;
    auto slash = m_filePath.find_last_of('/');
    return slash == std::string::npos ? m_filePath : m_filePath.substr(slash + 1);
}
