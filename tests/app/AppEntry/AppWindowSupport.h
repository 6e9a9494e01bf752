// AppWindowSupport: the real executable in its desktop window on a virtual display, for the window tests: the
// process with its output in a file, the pictures it writes, and pixel comparisons. Skips a test, with the reason,
// where Xvfb is not installed.
#pragma once

#include "host/VirtualDisplay.h"

#include "support/TestSandbox.h"
#include "uikit/UIImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

// Pixels below the status bar (whose clock differs between two processes) that differ between the two images.
inline int differingPixels(const UIImage& a, const UIImage& b, int fromY, int toY) {
    const auto& ia = *a.CGImage();
    const auto& ib = *b.CGImage();
    if (ia.width() != ib.width() || ia.height() != ib.height())
        return -1;
    int count = 0;
    for (int y = fromY; y < std::min(toY, int(ia.height())); ++y)
        for (int x = 0; x < int(ia.width()); ++x)
            count += ia.pixelRGBA(x, y) != ib.pixelRGBA(x, y);
    return count;
}

struct AppWindow : ::testing::Test {
    TestSandbox sandbox;
    std::unique_ptr<VirtualDisplay> display;

    void SetUp() override {
        if (!VirtualDisplay::isAvailable())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the window tests need a virtual display";
        display = std::make_unique<VirtualDisplay>();
        ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
    }
    std::string writeScript(const std::string& text) {
        const std::string path = sandbox.path("steps.txt");
        std::ofstream(path) << text;
        return path;
    }
};
