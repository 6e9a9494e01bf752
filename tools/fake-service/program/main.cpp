// quillory-fake-service: serves seeded answers on loopback so the app can run without the real service.
//
// Usage: quillory-fake-service [--port N] [--http-port N] [--fixtures DIR] [--state DIR | --no-state]
//                              [--delay PATH SECONDS]... [--fail-feed N] [--check]
//   --port       the frame service (default $QUILLORY_SERVICE_PORT, else 9410)
//   --http-port  the HTTP server for commands, uploads and downloads (default $QUILLORY_FAKE_HTTP_PORT, else 9411)
//   --fixtures   the folder of fixture files (default the bundle's resources/fake-service)
//   --state      where the service keeps what it came to know between starts (FakeServiceState: chats, roles, the
//                member book, uploads), as the app's embedded service does (default $QUILLORY_FAKE_STATE_DIR, else
//                $XDG_STATE_HOME/quillory-fake-service, else ~/.local/state/quillory-fake-service); --no-state
//                starts from the fixtures and keeps nothing
//   --delay      HTTP answers on PATH wait SECONDS before they are sent (a slow upload to watch, say "/upload")
//   --fail-feed  the training-video feed's next N list requests fail (as $QUILLORY_FAKE_FEED_FAILURES does)
//   --check      read the fixtures, report, and exit (non-zero when any file was skipped)
// Runs until interrupted (Ctrl-C or SIGTERM), then saves its state. Listens on 127.0.0.1 only.
//
// The fixtures' "chats" and "peers" make it relay between members (FakeMessaging): a message from one member of a
// chat reaches the other, a scripted peer answers, and a line "say UID TEXT" typed on standard input sends TEXT as
// member UID into its chat, so a person can play the other member. On the work market (FakeWorkMarket) the line
// "grab TASK UID" grabs task TASK as member UID (its poster gets the grab notice) and "finish TASK" reports the
// taken task finished, so a person can play the other side of a task.
#include "fake-service/core/FakeService.h"
#include "fake-service/core/FakeServiceState.h"
#include "fake-service/core/FakeServices.h"

#include "fake-service/http/FakeHttpServer.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifndef QUILLORY_RESOURCE_DIR
#define QUILLORY_RESOURCE_DIR "resources"
#endif

namespace {

std::optional<std::uint16_t> parsePort(const char* text) {
    if (!text || !*text)
        return std::nullopt;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::uint16_t portFromEnvironment(const char* name, std::uint16_t fallback) {
    return parsePort(std::getenv(name)).value_or(fallback);
}

int usage() {
    std::cerr << "usage: quillory-fake-service [--port N] [--http-port N] [--fixtures DIR] [--state DIR | --no-state] "
                 "[--delay PATH SECONDS]... [--fail-feed N] [--check]\n";
    return 2;
}

// The state folder without --state: $QUILLORY_FAKE_STATE_DIR, else the user's state folder (XDG); empty when there is
// no home to put it in.
std::string defaultStateFolder() {
    for (const char* name : {"QUILLORY_FAKE_STATE_DIR", "XDG_STATE_HOME"}) {
        const char* value = std::getenv(name);
        if (value && *value == '/')
            return std::string(value) + (std::string(name) == "XDG_STATE_HOME" ? "/quillory-fake-service" : "");
    }
    const char* home = std::getenv("HOME");
    return home && *home == '/' ? std::string(home) + "/.local/state/quillory-fake-service" : std::string();
}

// A delay's seconds: a finite number from 0 to an hour.
std::optional<double> parseSeconds(const char* text) {
    if (!text || !*text)
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (*end != '\0' || !(value >= 0 && value <= 3600))
        return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char** argv) {
    std::uint16_t port = portFromEnvironment("QUILLORY_SERVICE_PORT", 9410);
    std::uint16_t httpPort = portFromEnvironment("QUILLORY_FAKE_HTTP_PORT", 9411);
    std::string fixturesFolder = std::string(QUILLORY_RESOURCE_DIR) + "/fake-service";
    std::string stateFolder = defaultStateFolder();
    bool checkOnly = false;
    int feedFailures = 0;
    std::vector<std::pair<std::string, double>> delays;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--port" || arg == "--http-port") {
            auto value = parsePort(next());
            if (!value)
                return usage();
            (arg == "--port" ? port : httpPort) = *value;
        } else if (arg == "--fixtures") {
            const char* value = next();
            if (!value)
                return usage();
            fixturesFolder = value;
        } else if (arg == "--state") {
            const char* value = next();
            if (!value || !*value)
                return usage();
            stateFolder = value;
        } else if (arg == "--no-state") {
            stateFolder.clear();
        } else if (arg == "--fail-feed") {
            auto count = fakeservice::FakeServices::parseFailureCount(next());
            if (!count)
                return usage();
            feedFailures = *count;
        } else if (arg == "--delay") {
            const char* path = next();
            auto seconds = parseSeconds(next());
            if (!path || *path != '/' || !seconds)
                return usage();
            delays.emplace_back(path, *seconds);
        } else if (arg == "--check") {
            checkOnly = true;
        } else {
            return usage();
        }
    }

