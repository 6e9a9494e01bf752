// ATKeyChain: the keychain item of the device identifier.
#include "Classes/Network/ATKeyChain.h"

#include "foundation/DeviceProfile.h"
#include "foundation/Keychain.h"
#include "foundation/Log.h"
#include "foundation/NSBundle.h"

#include <algorithm>
#include <cctype>

// Reads the identifier from the keychain, or takes the per-vendor one and tries to store it.
std::string ATKeyChain::gen_uuid() {
    const std::string service = NSBundle::mainBundle().bundleIdentifier();
    std::string uuid = Keychain::shared().password(service, "user").value_or("");
    if (uuid.empty()) {
        uuid = DeviceProfile::identifierForVendor().value_or("");
        if (uuid.empty())
            return {};
        // A failed store is only logged, so the caller still gets the identifier.
        if (auto stored = Keychain::shared().setPassword(service, "user", uuid); !stored)
            LOG_WARN("the device identifier could not be kept: {}", stored.error().message);
    }
    // Runs after the store, so the keychain keeps the original case.
    std::transform(uuid.begin(), uuid.end(), uuid.begin(), [](unsigned char c) { return std::tolower(c); });
    return uuid;
}
