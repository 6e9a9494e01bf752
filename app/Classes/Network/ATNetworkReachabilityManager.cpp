// The app's reachability status over the monitor.
#include "Classes/Network/ATNetworkReachabilityManager.h"

#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"

ATNetworkReachabilityManager& ATNetworkReachabilityManager::sharedNetManager() {
    static ATNetworkReachabilityManager* instance = new ATNetworkReachabilityManager(); // lives for the process
    return *instance;
}

ATNetworkReachabilityManager::ATNetworkReachabilityManager() {
    auto& monitor = ReachabilityMonitor::sharedMonitor();
    monitor.setReachabilityStatusChangeBlock([this](ReachabilityMonitor::Kind kind) { handleReport(kind); });
    monitor.startMonitoring();
}

int ATNetworkReachabilityManager::currentNetworkStatus() {
    return sharedNetManager().networkStatus();
}

bool ATNetworkReachabilityManager::isReachable() {
    return currentNetworkStatus() != 0;
}

std::optional<ATNetworkReachabilityManager::Mapping>
ATNetworkReachabilityManager::mapKind(ReachabilityMonitor::Kind kind) {
    using Kind = ReachabilityMonitor::Kind;
    switch (kind) {
        case Kind::NotReachable:
            return Mapping{0, "网络不通.."};
        case Kind::ViaWWAN:
            return Mapping{4, "网络通过流量连接.."};
        case Kind::ViaWiFi:
            return Mapping{1, "网络通过WIFI连接.."};
        case Kind::WWAN2G:
            return Mapping{2, "网络通过流量2G连接.."};
        case Kind::WWAN3G:
            return Mapping{3, "网络通过流量3G连接.."};
        case Kind::WWAN4G:
            return Mapping{4, "网络通过流量4G连接.."};
        case Kind::Unknown:
            break;
    }
    return std::nullopt;
}

void ATNetworkReachabilityManager::handleReport(ReachabilityMonitor::Kind kind) {
    auto mapping = mapKind(kind);
    if (!mapping)
        return;
    LOG_INFO("{}", mapping->logText);
    int status = mapping->status;
    const bool cameBack = networkStatus_.exchange(status) == 0 && status != 0;
    auto post = [status, cameBack] {
        auto& center = NSNotificationCenter::defaultCenter();
        center.postNotificationName(ATNetworkingReachabilityDidChangeNotification, std::make_shared<int>(status));
        if (cameBack)
            center.postNotificationName(ZORVNetRebility);
    };
    if (RunLoop::isMainThread())
        post();
    else
        dispatch_async(dispatch_get_main_queue(), post);
}
