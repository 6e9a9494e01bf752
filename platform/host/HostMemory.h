// HostMemory: the desktop's stand-in for the phone's memory warnings, and the process's resident size.
//
// The phone warns an app that runs short of memory; the desktop has no such signal, so the host watches the
// process's own resident size (VmRSS of /proc/self/status) and, while it stays above the limit, calls
// UIApplication::didReceiveMemoryWarning at most once every kWarningInterval seconds. The limit is
// `QUILLORY_MEMORY_WARNING_MB` (megabytes; 0 turns the watch off), else kDefaultLimitMegabytes (none in a
// sanitizer's build, whose resident size is mostly the sanitizer's). Scripts can also
// warn at once (`memorywarning`) and print the figures (`memory LABEL`).
//
// Main thread only (it calls into the app).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct ProcessMemory {
    std::uint64_t residentKB = 0; // VmRSS
    std::uint64_t peakKB = 0;     // VmHWM, the largest resident size so far
};

class HostMemory {
public:
    static constexpr std::uint64_t kDefaultLimitMegabytes = 250;
    static constexpr double kCheckInterval = 1.0;
    static constexpr double kWarningInterval = 5.0;

    // The limit from the environment (or the default).
    HostMemory();
    explicit HostMemory(std::uint64_t limitKB) : limitKB_(limitKB) {}

    // The figures of this process now; none where /proc cannot be read.
    static std::optional<ProcessMemory> read();
    // One line for logs and scripts: "memory LABEL: resident N kB, peak N kB".
    static std::string describe(const std::string& label);

    // Called by the loop with the monotonic time: checks the size once a kCheckInterval and warns the app when it
    // is above the limit. True when it warned.
    bool watch(double now);
    // Warns the app now (a script's step), then hands the allocator's free pages back to the system.
    static void warn();
    // Sets the allocator up before threads start (HostWindow::prepareProcess): blocks of kMapThresholdBytes and
    // more (bitmaps, decoded frames) get pages of their own, which go back to the system when freed; glibc would
    // otherwise raise that threshold after each large free and keep the next bitmaps in its heaps, where a freed
    // block stays resident.
    static void prepareAllocator();
    static constexpr int kMapThresholdBytes = 256 * 1024;
    std::uint64_t limitKB() const { return limitKB_; }

private:
    std::uint64_t limitKB_ = 0;
    double nextCheckAt_ = 0;
    double lastWarningAt_ = -1e9;
};
