// ATUdpConfig: app type and the service client's identity settings.
#include "Classes/Network/ATUdpConfig.h"

#include "Classes/Network/ATLoginHelper.h"
#include "kits/imclient/ConfigApi.h"

ATUdpConfig& ATUdpConfig::shared() {
    static ATUdpConfig* instance = new ATUdpConfig; // lives for the process
    return *instance;
}

std::string ATUdpConfig::projectForAppType(unsigned appType) {
    switch (appType) {
        case 1:
            return "AT_SELLER";
        case 2:
            return "AT_CUSTOM";
        case 3:
        case 4:
            return "AT_QLY";
        default:
            return {};
    }
}

// The type is stored even when it lies outside 1-4, so currentApp can return a number that has no
// project name. A later call replaces a user agent set through setupUserAgent but leaves the
// cookie and uid as they were.
void ATUdpConfig::configApp(unsigned appType, unsigned environmentType) {
    shared().appType_.store(appType);
    // Without this guard a type such as 0 or 7 would push the empty name from projectForAppType;
    // with it the project set before stays in place.
    if (appType >= 1 && appType <= 4)
        ConfigApi::setProject(projectForAppType(appType));
    ConfigApi::setEnv(environmentType == 1 ? "release" : "test");
    ConfigApi::setUserAgent(ATLoginHelper::resetReqUseragentWithUid(0, std::nullopt));
}

unsigned ATUdpConfig::currentApp() {
    return shared().appType();
}

void ATUdpConfig::setupCookie(const std::optional<std::string>& cookie) {
    ConfigApi::setCookie(cookie);
}

void ATUdpConfig::setupUserAgent(const std::string& userAgent) {
    ConfigApi::setUserAgent(userAgent);
}

void ATUdpConfig::setupUid(std::uint64_t uid) {
    ConfigApi::setUid(uid);
}
