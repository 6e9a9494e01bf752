// Interface watching over getifaddrs and a netlink route socket.
#include "kits/http/ReachabilityMonitor.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// Works out from the list of network interfaces whether and how the machine is connected, and
// tells a block when that changes. A watching thread waits on a netlink socket for link and
// address changes, reads the interfaces again after each, and passes the result to report, which
// drops repeats. mutex_ guards the block, the thread and wakeFd_, the descriptor through which
// stopMonitoring ends the wait. A simulated kind overrides real readings until resetForTesting.
bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool isMobileInterface(const std::string& name) {
    return startsWith(name, "ww") || startsWith(name, "rmnet");
}

bool hasUsableAddress(const sockaddr* address) {
    if (!address)
        return false;
    if (address->sa_family == AF_INET)
        return true;
    // An interface can give itself a link-local IPv6 address with no network behind it, so such an
    // address does not count.
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

} // namespace

ReachabilityMonitor& ReachabilityMonitor::sharedMonitor() {
    static ReachabilityMonitor monitor;
    return monitor;
}

ReachabilityMonitor::~ReachabilityMonitor() {
    stopMonitoring();
}

void ReachabilityMonitor::setReachabilityStatusChangeBlock(ChangeBlock block) {
    std::lock_guard lock(mutex_);
    block_ = std::move(block);
}

ReachabilityMonitor::Kind ReachabilityMonitor::readInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return Kind::Unknown;
    bool local = false;
    bool mobile = false;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        unsigned flags = entry->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK) || !hasUsableAddress(entry->ifa_addr))
            continue;
        std::string name = entry->ifa_name ? entry->ifa_name : "";
        if (isMobileInterface(name))
            mobile = true;
        else
            local = true;
    }
    freeifaddrs(list);
    // A local link wins over a mobile one: with eth0 and wwan0 both up the answer is ViaWiFi,
    // which thus covers wired links too.
    if (local)
        return Kind::ViaWiFi;
    return mobile ? Kind::ViaWWAN : Kind::NotReachable;
}

void ReachabilityMonitor::startMonitoring() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable() || simulated_)
        return;
    int netlinkSocket = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (netlinkSocket >= 0) {
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
        if (bind(netlinkSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(netlinkSocket);
            netlinkSocket = -1;
        }
    }
    wakeFd_ = eventfd(0, EFD_CLOEXEC);
    // Copied for the thread, since stopMonitoring sets the member to -1 while the thread may still
    // be polling.
    int wakeFd = wakeFd_;
    // Without a netlink socket the first reading is all there is; the thread still makes it, off the caller.
    thread_ = std::thread([this, netlinkSocket, wakeFd] { watch(netlinkSocket, wakeFd); });
}

// The thread is taken out under the lock but joined outside it, as report takes the same lock on
// that thread. The descriptor is closed only after the join, since watch polls it until then. Call
// this from a thread other than the watching one, which cannot join itself.
void ReachabilityMonitor::stopMonitoring() {
    std::thread thread;
    int wakeFd = -1;
    {
        std::lock_guard lock(mutex_);
        thread = std::move(thread_);
        wakeFd = wakeFd_;
        wakeFd_ = -1;
    }
    if (wakeFd >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] auto written = write(wakeFd, &one, sizeof one);
    }
    if (thread.joinable())
        thread.join();
    if (wakeFd >= 0)
        close(wakeFd);
}

void ReachabilityMonitor::watch(int netlinkSocket, int wakeFd) {
    report(readInterfaces(), false);
    while (netlinkSocket >= 0) {
        pollfd fds[2] = {{netlinkSocket, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        int ready = poll(fds, wakeFd >= 0 ? 2 : 1, -1);
        if (ready < 0)
            continue;
        if (fds[1].revents)
            break;
        if (fds[0].revents & POLLIN) {
            char buffer[8192];
            if (recv(netlinkSocket, buffer, sizeof buffer, 0) < 0)
                continue;
            // The message only says something changed; the interfaces are read whole again.
            report(readInterfaces(), false);
        }
    }
    if (netlinkSocket >= 0)
        close(netlinkSocket);
}

void ReachabilityMonitor::report(Kind kind, bool simulated) {
    if (!simulated && simulated_)
        return;
    if (kind_.exchange(kind) == kind)
        return;
    ChangeBlock block;
    {
        // Copied so that the block runs without the lock and may itself set a new block.
        std::lock_guard lock(mutex_);
        block = block_;
    }
    if (block)
        block(kind);
}

// The flag goes up before the report, so later readings from a running watch thread are dropped.
void ReachabilityMonitor::setSimulatedKind(Kind kind) {
    simulated_ = true;
    report(kind, true);
}

// The block is not called here; it hears of the next reading that differs from Unknown.
void ReachabilityMonitor::resetForTesting() {
    simulated_ = false;
    kind_ = Kind::Unknown;
}
