// IDUdpFileTask: the app's upload task, forwarding the transfer's two callbacks to ATUdpFileTaskManager.
//
// Runs its callbacks on the transfer's worker threads; holds the manager weakly (a manager that is gone gets
// nothing). Shared with the transfer by std::shared_ptr.
#pragma once

#include "kits/fileupload/UdpFileUploadTask.h"

#include <memory>

class ATUdpFileTaskManager;

class IDUdpFileTask : public UdpFileUploadTask {
public:
    IDUdpFileTask(std::string guid, std::weak_ptr<ATUdpFileTaskManager> manager);

    void OnResult(int result) override;
    void OnProgress(int totalCount, int completedCount, int rate, int fileIndex) override;

private:
    std::weak_ptr<ATUdpFileTaskManager> manager_;
};
