// ServiceSettings: where the service lives and how patient the client is with it.
//
// Plain value. `fromEnvironment()` starts from the build-time defaults below and lets the environment override the
// address, so that local runs and tests can point the client at the fake service:
//   QUILLORY_SERVICE_HOST  (default "127.0.0.1")
//   QUILLORY_SERVICE_PORT  (default 9410)
#pragma once

#include "kits/imclient/ServiceFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace imclient {

struct ServiceSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 9410;

    double connectTimeout = 10.0;    // seconds from the start of a connection attempt to giving it up
    double requestTimeout = 20.0;    // seconds from requestWithId to the time-out answer (transport code 3)
    double loginTimeout = 15.0;      // seconds from sending the IM login to reporting state 1
    double logoutTimeout = 10.0;     // seconds from asking to sign out to reporting state 7
    double keepAliveInterval = 30.0; // seconds of silence from the service before a ping
    double keepAliveTimeout = 10.0;  // seconds a ping may stay unanswered before the connection counts as dead
    double reconnectMinDelay = 1.0;  // the second reconnect attempt waits this long; the first one is immediate
    double reconnectMaxDelay = 30.0; // the delay doubles per failed attempt up to this
    std::size_t maxFrameBytes = kDefaultMaxFrameBytes;

    // The defaults with QUILLORY_SERVICE_HOST / QUILLORY_SERVICE_PORT applied. A port that is not a number in
    // 1..65535 is ignored.
    static ServiceSettings fromEnvironment();
};

} // namespace imclient
