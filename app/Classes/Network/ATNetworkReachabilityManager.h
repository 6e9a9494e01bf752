// ATNetworkReachabilityManager: the app's view of the network — none, Wi-Fi, or mobile data with its generation.
//
// One process-wide instance (sharedNetManager); creating it starts the reachability monitor. Each change the
// monitor reports is mapped to a status (0 none, 1 Wi-Fi, 2 2G, 3 3G, 4 4G or mobile data of unknown generation),
// stored, logged at info level, and broadcast as "ATNetworkingReachabilityDidChangeNotification" on the main thread
// with the status as its object (a std::shared_ptr<int>); a change from no network to any network also broadcasts
// "ZORVNetRebility" (no object) after it, which players that gave up wait for. An unknown report changes nothing.
// The status is atomic: written on the monitor's thread, read anywhere.
#pragma once

#include "kits/http/ReachabilityMonitor.h"

#include <atomic>
#include <memory>
#include <optional>

inline constexpr const char* ATNetworkingReachabilityDidChangeNotification =
    "ATNetworkingReachabilityDidChangeNotification";
inline constexpr const char* ZORVNetRebility = "ZORVNetRebility";

class ATNetworkReachabilityManager {
public:
    static ATNetworkReachabilityManager& sharedNetManager();
    static int currentNetworkStatus();
    static bool isReachable();

    // The status and log text of a monitor kind; nothing for a kind that is ignored.
    struct Mapping {
        int status;
        const char* logText;
    };
    static std::optional<Mapping> mapKind(ReachabilityMonitor::Kind kind);

    // One report of the monitor, from any thread.
    void handleReport(ReachabilityMonitor::Kind kind);
    int networkStatus() const { return networkStatus_.load(); }
    // Back to "no report yet" (tests).
    void resetForTesting() { networkStatus_ = 0; }

private:
    ATNetworkReachabilityManager();
    std::atomic<int> networkStatus_{0};
};
