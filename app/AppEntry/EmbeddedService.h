// ATEmbeddedService: the fake service inside the app's own process, for local runs.
//
// start() serves the fixtures of a folder (resources/fake-service by default) on free loopback ports: the frame
// service and the HTTP server (commands, uploads, downloads). It then points every channel of the app there by
// setting the environment the app's settings read (QUILLORY_SERVICE_HOST/PORT, QUILLORY_HTTP_COMMAND_URL,
// QUILLORY_HTTP_UPLOAD_URL, the QUILLORY_FILE_SERVERS_* lists and QUILLORY_WEB_HOST), so it must run before
// anything reads them. The services are put together by fakeservice::FakeServices::assemble, as in the service
// program. The member to sign in as comes from the fixtures' "member" entry.
//
// Main thread for start(); the servers answer on threads of their own and stop with the object.
#pragma once

#include "foundation/Result.h"

#include <memory>
#include <string>

namespace fakeservice {
class FakeService;
struct FakeServices;
} // namespace fakeservice
class FakeHttpServer;

class ATEmbeddedService {
public:
    // With a `stateFolder`, the service goes on from the state an earlier one left there (fakeservice::
    // FakeServiceState: chats, roles, the member book, uploads) and leaves its own there when it stops; a missing or
    // corrupt state starts from the fixtures.
    static Result<std::unique_ptr<ATEmbeddedService>, std::string> start(const std::string& fixturesFolder,
                                                                         const std::string& stateFolder = {});
    ~ATEmbeddedService();
    // Saves the state (when started with a state folder), then stops the servers and their threads (the destructor
    // does too); afterwards nothing answers. Idempotent.
    void stop();

    std::uint16_t framePort() const;
    // The frame service itself: app-level tests script its answers and read what it was asked.
    fakeservice::FakeService& frameService() { return *frames_; }
    std::string httpBaseUrl() const;
    // Lines for the terminal: where the service listens and how to sign in.
    std::string summary() const;

    // The fixtures folder of the app bundle.
    static std::string defaultFixturesFolder();
    // Where a local run keeps the service's state: the sandbox's Library/FakeService.
    static std::string defaultStateFolder();

private:
    ATEmbeddedService() = default;
    std::unique_ptr<fakeservice::FakeService> frames_;
    std::unique_ptr<FakeHttpServer> http_;
    std::unique_ptr<fakeservice::FakeServices> services_; // the fixtures, relaying and the catalogue
    std::string memberLine_;
    std::string stateFolder_;
    bool continued_ = false;
    std::size_t skipped_ = 0;
};
