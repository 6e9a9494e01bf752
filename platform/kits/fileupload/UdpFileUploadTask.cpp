// A group of uploads under one id.
#include "kits/fileupload/UdpFileUploadTask.h"

UdpFileUploadTask::UdpFileUploadTask(std::string guid)
    : m_guid(std::move(guid))
{
}

void UdpFileUploadTask::AddUploadFile(UdpFileUploadRef upload)
{
    if (!upload)
        return;
    std::lock_guard lock(m_mutex);
    m_uploads.push_back(std::move(upload));
}

std::vector<std::string> UdpFileUploadTask::GetResultUrl() const
{
    std::lock_guard lock(m_mutex);
    return m_resultUrls;
}

std::vector<UdpFileUploadRef> UdpFileUploadTask::uploads() const
{
    std::lock_guard lock(m_mutex);
    return m_uploads;
}

void UdpFileUploadTask::appendResultUrl(std::string url)
{
    std::lock_guard lock(m_mutex);
    m_resultUrls.push_back(std::move(url));
}
