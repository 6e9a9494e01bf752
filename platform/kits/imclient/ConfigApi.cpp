// ConfigApi: identity and service address behind one mutex, with change generations.
#include "kits/imclient/ConfigApi.h"

#include <mutex>

namespace {

using imclient::ConfigIdentity;
using imclient::ServiceSettings;

// The mutex guards all the fields. Two counters are kept apart: the one inside identity moves with
// the identity setters, serverGeneration with the address and the tuning.
struct ConfigState {
    std::mutex mutex;
    ConfigIdentity identity;
    ServiceSettings settings = ServiceSettings::fromEnvironment();
    std::uint64_t serverGeneration = 0;
};

ConfigState& state() {
    static ConfigState* s = new ConfigState; // never destroyed: read by the I/O thread until the process ends
    return *s;
}

// The identity setters all go through here. The change and the new generation happen under one
// lock, so a reader cannot see a new value with the old number. Setting an equal value also counts
// as a change.
template <typename Change>
void changeIdentity(Change change) {
    ConfigState& s = state();
    std::lock_guard lock(s.mutex);
    change(s.identity);
    ++s.identity.generation;
}

} // namespace

void ConfigApi::setProject(const std::string& project) {
    changeIdentity([&](ConfigIdentity& id) { id.project = project; });
}

void ConfigApi::setEnv(const std::string& env) {
    changeIdentity([&](ConfigIdentity& id) { id.env = env; });
}

void ConfigApi::setUserAgent(const std::string& userAgent) {
    changeIdentity([&](ConfigIdentity& id) { id.userAgent = userAgent; });
}

void ConfigApi::setCookie(const std::optional<std::string>& cookie) {
    changeIdentity([&](ConfigIdentity& id) { id.cookie = cookie; });
}

void ConfigApi::setUid(std::uint64_t uid) {
    changeIdentity([&](ConfigIdentity& id) { id.uid = uid; });
}

// Host and port change under one lock, so settings() cannot return the new host with the old port.
void ConfigApi::setServer(const std::string& host, std::uint16_t port) {
    ConfigState& s = state();
    std::lock_guard lock(s.mutex);
    s.settings.host = host;
    s.settings.port = port;
    ++s.serverGeneration;
}

// The copy is made under the lock, so its fields and its generation belong together.
ConfigIdentity ConfigApi::identity() {
    ConfigState& s = state();
    std::lock_guard lock(s.mutex);
    return s.identity;
}

std::uint64_t ConfigApi::identityGeneration() {
    ConfigState& s = state();
    std::lock_guard lock(s.mutex);
    return s.identity.generation;
}

ServiceSettings ConfigApi::settings() {
    ConfigState& s = state();
    std::lock_guard lock(s.mutex);
    return s.settings;
}

std::uint64_t ConfigApi::serverGeneration() {
    ConfigState& s = state();
    std::lock_guard lock(s.mutex);
    return s.serverGeneration;
}

void ConfigApi::setSettings(const ServiceSettings& settings) {
    ConfigState& s = state();
    std::lock_guard lock(s.mutex);
    // Saved first because the assignment below replaces the whole struct, address included. The
    // generation moves even if the new settings equal the old ones.
    std::string host = s.settings.host;
    std::uint16_t port = s.settings.port;
    s.settings = settings;
    s.settings.host = host;
    s.settings.port = port;
    ++s.serverGeneration;
}
