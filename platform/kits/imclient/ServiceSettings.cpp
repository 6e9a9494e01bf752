// ServiceSettings: build-time defaults with the environment's address override.
#include "kits/imclient/ServiceSettings.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace imclient {

// Unset and empty variables both keep the default.
ServiceSettings ServiceSettings::fromEnvironment() {
    ServiceSettings settings;
    if (const char* host = std::getenv("QUILLORY_SERVICE_HOST"); host && *host)
        settings.host = host;
    if (const char* port = std::getenv("QUILLORY_SERVICE_PORT"); port && *port) {
        unsigned value = 0;
        const char* end = port + std::strlen(port);
        auto [ptr, ec] = std::from_chars(port, end, value);
        // The whole text must be a number: "9410x" stops before the x, so ptr != end and the
        // default port stays. "70000" parses but exceeds 65535, which has to be checked before the
        // cast to 16 bits.
        if (ec == std::errc() && ptr == end && value >= 1 && value <= 65535)
            settings.port = static_cast<std::uint16_t>(value);
    }
    return settings;
}

} // namespace imclient
