// fuzzScratchHome: the scratch sandbox of a fuzz target that needs files: a new folder /tmp/quillory-<name>-XXXXXX
// made the app's home, removed with everything in it when the fuzzer exits. Call it once per process, from the
// target's one-time set-up; it returns the folder, or "" when none could be made (the home is then left as it was).
#pragma once

#include "foundation/Sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

inline std::string fuzzScratchHome(const std::string& name) {
    static std::string folder; // read again at exit
    std::string pattern = "/tmp/quillory-" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return {};
    folder = pattern;
    Sandbox::setHome(folder);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
    return folder;
}
