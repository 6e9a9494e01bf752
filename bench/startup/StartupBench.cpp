// The app's start to its first frame, with the fake service embedded in the process (as `make run` starts it)
// against the service as a program of its own, started beforehand: each run is `quillory --screenshot`, timed from
// the process's start until the picture of its first frame is written, in a fresh home. The two kinds of run
// alternate; the program prints the median of each and their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../support/BenchSpawn.h"

namespace {

// A loopback port free at the moment of asking.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Seconds from the start of `quillory --screenshot` until its picture of the first frame is on disk (the process
// then ends, untimed); negative when it failed.
double timeFirstFrame(const std::filesystem::path& root, int run, const std::vector<std::string>& service) {
    const auto home = root / ("home-" + std::to_string(run));
    const auto picture = root / ("frame-" + std::to_string(run) + ".png");
    std::vector<std::string> environment = service;
    environment.push_back("QUILLORY_HOME=" + home.string());
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = benchSpawn({QUILLORY_APP_EXE, "--screenshot", picture.string()}, environment);
    if (pid < 0)
        return -1;
    double seconds = -1;
    int status = 0;
    for (;;) {
        std::error_code ec;
        if (seconds < 0 && std::filesystem::file_size(picture, ec) > 0 && !ec)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            break;
        if (ended < 0)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return seconds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::string pattern = (std::filesystem::temp_directory_path() / "quillory-startbench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const std::filesystem::path root = pattern;

    const int framePort = freePort(), httpPort = freePort();
    const pid_t service = benchSpawn({QUILLORY_SERVICE_EXE, "--port", std::to_string(framePort), "--http-port",
                                      std::to_string(httpPort), "--no-state"},
                                     {});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (service > 0 && !(accepts(framePort) && accepts(httpPort)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string http = "http://127.0.0.1:" + std::to_string(httpPort);
    const std::string servers =
        "[{\"host\":\"files.quillory.test\",\"ip\":\"127.0.0.1\",\"port\":" + std::to_string(httpPort) + "}]";
    const std::vector<std::string> external = {"QUILLORY_SERVICE_HOST=127.0.0.1",
                                               "QUILLORY_SERVICE_PORT=" + std::to_string(framePort),
                                               "QUILLORY_HTTP_COMMAND_URL=" + http + "/api",
                                               "QUILLORY_HTTP_UPLOAD_URL=" + http +
                                                   "/api?c=file&m=upFile&dataType=json",
                                               "QUILLORY_FILE_SERVERS_TEST=" + servers,
                                               "QUILLORY_WEB_HOST=" + http};

    std::vector<double> embedded, own;
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
        const double e = timeFirstFrame(root, 2 * i, {});
        const double o = timeFirstFrame(root, 2 * i + 1, external);
        for (auto [seconds, into] : {std::pair{e, &embedded}, std::pair{o, &own}}) {
            if (seconds < 0)
                ++failed;
            else
                into->push_back(seconds);
        }
        std::printf("run %d: embedded service %.3f s, service of its own %.3f s\n", i + 1, e, o);
    }
    if (service > 0) {
        ::kill(service, SIGTERM);
        ::waitpid(service, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    const double e = median(embedded), o = median(own);
    std::printf("first frame: embedded service %.3f s, service as its own program %.3f s (medians of %d): %.2fx\n", e,
                o, runs, o > 0 ? e / o : 0.0);
    return failed == 0 ? 0 : 1;
}
