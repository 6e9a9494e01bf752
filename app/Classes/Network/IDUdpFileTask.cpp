// The app's upload task.
#include "Classes/Network/IDUdpFileTask.h"

#include "Classes/Network/ATUdpFileTaskManager.h"

// Passes the upload's result and progress on to the manager, labelled with the task's own guid,
// and locks the weak pointer first so that the manager stays alive for the whole call.
IDUdpFileTask::IDUdpFileTask(std::string guid, std::weak_ptr<ATUdpFileTaskManager> manager)
    : UdpFileUploadTask(std::move(guid)), manager_(std::move(manager)) {}

void IDUdpFileTask::OnResult(int result) {
    if (auto manager = manager_.lock())
        manager->udpFileUploadFinishWithResult(result, GetGuid(), GetResultUrl());
}

void IDUdpFileTask::OnProgress(int totalCount, int completedCount, int rate, int fileIndex) {
    if (auto manager = manager_.lock())
        manager->udpFileUploadProgressWithGuid(GetGuid(), totalCount, completedCount, rate, fileIndex);
}
