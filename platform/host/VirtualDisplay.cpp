// A private Xvfb server.
#include "host/VirtualDisplay.h"

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Runs Xvfb as a child process that reports its display number through a pipe. The constructor
// blocks until the number is read, and stop() ends the child and reaps it.
constexpr int kStartTimeoutMs = 15000;
}

bool VirtualDisplay::isAvailable() {
    return access(kXvfb, X_OK) == 0;
}

VirtualDisplay::VirtualDisplay() {
    int fds[2];
    if (!isAvailable() || pipe(fds) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        if (!freopen("/dev/null", "w", stderr))
            _exit(126);
        // -displayfd: Xvfb takes the first free display number and writes it to the pipe once it listens.
        execl(kXvfb, kXvfb, "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, a child that exits early gives end-of-file at once
    // instead of a full timeout.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    pollfd p{fds[0], POLLIN, 0};
    std::string number;
    // The timeout applies to each byte. Reading "99" and a newline gives the name ":99".
    while (poll(&p, 1, kStartTimeoutMs) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty())
        stop();
    else
        name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    stop();
}

void VirtualDisplay::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        // Makes a second stop(), such as the destructor's, do nothing.
        pid_ = -1;
    }
}
