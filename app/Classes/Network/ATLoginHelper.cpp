// ATLoginHelper: user-agent texts, their keychain cache, app version and device name.
#include "Classes/Network/ATLoginHelper.h"

#include "Classes/Network/ATUdpConfig.h"
#include "foundation/DeviceProfile.h"
#include "foundation/Dispatch.h"
#include "foundation/Keychain.h"
#include "foundation/Log.h"
#include "foundation/NSBundle.h"
#include "foundation/NSUserDefaults.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

// Builds the identity text carried by request and web user agents. The request form is joined on
// the spot, while the web form first looks in the keychain and otherwise asks a replaceable source
// for the web view's text, adds the suffix, registers the result and caches it. The source sits in
// a slot shared under a mutex; the cached text stays in use until clearUseragentCache removes it.
constexpr const char* kUserAgentCacheKey = "kUserDefaultsKeyOfLoginUserAgentCache";
constexpr const char* kWebMarker = "/VandleUAID";

// Allocated once and never freed, so the lock and the slot it guards outlast the destruction of
// other statics at exit.
std::mutex& sourceMutex() {
    static auto* m = new std::mutex;
    return *m;
}

ATLoginHelper::WebUserAgentSource& sourceSlot() {
    static auto* s = new ATLoginHelper::WebUserAgentSource;
    return *s;
}

void defaultWebUserAgent(std::function<void(std::optional<std::string>)> answer) {
    std::string text;
    // After a build in this process the registered text already ends in the suffix, which is why
    // resetUseragentWithUid looks for the marker in what a source answers.
    if (auto registered = NSUserDefaults::standardUserDefaults().stringForKey("UserAgent");
        registered && !registered->empty()) {
        text = *registered;
    } else {
        std::string version = DeviceProfile::systemVersion();
        // The system part of the text writes versions with underscores: "16.4.1" becomes "16_4_1".
        std::replace(version.begin(), version.end(), '.', '_');
        text = "Mozilla/5.0 (iPhone; CPU iPhone OS " + version +
               " like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Mobile/15E148";
    }
    // The platform evaluates the script asynchronously; answer on a later turn of the main loop as it does.
    dispatch_async(dispatch_get_main_queue(), [answer = std::move(answer), text] { answer(text); });
}

std::string keychainService() {
    return NSBundle::mainBundle().bundleIdentifier();
}

} // namespace

// With app 3, uid 42, session "abc", device "iPhone X" and version "2.0" the result is
// "/qly/18/iPhone X/abc/IOS/2.0/deviceId/42". For an app other than 3 or 4 the first two fields
// are empty and the text starts with "///iPhone X".
std::string ATLoginHelper::identityFields(std::int64_t uid, const std::optional<std::string>& session_id) {
    unsigned app = ATUdpConfig::currentApp();
    std::string appCode = app == 3 ? "qly" : app == 4 ? "zev" : "";
    std::string projectId = app == 3 ? "18" : app == 4 ? "19" : "";
    // Uid 0 stands for no user and leaves the last field empty rather than writing "0".
    std::string uidText = uid != 0 ? std::to_string(uid) : "";
    return "/" + appCode + "/" + projectId + "/" + currentDeviceName() + "/" + session_id.value_or("") + "/IOS/" +
           currentVersion() + "/deviceId/" + uidText;
}

std::string ATLoginHelper::resetReqUseragentWithUid(std::int64_t uid, const std::optional<std::string>& session_id) {
    return "VandleReqUAID" + identityFields(uid, session_id);
}

void ATLoginHelper::resetUseragentWithUid(std::int64_t uid, const std::optional<std::string>& session_id,
                                          UserAgentCompletion complication) {
    // A cached text wins even if uid or session have changed since, so a caller that needs the new
    // values must call clearUseragentCache first. An empty cached text counts as none. On this
    // path the completion runs before the method returns.
    if (auto cached = cachedUseragent(); cached && !cached->empty()) {
        if (complication)
            complication(*cached);
        return;
    }
    WebUserAgentSource source;
    {
        // The source is copied under the lock and called after it is released, so a source may
        // itself call setWebUserAgentSource without blocking on the mutex.
        std::lock_guard lock(sourceMutex());
        source = sourceSlot();
    }
    if (!source)
        source = defaultWebUserAgent;
    // The suffix is built now, not when the answer arrives, so it reflects the arguments and app
    // of this call.
    std::string suffix = kWebMarker + identityFields(uid, session_id);
    source([suffix, complication = std::move(complication)](std::optional<std::string> answer) {
        if (!answer) {
            if (complication)
                complication(std::nullopt);
            return;
        }
        std::string base = *answer;
        // For a base of "X/VandleUAID/qly/18/..." the cut leaves "X", and the new suffix is then
        // added to that.
        if (auto at = base.find(kWebMarker); at != std::string::npos) {
            // An earlier build is still registered: cut it off so the suffix never appears twice.
            base.erase(at);
            NSUserDefaults::standardUserDefaults().registerDefaults({{"UserAgent", base}});
        }
        std::string userAgent = base + suffix;
        NSUserDefaults::standardUserDefaults().registerDefaults({{"UserAgent", userAgent}});
        // If the keychain write fails the completion still gets the text, but the next call finds
        // no cache and builds again.
        if (auto stored = Keychain::shared().setPassword(keychainService(), kUserAgentCacheKey, userAgent); !stored)
            LOG_WARN("the web user agent could not be cached: {}", stored.error().message);
        if (complication)
            complication(userAgent);
    });
}

