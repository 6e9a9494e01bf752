// The local crash-report kit.
#include "kits/crashreport/CrashReport.h"

#include "foundation/Log.h"
#include "foundation/NSFileManager.h"
#include "foundation/Sandbox.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <mutex>

namespace {

// The mutex guards all the other fields; the accessors return copies, so nothing refers into the
// state after the lock is released.
struct State {
    std::mutex mutex;
    bool started = false;
    std::optional<std::string> version;
    std::string userId;
};

State& state() {
    static State s;
    return s;
}

// The caller holds the mutex, so files are written in the order of the changes and each one
// matches a single state. An absent version is written as null, which keeps the key present.
void writeLocked(const State& s) {
    const std::filesystem::path path = CrashReport::sessionFilePath();
    nlohmann::json object = {{"started", s.started}, {"userId", s.userId}};
    object["appVersion"] = s.version ? nlohmann::json(*s.version) : nlohmann::json(nullptr);
    // The report names the user: its folder is 0700 and the file 0600, like the rest of the sandbox.
    auto& files = NSFileManager::defaultManager();
    auto written = files.createDirectoryAtPath(path.parent_path().string());
    // If the folder cannot be made the write is skipped, and `written` still carries the folder's
    // error for the warning below.
    if (written)
        written = files.writeAtomically(path.string(), object.dump(2) + "\n");
    if (!written)
        LOG_WARN("crash report: cannot write {}: {}", path.string(), written.error().message);
}

} // namespace

std::string CrashReport::sessionFilePath() {
    return Sandbox::library() + "/CrashReport/session.json";
}

void CrashReport::start(const std::optional<std::string>& appVersion) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.started = true;
    s.version = appVersion;
    writeLocked(s);
}

// May come before start: the file then says started is false, and start later keeps the user id.
void CrashReport::setUserIdentifier(const std::string& userId) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.userId = userId;
    writeLocked(s);
}

bool CrashReport::isStarted() {
    std::lock_guard lock(state().mutex);
    return state().started;
}

std::optional<std::string> CrashReport::appVersion() {
    std::lock_guard lock(state().mutex);
    return state().version;
}

std::string CrashReport::userIdentifier() {
    std::lock_guard lock(state().mutex);
    return state().userId;
}

// Only memory is cleared; the session file keeps its last content until the next start or
// setUserIdentifier.
void CrashReport::resetForTesting() {
    std::lock_guard lock(state().mutex);
    state().started = false;
    state().version.reset();
    state().userId.clear();
}
