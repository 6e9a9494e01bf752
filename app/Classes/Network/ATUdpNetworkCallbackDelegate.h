// ATUdpNetworkCallbackDelegate: the one receiver of the request channel's common parameters, log lines and
// server error codes (the application delegate).
//
// Held weakly by ATUdpNetwork. Threads: udpNetworkPreParamer on the caller's thread of each request,
// udpNetworkOutputLog on whichever thread writes the line, udpNetworkCommonReqErrorCallback on the main thread.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

class ATUdpNetworkCallbackDelegate {
public:
    virtual ~ATUdpNetworkCallbackDelegate() = default;

    // Common parameters merged into every request (their values win on equal keys). std::nullopt: not implemented,
    // nothing is merged.
    virtual std::optional<nlohmann::json> udpNetworkPreParamer() { return std::nullopt; }

    // One log line of the channel.
    virtual void udpNetworkOutputLog(const std::string& line) { (void)line; }

    // Every readable envelope whose code is not "0", as its text ("100010"), before the completion (if any).
    virtual void udpNetworkCommonReqErrorCallback(const std::string& code) { (void)code; }
};
