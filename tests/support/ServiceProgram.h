// ServiceProgram: the fake service's own program (quillory-fake-service) run by a test on free loopback ports, its
// output in a file, its standard input empty; stopped (SIGTERM, then reaped) with the object or by stop(). serviceEnv()
// is what an app needs to talk to it.
//
// Test thread only. Header-only, so that any suite that knows the program's path can use it.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

class ServiceProgram {
public:
    // `extra` goes to the program after its ports (for example {"--delay", "/upload", "6"}).
    ServiceProgram(const std::string& binary, const std::string& outputFile, std::vector<std::string> extra = {})
        : output_(outputFile) {
        const char* source = std::getenv("QUILLORY_SOURCE_DIR");
        const std::string tests = std::string(source ? source : ".") + "/tests";
        const std::string lsan = "suppressions=" + tests + "/lsan.supp:print_suppressions=0";
        const std::string tsan = "suppressions=" + tests + "/tsan.supp";
        pid_ = fork();
        if (pid_ == 0) {
            // The program is no test executable: it gets the tests' sanitizer suppressions through the environment,
            // and a sanitizer's report makes its exit code non-zero.
            setenv("LSAN_OPTIONS", lsan.c_str(), 1);
            setenv("TSAN_OPTIONS", tsan.c_str(), 1);
            if (!freopen(output_.c_str(), "w", stdout) || !freopen("/dev/null", "r", stdin))
                _exit(126);
            dup2(fileno(stdout), fileno(stderr));
            std::vector<std::string> args{binary, "--port", "0", "--http-port", "0"};
            args.insert(args.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            _exit(127);
        }
    }
    ~ServiceProgram() { stop(); }
    ServiceProgram(const ServiceProgram&) = delete;
    ServiceProgram& operator=(const ServiceProgram&) = delete;

    // Asks the program to stop (SIGTERM) and waits for it: its exit code, 128 + the signal when a signal ended it
    // (also when it had ended by itself before).
    int stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            ended(status);
        }
        return exitCode_;
    }

    // Waits for the listening lines; false when they did not come within `seconds` or the program ended first.
    bool waitUntilListening(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
                ended(status);
                return false;
            }
            const std::string text = readAll();
            const auto frames = text.find("frames  127.0.0.1:"), http = text.find("http    http://"),
                       files = text.find("QUILLORY_FILE_SERVERS_TEST='");
            if (frames != std::string::npos && http != std::string::npos && files != std::string::npos &&
                text.find('\n', files) != std::string::npos) {
                framePort_ = text.substr(frames + 18, text.find_first_of(" \n", frames + 18) - frames - 18);
                const std::size_t at = http + 8;
                baseUrl_ = text.substr(at, text.find_first_of(" \n", at) - at);
                const std::size_t list = files + 28;
                fileServers_ = text.substr(list, text.find('\'', list) - list);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::uint16_t framePort() const { return static_cast<std::uint16_t>(std::atoi(framePort_.c_str())); }
    const std::string& baseUrl() const { return baseUrl_; }
    std::vector<std::pair<std::string, std::string>> serviceEnv() const {
        return {{"QUILLORY_SERVICE_HOST", "127.0.0.1"},
                {"QUILLORY_SERVICE_PORT", framePort_},
                {"QUILLORY_HTTP_COMMAND_URL", baseUrl_ + "/api"},
                {"QUILLORY_HTTP_UPLOAD_URL", baseUrl_ + "/api?c=file&m=upFile&dataType=json"},
                {"QUILLORY_FILE_SERVERS_TEST", fileServers_},
                {"QUILLORY_WEB_HOST", baseUrl_}};
    }
    std::string readAll() const {
        std::ifstream in(output_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    void ended(int status) {
        pid_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    pid_t pid_ = -1;
    int exitCode_ = -1;
    std::string output_;
    std::string framePort_, baseUrl_, fileServers_;
};
