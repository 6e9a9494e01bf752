// ReachabilityMonitor: the HTTP client kit's reachability watch. It follows the machine's network interfaces and
// reports the kind of connection there is.
//
// One process-wide instance (sharedMonitor). startMonitoring reads the interfaces at once (getifaddrs) and then
// listens for link and address changes on a netlink socket, on a thread of its own; each time the kind changes, the
// change block runs on that thread. An interface counts when it is up, running, not loopback and has an IPv4 or a
// global IPv6 address; a wireless one (or a wired one: a desk machine's local network) reads as Wi-Fi, a mobile
// broadband one ("ww*", "rmnet*") as mobile data whose generation is not told.
//
// Tests set a simulated kind: from then on the machine is ignored, and every simulated kind that differs from the
// last one reported runs the change block on the calling thread.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class ReachabilityMonitor {
public:
    enum class Kind {
        Unknown = -1,
        NotReachable = 0,
        ViaWWAN = 1, // mobile data, generation not told
        ViaWiFi = 2,
        WWAN2G = 3,
        WWAN3G = 4,
        WWAN4G = 5,
    };
    using ChangeBlock = std::function<void(Kind)>;

    static ReachabilityMonitor& sharedMonitor();

    void setReachabilityStatusChangeBlock(ChangeBlock block);
    // Idempotent; does nothing while a simulated kind is set.
    void startMonitoring();
    void stopMonitoring();
    // The last kind reported (Unknown before the first report).
    Kind networkReachabilityStatus() const { return kind_.load(); }

    // Reports `kind` as if the machine had changed; nothing clears the machine's reading back.
    void setSimulatedKind(Kind kind);
    // Forgets the simulation and the last kind reported (tests; the next report then counts as a change).
    void resetForTesting();

    // The kind the machine's interfaces give right now.
    static Kind readInterfaces();

    ~ReachabilityMonitor();

private:
    ReachabilityMonitor() = default;
    void watch(int netlinkSocket, int wakeFd);
    void report(Kind kind, bool simulated);

    std::mutex mutex_;
    ChangeBlock block_;
    std::atomic<Kind> kind_{Kind::Unknown};
    std::atomic<bool> simulated_{false};
    std::thread thread_;
    int wakeFd_{-1};
};
