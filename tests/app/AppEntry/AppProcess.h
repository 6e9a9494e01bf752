// The quillory executable started by a window test: on a display, in a home folder of its own, with the embedded
// service, its output in a file; and the PNG reader for the pictures its scripts save. Header-only, for the window
// tests of tests/app/AppEntry.
#pragma once

#include "uikit/UIImage.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace windowtest {

// The quillory executable with `args` on `display`, its output in a file; waited for by wait().
class AppProcess {
public:
    AppProcess(const std::string& display, const std::string& home, const std::vector<std::string>& args)
        : output_(home + "/app-output.txt") {
        pid_ = fork();
        if (pid_ == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("QUILLORY_HOME", home.c_str(), 1);
            unsetenv("QUILLORY_SERVICE_HOST");
            setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
            // The app is no test executable: it gets the tests' thread-checker suppressions through the environment.
            setenv("TSAN_OPTIONS", "suppressions=" QUILLORY_TSAN_SUPPRESSIONS, 1);
            freopen(output_.c_str(), "w", stdout);
            dup2(fileno(stdout), fileno(stderr));
            std::vector<char*> argv{const_cast<char*>(QUILLORY_APP_BINARY)};
            for (const auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(QUILLORY_APP_BINARY, argv.data());
            _exit(127);
        }
    }
    ~AppProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // The exit code, or -1 when it did not end in time.
    int wait(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    std::string output() const {
        std::ifstream in(output_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool waitForOutput(const std::string& part, double seconds) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (output().find(part) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    std::string output_;
};

inline UIImagePtr readPNG(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.empty() ? nullptr : UIImage::imageWithData(bytes, 1);
}

} // namespace windowtest
