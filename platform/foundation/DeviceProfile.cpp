// The pretended device: fixed descriptive values plus a per-vendor identifier kept in the sandbox.
#include "foundation/DeviceProfile.h"

#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/NSFileManager.h"
#include "foundation/Sandbox.h"

#include <cstdio>
#include <mutex>
#include <random>

namespace {

std::mutex gMutex;
DeviceProfile::Values gValues;  // guarded by gMutex
std::string gVendorIdentifier;  // guarded by gMutex; the kept identifier of gVendorGeneration's sandbox
uint64_t gVendorGeneration = 0; // guarded by gMutex

std::string vendorFilePath() {
    return Sandbox::library() + "/DeviceProfile.json";
}

// Reads the kept identifier, or makes and keeps a new one. Empty when it can neither be read nor written.
std::string loadOrMakeVendorIdentifierLocked() {
    auto& files = NSFileManager::defaultManager();
    std::string path = vendorFilePath();
    if (auto text = files.stringContentsAtPath(path)) {
        auto parsed = Json::parse(*text);
        auto identifier = parsed ? Json::getString(*parsed, "identifierForVendor") : std::nullopt;
        if (identifier && identifier->size() == 36)
            return *identifier;
    }
    std::string identifier = DeviceProfile::makeUUID();
    nlohmann::json file = {{"identifierForVendor", identifier}};
    auto written = files.writeAtomically(path, Json::dump(file, 2) + "\n");
    if (!written) {
        LOG_WARN("cannot keep the per-vendor identifier: {} ({})", written.error().message, path);
        return {};
    }
    return identifier;
}

} // namespace

DeviceProfile::Values DeviceProfile::current() {
    std::lock_guard lock(gMutex);
    return gValues;
}

void DeviceProfile::set(const Values& values) {
    std::lock_guard lock(gMutex);
    gValues = values;
}

std::string DeviceProfile::modelIdentifier() {
    return current().modelIdentifier;
}
std::string DeviceProfile::model() {
    return current().model;
}
std::string DeviceProfile::name() {
    return current().name;
}
std::string DeviceProfile::systemName() {
    return current().systemName;
}
std::string DeviceProfile::systemVersion() {
    return current().systemVersion;
}
DeviceProfile::Idiom DeviceProfile::idiom() {
    return current().idiom;
}

std::optional<std::string> DeviceProfile::identifierForVendor() {
    std::lock_guard lock(gMutex);
    if (!gValues.identifierForVendorAvailable)
        return std::nullopt;
    if (gValues.fixedIdentifierForVendor)
        return gValues.fixedIdentifierForVendor;
    uint64_t generation = Sandbox::generation();
    if (gVendorIdentifier.empty() || generation != gVendorGeneration) {
        gVendorIdentifier = loadOrMakeVendorIdentifierLocked();
        gVendorGeneration = generation;
    }
    if (gVendorIdentifier.empty())
        return std::nullopt;
    return gVendorIdentifier;
}

std::string DeviceProfile::makeUUID() {
    static std::mutex mutex;
    static std::random_device device;
    uint8_t bytes[16];
    {
        std::lock_guard lock(mutex);
        for (size_t i = 0; i < sizeof bytes; i += 4) {
            uint32_t r = device();
            for (size_t j = 0; j < 4; ++j)
                bytes[i + j] = static_cast<uint8_t>(r >> (8 * j));
        }
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

DeviceProfile::Override::Override(const Values& values) : previous_(DeviceProfile::current()) {
    DeviceProfile::set(values);
}

DeviceProfile::Override::~Override() {
    DeviceProfile::set(previous_);
}
