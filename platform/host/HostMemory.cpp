// The host's watch of the process's resident size.
#include "host/HostMemory.h"

#include "foundation/Log.h"
#include "uikit/controllers/UIApplication.h"

#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <sstream>

namespace {

// A sanitizer's shadow memory and quarantine make the resident size its own: such builds do not watch unless asked.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::uint64_t kDefaultLimitKB = 0;
#else
// The figures of /proc are in kB, so megabytes are turned into kB here: 250 * 1024 = 256000.
constexpr std::uint64_t kDefaultLimitKB = HostMemory::kDefaultLimitMegabytes * 1024;
#endif

// Takes the variable only when the whole of it reads as a decimal number: "300" gives 307200 kB,
// while "300MB" or an empty value falls back to the default. "0" gives a limit of 0, which watch()
// takes as switched off.
std::uint64_t limitFromEnvironment() {
    const char* value = std::getenv("QUILLORY_MEMORY_WARNING_MB");
    if (!value || !*value)
        return kDefaultLimitKB;
    char* end = nullptr;
    const unsigned long long megabytes = std::strtoull(value, &end, 10);
    if (*end != '\0')
        return kDefaultLimitKB;
    return megabytes * 1024;
}

// The number of a "Name:   123 kB" line.
std::uint64_t kilobytes(const std::string& line) {
    // strtoull skips the blanks after the colon and stops at " kB". A line without a colon counts
    // as 0.
    const auto colon = line.find(':');
    return colon == std::string::npos ? 0 : std::strtoull(line.c_str() + colon + 1, nullptr, 10);
}

} // namespace

HostMemory::HostMemory() : limitKB_(limitFromEnvironment()) {}

std::optional<ProcessMemory> HostMemory::read() {
    std::ifstream status("/proc/self/status");
    if (!status)
        return std::nullopt;
    ProcessMemory memory;
    for (std::string line; std::getline(status, line);) {
        // rfind from position 0 can match only at the line's start, so this is a prefix test. A
        // figure whose line is absent stays 0.
        if (line.rfind("VmRSS:", 0) == 0)
            memory.residentKB = kilobytes(line);
        else if (line.rfind("VmHWM:", 0) == 0)
            memory.peakKB = kilobytes(line);
    }
    return memory;
}

std::string HostMemory::describe(const std::string& label) {
    const auto memory = read();
    std::ostringstream text;
    text << "memory " << label << ": ";
    if (memory)
        text << "resident " << memory->residentKB << " kB, peak " << memory->peakKB << " kB";
    else
        text << "not readable";
    return text.str();
}

bool HostMemory::watch(double now) {
    // The cheap tests come first, so /proc is read at most once per kCheckInterval however often
    // the loop calls.
    if (limitKB_ == 0 || now < nextCheckAt_)
        return false;
    nextCheckAt_ = now + kCheckInterval;
    const auto memory = read();
    // A size equal to the limit does not warn. lastWarningAt_ starts far in the past, so the first
    // warning need not wait out kWarningInterval.
    if (!memory || memory->residentKB <= limitKB_ || now - lastWarningAt_ < kWarningInterval)
        return false;
    lastWarningAt_ = now;
    LOG_INFO("host: resident size {} MB above the limit of {} MB: memory warning", memory->residentKB / 1024,
             limitKB_ / 1024);
    warn();
    return true;
}

void HostMemory::warn() {
    UIApplication::sharedApplication().didReceiveMemoryWarning();
    // Trimming comes after the app's handler, so that memory freed there can go back too.
    malloc_trim(0);
}

void HostMemory::prepareAllocator() {
    mallopt(M_MMAP_THRESHOLD, kMapThresholdBytes);
}
