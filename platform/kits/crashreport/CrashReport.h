// CrashReport: the crash-report kit of the app, kept on the device. It records the app version it was started with
// and the user identifier the app sets, one JSON object in "<Library>/CrashReport/session.json", rewritten on every
// change so a report made after a crash names both. The file holds no credential: only the version and the user id.
//
// Thread contract: any thread; the state sits behind one mutex. A file that cannot be written is logged once per
// call and the in-memory state still changes.
#pragma once

#include <optional>
#include <string>

class CrashReport {
public:
    // Starts the kit for this process with the app version (absent when the bundle has none).
    static void start(const std::optional<std::string>& appVersion);
    static void setUserIdentifier(const std::string& userId);

    static bool isStarted();
    static std::optional<std::string> appVersion();
    static std::string userIdentifier();
    // Where the session file lives.
    static std::string sessionFilePath();
    // Forgets the state (tests).
    static void resetForTesting();
};
