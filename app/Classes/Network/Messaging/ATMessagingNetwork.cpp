// Where the messaging core sends its requests.
#include "Classes/Network/Messaging/ATMessagingNetwork.h"

#include "Classes/Network/ATUdpFileTaskManager.h"
#include "Classes/Network/ATUdpNetwork.h"

#include <mutex>

namespace {
// Two optional overrides behind one mutex decide which request channel and which uploader the
// callers get. While a pointer is null the shared instance is returned, and the managers ask anew
// for each request, so a change takes effect from the next one.
std::mutex g_mutex;
std::shared_ptr<ATUdpNetwork> g_network;
std::shared_ptr<ATUdpFileTaskManager> g_uploader;
} // namespace

std::shared_ptr<ATUdpNetwork> ATMessagingNetwork::network() {
    {
        // The lock ends before shared() is called, so g_mutex is not held there.
        std::lock_guard lock(g_mutex);
        if (g_network)
            return g_network;
    }
    return ATUdpNetwork::shared();
}

void ATMessagingNetwork::setNetwork(std::shared_ptr<ATUdpNetwork> network) {
    std::lock_guard lock(g_mutex);
    g_network = std::move(network);
}

std::shared_ptr<ATUdpFileTaskManager> ATMessagingNetwork::uploader() {
    {
        std::lock_guard lock(g_mutex);
        if (g_uploader)
            return g_uploader;
    }
    return ATUdpFileTaskManager::shared();
}

void ATMessagingNetwork::setUploader(std::shared_ptr<ATUdpFileTaskManager> uploader) {
    std::lock_guard lock(g_mutex);
    g_uploader = std::move(uploader);
}
