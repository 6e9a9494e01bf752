// ATUdpConfig: the app type chosen at start-up, and the identity it pushes into the service client's configuration.
//
// One process-wide instance holds `appType` (0 until configured); every other operation is class-level. Called on
// the main thread (start-up, IM sign-in and sign-out); `currentApp` may be read from any thread, since requests are
// made from any thread.
//
// App types: 1 "AT_SELLER", 2 "AT_CUSTOM", 3 and 4 "AT_QLY" (app codes "qly" and "zev"); the app runs as type 3.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

class ATUdpConfig {
public:
    static ATUdpConfig& shared();

    // Stores the app type, sets the project (types 1-4 only), the environment ("release" for 1, "test" for every
    // other value) and the request user agent of nobody signed in.
    static void configApp(unsigned appType, unsigned environmentType);
    static unsigned currentApp();

    static void setupCookie(const std::optional<std::string>& cookie);
    static void setupUserAgent(const std::string& userAgent);
    static void setupUid(std::uint64_t uid);

    // The project name of an app type; empty for types outside 1-4.
    static std::string projectForAppType(unsigned appType);

    unsigned appType() const { return appType_.load(); }

private:
    ATUdpConfig() = default;
    std::atomic<unsigned> appType_{0};
};
