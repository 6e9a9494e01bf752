// VirtualDisplay: an Xvfb server of our own on a display number it picks itself, for tests and benchmarks that
// need a real window without a desktop. Stopped (by its process id) with the object or by stop().
//
// isAvailable() tells whether Xvfb is installed; name() is empty when the server did not start. Main thread.
#pragma once

#include <string>
#include <sys/types.h>

class VirtualDisplay {
public:
    static constexpr const char* kXvfb = "/usr/bin/Xvfb";
    static bool isAvailable();

    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& name() const { return name_; }
    void stop();

private:
    pid_t pid_ = -1;
    std::string name_;
};
