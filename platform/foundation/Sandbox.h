// Sandbox: the app's private folder tree, the stand-in for the phone's app container.
//
// The home folder is QUILLORY_HOME, or ~/.local/share/quillory when that is unset; tests point it at a fresh
// temporary folder with setHome(). Every getter creates its folder (and the home) on first use, so callers may write
// into the answer at once. These folders are the app's alone: they are made with mode 0700 whatever the umask, and
// one found open to others is made 0700. All members are static and thread-safe. Paths are returned as text without a trailing
// slash.
#pragma once

#include <cstdint>
#include <string>

class Sandbox {
public:
    static std::string home(); // <home>
    // The home folder's path without creating anything.
    static std::string homePath();
    static std::string documents();   // <home>/Documents
    static std::string library();     // <home>/Library
    static std::string preferences(); // <home>/Library/Preferences
    static std::string caches();      // <home>/Library/Caches
    static std::string tmp();         // <home>/tmp

    // Points the sandbox at `path` (created when missing); an empty path goes back to the environment's choice.
    // Stores that cache sandbox files (user defaults, keychain) reload from the new home on their next use.
    static void setHome(const std::string& path);

    // Increases every time the home changes; stores compare it to notice a new sandbox.
    static uint64_t generation();
};
