// ConfigApi: the process-wide identity that the service client presents to the service.
//
// Class-level settings; each call replaces the previous value. Safe from any thread: the values sit behind one
// mutex, and every change bumps a generation so that the connection sends the new identity before its next frame.
// Besides the identity (project, environment, user agent, cookie, uid) it holds the service address that the
// shared connection uses; it starts from ServiceSettings::fromEnvironment().
#pragma once

#include "kits/imclient/ServiceSettings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace imclient {

// The identity as one value, with the generation it was read at.
struct ConfigIdentity {
    std::string project;
    std::string env;
    std::string userAgent;
    std::optional<std::string> cookie;
    std::uint64_t uid = 0;
    std::uint64_t generation = 0;
};

} // namespace imclient

// The outside library's configuration class keeps its own plain name.
class ConfigApi {
public:
    static void setProject(const std::string& project); // "AT_SELLER", "AT_CUSTOM" or "AT_QLY"
    static void setEnv(const std::string& env);         // "release" or "test"
    static void setUserAgent(const std::string& userAgent);
    static void setCookie(const std::optional<std::string>& cookie); // no value while signed out
    static void setUid(std::uint64_t uid);                           // 0 while signed out

    // The address of the service for the shared connection. A change makes that connection close and reconnect to
    // the new address before its next frame.
    static void setServer(const std::string& host, std::uint16_t port);

    static imclient::ConfigIdentity identity();
    // The generation of identity() alone, without copying the identity (checked before every frame).
    static std::uint64_t identityGeneration();
    static imclient::ServiceSettings settings();
    static std::uint64_t serverGeneration();

    // Tuning of the shared connection's time-outs and frame limit (the address is kept); meant for tests and local
    // runs. Like an address change, it makes the shared connection reconnect with the new values.
    static void setSettings(const imclient::ServiceSettings& settings);
};
