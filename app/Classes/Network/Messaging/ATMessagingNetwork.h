// ATMessagingNetwork: the request channel the messaging core sends its server methods through (the sync, the send
// line, the receipts), and the upload manager of the send line.
//
// By default ATUdpNetwork::shared() and ATUdpFileTaskManager::shared(); tests and benchmarks point them at channels
// of their own. Any thread.
#pragma once

#include <memory>

class ATUdpNetwork;
class ATUdpFileTaskManager;

class ATMessagingNetwork {
public:
    ATMessagingNetwork() = delete;
    static std::shared_ptr<ATUdpNetwork> network();
    // Null puts the shared channel back.
    static void setNetwork(std::shared_ptr<ATUdpNetwork> network);
    static std::shared_ptr<ATUdpFileTaskManager> uploader();
    static void setUploader(std::shared_ptr<ATUdpFileTaskManager> uploader);
};
