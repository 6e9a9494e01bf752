// A group of uploads under one id.
#include "kits/fileupload/UdpFileUploadTask.h"

// Guards the uploads and result URLs with one mutex, as the adding thread and the transfer's
// worker both reach them; readers get copies.
UdpFileUploadTask::UdpFileUploadTask(std::string guid) : guid_(std::move(guid)) {}

void UdpFileUploadTask::AddUploadFile(UdpFileUploadRef upload) {
    if (!upload)
        return;
    std::lock_guard lock(mutex_);
    uploads_.push_back(std::move(upload));
}

std::vector<std::string> UdpFileUploadTask::GetResultUrl() const {
    std::lock_guard lock(mutex_);
    return resultUrls_;
}

std::vector<UdpFileUploadRef> UdpFileUploadTask::uploads() const {
    std::lock_guard lock(mutex_);
    // The copied pointers keep the uploads alive, and later additions do not change the list being
    // sent.
    return uploads_;
}

void UdpFileUploadTask::appendResultUrl(std::string url) {
    std::lock_guard lock(mutex_);
    resultUrls_.push_back(std::move(url));
}
