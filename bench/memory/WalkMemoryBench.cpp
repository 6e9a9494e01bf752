// The app's memory over a repeated walk of the conversation's screens: `quillory --headless --script` signs in on a
// first launch, then plays the same round N times (the service chat; the camera opened and closed twice; a voice held
// down, sent and played; the location picker's map; the photo picker; back to the chat list). The process's resident
// size (VmRSS of /proc/PID/status, read from outside every 20 ms) is taken when each round's marker picture is
// written; the peak is its VmHWM at the end. Prints each round's figure with the number of memory warnings the host
// had sent by then (its log lines in the app's output), the peak, the final figure and the growth from the first
// round to the last. Usage: walk_memory_bench [ROUNDS [APP]] (3 rounds of the build's quillory by default; APP names
// another build of it, to compare).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../support/BenchSpawn.h"

namespace {

// The walk-through's first launch up to the member's message tab (as the window tests sign in).
const char* const kSignIn = R"(wait 0.5
drag 300 400 40 400
wait 0.5
drag 300 400 40 400
wait 0.5
drag 300 400 40 400
wait 0.5
tap 187 726
wait 0.3
tap 257 530
wait 0.3
tap 187 752
wait 1
tap 100 277
wait 0.3
type 13800000000
wait 0.3
tap 302 276
wait 1
type 1234
wait 0.5
tap 37 430
wait 0.3
tap 187 482
wait 3
tap 66 260
wait 0.5
tap 187 741
wait 2
tap 187 752
waitcolor 187 323 255 255 255 10
wait 2
)";

// One round, from the message tab back to it.
const char* const kRound = R"(tap 187 323
wait 2
tap 351 752
wait 1
tap 144 615
wait 3
tap 76 725
wait 1.5
tap 144 615
wait 3
tap 76 725
wait 1.5
tap 24 751
wait 1
tap 24 751
wait 1
longpress 187 690 3.5
wait 2
tap 285 427
wait 5
tap 24 546
wait 1
tap 351 752
wait 1
tap 320 615
wait 4
drag 100 150 180 250 0.6
wait 2
scroll 187 300 8
wait 2
tap 18 66
wait 1.5
tap 351 752
wait 1
tap 56 616
wait 3
drag 187 600 187 200
wait 1.5
tap 18 66
wait 1.5
tap 340 66
wait 1.5
tap 18 66
wait 2
)";

struct Status {
    long residentKB = -1, peakKB = -1;
};

Status readStatus(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    Status s;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            s.residentKB = std::atol(line.c_str() + 6);
        else if (line.rfind("VmHWM:", 0) == 0)
            s.peakKB = std::atol(line.c_str() + 6);
    }
    return s;
}

double mb(long kb) {
    return kb / 1024.0;
}

// The memory warnings the host has logged so far ("... memory warning" lines of HostMemory::watch).
int warningsIn(const std::filesystem::path& output) {
    std::ifstream in(output);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("limit of") != std::string::npos && line.find("memory warning") != std::string::npos)
            ++count;
    return count;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string app = argc > 2 ? argv[2] : QUILLORY_APP_EXE;
    std::string pattern = (std::filesystem::temp_directory_path() / "quillory-walkmem-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const std::filesystem::path root = pattern;

    std::ostringstream script;
    script << kSignIn << "screenshot " << (root / "round-0.png").string() << "\n";
    for (int i = 1; i <= rounds; ++i)
        script << kRound << "screenshot " << (root / ("round-" + std::to_string(i) + ".png")).string() << "\n";
    const auto scriptPath = (root / "walk.txt").string();
    std::ofstream(scriptPath) << script.str();

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = benchSpawn({app, "--headless", "--script", scriptPath},
                                 {"QUILLORY_HOME=" + (root / "home").string(), "QUILLORY_AUDIO_DRIVER=no-such-driver",
                                  "QUILLORY_CAMERA_FOLDER=" + (root / "camera").string()},
                                 (root / "output.txt").string());
    if (pid < 0)
        return 1;
    std::vector<long> atRound(rounds + 1, -1);
    Status last;
    int status = 0;
    for (;;) {
        const Status now = readStatus(pid);
        if (now.residentKB >= 0)
            last = now;
        for (int i = 0; i <= rounds; ++i) {
            std::error_code ec;
            if (atRound[i] < 0 && std::filesystem::file_size(root / ("round-" + std::to_string(i) + ".png"), ec) > 0 &&
                !ec && now.residentKB >= 0) {
                atRound[i] = now.residentKB;
                std::printf("%s %d: resident %.1f MB (%.0f s, %d memory warnings so far)\n",
                            i == 0 ? "signed in, round" : "round", i, mb(now.residentKB),
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                            warningsIn(root / "output.txt"));
                std::fflush(stdout);
            }
        }
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid || ended < 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                    std::none_of(atRound.begin(), atRound.end(), [](long v) { return v < 0; });
    std::printf("walk of %d rounds: peak %.1f MB, final %.1f MB, growth from round 1 to %d: %.1f MB%s\n", rounds,
                mb(last.peakKB), mb(atRound[rounds]), rounds, mb(atRound[rounds] - atRound[1]),
                ok ? "" : " (the walk did not finish: see the app's output)");
    if (!ok) {
        std::ifstream out(root / "output.txt");
        std::printf("%s", std::string(std::istreambuf_iterator<char>(out), {}).c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return ok ? 0 : 1;
}
