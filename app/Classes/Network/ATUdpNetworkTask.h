// ATUdpNetworkTask: one pending request of the channel, its id and the caller's completion.
//
// Move-only value, kept in ATUdpNetwork's map under the channel's lock. It holds the request's mark of outside work,
// so the mark ends when the task leaves the map (answered, cancelled, or the channel destroyed).
#pragma once

#include "foundation/ExternalWork.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The completion of a request, always on the main thread: status (0 success, 3 failure), code (0 success, -1
// transport failure or empty answer, -2 unreadable answer, else the server's code), the message and the data
// (each absent when the envelope has none, and for the channel's own failures the data).
using ATUdpCompletionHandler =
    std::function<void(unsigned status, std::int32_t code, const std::optional<std::string>& message,
                       const std::optional<nlohmann::json>& data)>;

struct ATUdpNetworkTask {
    std::int32_t reqGuid = 0;
    ATUdpCompletionHandler completionHandler; // may be empty
    ExternalWork inFlight;                    // while the request waits for its answer
};
