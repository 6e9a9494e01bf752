// ReqClient: request ids of the caller mapped onto tickets of the shared connection.
#include "kits/imclient/ReqClient.h"

#include "kits/imclient/ServiceLink.h"

#include <map>
#include <mutex>
#include <vector>

struct ReqClient::Core {
    std::mutex mutex;
    std::weak_ptr<ReqClientDelegate> delegate;
    std::multimap<std::int32_t, std::uint64_t> tickets; // caller's id -> connection tickets still outstanding

    // Forgets the ticket; false when it was cancelled (or the client went away) in the meantime.
    // `ticket` is filled in by requestWithId under the same mutex, so it is read only once the mutex is held.
    bool finish(std::int32_t requestId, const std::shared_ptr<std::uint64_t>& ticket,
                std::shared_ptr<ReqClientDelegate>& delegateOut) {
        std::lock_guard lock(mutex);
        auto [first, last] = tickets.equal_range(requestId);
        for (auto it = first; it != last; ++it) {
            if (it->second == *ticket) {
                tickets.erase(it);
                delegateOut = delegate.lock();
                return true;
            }
        }
        return false;
    }
};

ReqClient::ReqClient() : ReqClient(imclient::ServiceLink::shared()) {}

ReqClient::ReqClient(std::shared_ptr<imclient::ServiceLink> link)
    : link_(std::move(link)), core_(std::make_shared<Core>()) {}

ReqClient::~ReqClient() {
    std::vector<std::uint64_t> outstanding;
    {
        std::lock_guard lock(core_->mutex);
        for (auto& [id, ticket] : core_->tickets)
            outstanding.push_back(ticket);
        core_->tickets.clear();
        core_->delegate.reset();
    }
    for (auto ticket : outstanding)
        link_->cancel(ticket);
}

void ReqClient::setDelegate(std::weak_ptr<ReqClientDelegate> delegate) {
    std::lock_guard lock(core_->mutex);
    core_->delegate = std::move(delegate);
}

void ReqClient::requestWithId(std::int32_t requestId, std::string cmd, std::string data) {
    // The ticket must be recorded before the answer can arrive, so the mutex is held across the hand-over; the
    // connection only posts the work to its thread, so this never waits on the network.
    std::lock_guard lock(core_->mutex);
    std::weak_ptr<Core> weakCore = core_;
    auto ticketSlot = std::make_shared<std::uint64_t>(0);
    std::uint64_t ticket = link_->request(
        std::move(cmd), std::move(data), [weakCore, requestId, ticketSlot](std::uint32_t code, std::string body) {
            auto core = weakCore.lock();
            if (!core)
                return;
            std::shared_ptr<ReqClientDelegate> delegate;
            if (!core->finish(requestId, ticketSlot, delegate) || !delegate)
                return;
            delegate->onResponce(static_cast<std::uint32_t>(requestId), code, std::move(body));
        });
    *ticketSlot = ticket;
    core_->tickets.emplace(requestId, ticket);
}

void ReqClient::cancel(std::int32_t requestId) {
    std::vector<std::uint64_t> cancelled;
    {
        std::lock_guard lock(core_->mutex);
        auto [first, last] = core_->tickets.equal_range(requestId);
        for (auto it = first; it != last; ++it)
            cancelled.push_back(it->second);
        core_->tickets.erase(first, last);
    }
    for (auto ticket : cancelled)
        link_->cancel(ticket);
}

void ReqClient::keepAlive() {
    link_->keepAlive();
}