    if (checkOnly) {
        fakeservice::FakeFixtures fixtures = fakeservice::FakeFixtures::loadFolder(fixturesFolder);
        std::vector<std::string> errors = fixtures.errors;
        fakeservice::FakeCatalogue::checkFolder(fixturesFolder, &errors);
        for (const auto& error : errors)
            std::cerr << "quillory-fake-service: skipped " << error << "\n";
        std::cout << "quillory-fake-service: " << fixtures.methods.size() << " methods, " << fixtures.commands.size()
                  << " commands, " << fixtures.files.size() << " files from " << fixturesFolder << "\n";
        return errors.empty() ? 0 : 1;
    }

    // Block the stop signals before any thread starts, so that only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    FakeHttpServer http;
    if (!http.start(httpPort)) {
        std::cerr << "quillory-fake-service: cannot listen for HTTP on 127.0.0.1:" << httpPort << "\n";
        return 1;
    }
    for (const auto& [path, seconds] : delays)
        http.setDelay(path, seconds);
    std::string error;
    auto service = fakeservice::FakeService::start(port, &error);
    if (!service) {
        std::cerr << "quillory-fake-service: " << error << "\n";
        return 1;
    }
    auto services = fakeservice::FakeServices::assemble(*service, http, fixturesFolder);
    for (const auto& e : services->errors)
        std::cerr << "quillory-fake-service: skipped " << e << "\n";
    if (feedFailures > 0)
        services->shortVideos->failNext(fakeservice::FakeServices::kFeedListMethod, feedFailures);
    const bool continued = !stateFolder.empty() && fakeservice::FakeServiceState::load(stateFolder, *services, http);
    fakeservice::FakeMessaging& messaging = *services->messaging;
    fakeservice::FakeWorkMarket& market = *services->workMarket;
    std::cout << "quillory-fake-service: " << services->summary() << " from " << fixturesFolder << "\n";
    std::cout << "  frames  127.0.0.1:" << service->port()
              << "   (QUILLORY_SERVICE_HOST=127.0.0.1 QUILLORY_SERVICE_PORT=" << service->port() << ")\n";
    std::cout << "  http    " << http.baseUrl() << "   (QUILLORY_HTTP_COMMAND_URL=" << http.baseUrl() << "/api)\n";
    std::cout << "  files   QUILLORY_FILE_SERVERS_TEST='" << http.fileServerList() << "'\n";
    if (stateFolder.empty())
        std::cout << "  state   none kept\n";
    else
        std::cout << "  state   " << stateFolder << (continued ? " (continuing from it)" : " (from the fixtures)")
                  << "\n";
    std::cout << "Type \"say UID TEXT\" to send TEXT as member UID, \"grab TASK UID\" to grab a work task as member "
                 "UID, \"finish TASK\" to finish it, \"version 0|1|2\" for the update answer, \"logout 3|7|none\" for "
                 "the IM sign-out answer. Press Ctrl-C to stop."
              << std::endl;

    // Lines from the terminal: a person speaking as one member, acting on the work market, or switching an answer.
    // The thread ends with the process.
    fakeservice::FakeMemberBook& book = *services->members;
    fakeservice::FakeService& frames = *service;
    std::thread([&messaging, &market, &book, &frames] {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::istringstream words(line);
            std::string verb;
            words >> verb;
            if (verb == "grab" || verb == "finish") {
                std::string task;
                long long uid = 0;
                words >> task;
                if (verb == "grab")
                    words >> uid;
                if (task.empty() || (verb == "grab" && uid <= 0)) {
                    std::cout << "usage: grab TASK UID | finish TASK" << std::endl;
                    continue;
                }
                const std::string refusal = verb == "grab" ? market.grabAs(uid, task) : market.finish(task);
                std::cout << (refusal.empty() ? verb + " " + task + ": done" : verb + " " + task + ": " + refusal)
                          << std::endl;
                continue;
            }
            if (verb == "version" || verb == "logout") {
                std::string value;
                words >> value;
                if (verb == "version" && (value == "0" || value == "1" || value == "2"))
                    book.setVersion(value[0] - '0');
                else if (verb == "logout" && (value == "3" || value == "7" || value == "none"))
                    frames.setLogoutState(value == "none" ? std::nullopt : std::optional<unsigned>(value[0] - '0'));
                else
                    std::cout << "usage: version 0|1|2, logout 3|7|none" << std::endl;
                continue;
            }
            long long uid = 0;
            words >> uid;
            std::string text;
            std::getline(words >> std::ws, text);
            if (verb != "say" || uid <= 0 || text.empty()) {
                std::cout << "usage: say UID TEXT" << std::endl;
                continue;
            }
            const std::int64_t msgid = messaging.sendAs(uid, text);
            std::cout << (msgid > 0 ? "sent as " + std::to_string(uid) + ", msgid " + std::to_string(msgid)
                                    : "member " + std::to_string(uid) + " is in no chat")
                      << std::endl;
        }
    }).detach();

    int received = 0;
    sigwait(&stopSignals, &received);
    std::cout << "quillory-fake-service: stopping" << std::endl;
    if (!stateFolder.empty() && !fakeservice::FakeServiceState::save(stateFolder, *services, http))
        std::cerr << "quillory-fake-service: the state could not be written to " << stateFolder << std::endl;
    // The relay answers on the services' threads: stop them first.
    http.stop();
    service.reset();
    services.reset();
    return 0;
}
