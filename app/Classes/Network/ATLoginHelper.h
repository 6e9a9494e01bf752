// ATLoginHelper: the request and web user agents, and the app version and device name that go into them.
//
// Class-level operations, called on the main thread; `resetReqUseragentWithUid` is pure and safe anywhere.
// Request user agent: "VandleReqUAID/<app code>/<project id>/<device name>/<session>/IOS/<version>/deviceId/<uid>"
// (the field behind "deviceId/" is the user id; empty fields keep their slashes). The web user agent is the web
// view's own text followed by "/VandleUAID" and the same six fields. It carries the session token, so its cache is a
// keychain item ("kUserDefaultsKeyOfLoginUserAgentCache"), never a plain setting.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class ATLoginHelper {
public:
    using UserAgentCompletion = std::function<void(const std::optional<std::string>& userAgent)>;
    // Asks the web view what "navigator.userAgent" answers; the answer (none when it cannot be read) arrives on the
    // main thread, later.
    using WebUserAgentSource = std::function<void(std::function<void(std::optional<std::string>)> answer)>;

    static std::string resetReqUseragentWithUid(std::int64_t uid, const std::optional<std::string>& session_id);

    // Hands the web user agent to `complication`: the cached text when there is one (whatever the arguments),
    // else a fresh build from the web view's text, which is then registered as the default "UserAgent" and cached.
    // When the web view's text cannot be read, `complication` gets no text and nothing is kept.
    static void resetUseragentWithUid(std::int64_t uid, const std::optional<std::string>& session_id,
                                      UserAgentCompletion complication);

    static void clearUseragentCache();
    static std::optional<std::string> cachedUseragent();

    // The bundle's "CFBundleShortVersionString", read once.
    static std::string currentVersion();
    // The model name of this device ("iPhone X"), from its hardware model identifier.
    static std::string currentDeviceName();
    // The model name table: a known identifier gives its name, any other identifier comes back unchanged.
    static std::string deviceNameForModel(const std::string& modelIdentifier);

    // Replaces where the web view's own user agent comes from (the web view of the platform layer installs itself;
    // tests install a fixed text). An empty source puts back the default, which answers the registered "UserAgent"
    // default when there is one (as the platform's web view does) and else a Safari-style text for this device.
    static void setWebUserAgentSource(WebUserAgentSource source);

    // The six fields, in order, as both user agents carry them.
    static std::string identityFields(std::int64_t uid, const std::optional<std::string>& session_id);
};