void ATLoginHelper::clearUseragentCache() {
    if (auto removed = Keychain::shared().deletePassword(keychainService(), kUserAgentCacheKey); !removed)
        LOG_WARN("the web user agent cache could not be cleared: {}", removed.error().message);
}

std::optional<std::string> ATLoginHelper::cachedUseragent() {
    return Keychain::shared().password(keychainService(), kUserAgentCacheKey);
}

std::string ATLoginHelper::currentVersion() {
    // Initialised on the first call and kept for the process; a bundle without the key gives an
    // empty version from then on.
    static const std::string version =
        NSBundle::mainBundle().stringForInfoDictionaryKey("CFBundleShortVersionString").value_or("");
    return version;
}

std::string ATLoginHelper::currentDeviceName() {
    return deviceNameForModel(DeviceProfile::modelIdentifier());
}

std::string ATLoginHelper::deviceNameForModel(const std::string& model) {
    static const std::pair<const char*, const char*> table[] = {
        {"i386", "iPhone Simulator"},    {"x86_64", "iPad Simulator"},
        {"iPhone1,1", "iPhone"},         {"iPhone1,2", "iPhone"},
        {"iPhone2,1", "iPhone"},         {"iPhone3,1", "iPhone 4"},
        {"iPhone3,2", "iPhone 4"},       {"iPhone3,3", "iPhone 4"},
        {"iPhone4,1", "iPhone 4s"},      {"iPhone5,1", "iPhone 5"},
        {"iPhone5,2", "iPhone 5"},       {"iPhone5,3", "iPhone 5c"},
        {"iPhone5,4", "iPhone 5c"},      {"iPhone6,1", "iPhone 5s"},
        {"iPhone6,2", "iPhone 5s"},      {"iPhone7,1", "iPhone 6 Plus"},
        {"iPhone7,2", "iPhone 6"},       {"iPhone8,1", "iPhone 6s"},
        {"iPhone8,2", "iPhone 6s Plus"}, {"iPhone9,1", "iPhone 7"},
        {"iPhone9,2", "iPhone 7 Plus"},  {"iPhone10,1", "iPhone 8"},
        {"iPhone10,4", "iPhone 8"},      {"iPhone10,2", "iPhone 8 Plus"},
        {"iPhone10,5", "iPhone 8 Plus"}, {"iPhone10,3", "iPhone X"},
        {"iPhone10,6", "iPhone X"},      {"iPhone8,4", "iPhone SE"},
        {"iPod1,1", "iPod Touch"},       {"iPod2,1", "iPod Touch"},
        {"iPod3,1", "iPod Touch"},       {"iPod4,1", "iPod Touch"},
        {"iPod5,1", "iPod Touch"},       {"iPad1,1", "iPad"},
        {"iPad2,1", "iPad 2"},           {"iPad2,2", "iPad 2"},
        {"iPad2,3", "iPad 2"},           {"iPad2,4", "iPad 2"},
        {"iPad2,5", "iPad Mini"},        {"iPad2,6", "iPad Mini"},
        {"iPad2,7", "iPad Mini"},        {"iPad3,1", "iPad 3"},
        {"iPad3,2", "iPad 3"},           {"iPad3,3", "iPad 3"},
        {"iPad3,4", "iPad 4"},           {"iPad3,5", "iPad 4"},
        {"iPad3,6", "iPad 4"},           {"iPad4,1", "iPad Air"},
        {"iPad4,2", "iPad Air"},         {"iPad4,3", "iPad Air"},
        {"iPad4,4", "iPad Mini"},        {"iPad4,5", "iPad Mini"},
        {"iPad4,6", "iPad Mini"},
    };
    // The match is exact and case-sensitive: "iPhone10,3" gives "iPhone X", while an identifier
    // missing from the table, such as "iPhone12,1", falls through and is returned as it came.
    for (const auto& [identifier, name] : table) {
        if (model == identifier)
            return name;
    }
    return model;
}

void ATLoginHelper::setWebUserAgentSource(WebUserAgentSource source) {
    // Takes the same lock as the copy in resetUseragentWithUid; a build that has already copied
    // the old source finishes with it.
    std::lock_guard lock(sourceMutex());
    sourceSlot() = std::move(source);
}
