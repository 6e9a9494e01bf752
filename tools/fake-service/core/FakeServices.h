// FakeServices: the one place where the fake service is put together, for the service program and for the app's
// embedded service alike. assemble() reads a fixture folder and installs, in this order: the fixed answers
// (FakeFixtures: methods on the frame service, commands, files and pictures on the HTTP server, "${http}" made the
// HTTP server's address), then the stateful services that answer per member and win over fixed answers of the same
// names: relaying between members (FakeMessaging, with its HTTP commands), the brand catalogue (FakeCatalogue,
// whose logos the HTTP server draws) and the member book (FakeMemberBook: wallets, records, feedback, version). A later stateful service is added here and nowhere else.
//
// Main thread (pictures are drawn through the view layer); both servers must be started and outlive the result.
#pragma once

#include "fake-service/core/FakeCatalogue.h"
#include "fake-service/core/FakeFixtures.h"
#include "fake-service/core/FakeMemberBook.h"
#include "fake-service/core/FakeMessaging.h"

#include <memory>
#include <string>
#include <vector>

class FakeHttpServer;

namespace fakeservice {

class FakeService;

struct FakeServices {
    FakeFixtures fixtures;                    // the fixed answers as read (with their errors)
    std::unique_ptr<FakeMessaging> messaging; // relaying between the fixtures' members
    std::unique_ptr<FakeCatalogue> catalogue; // home content and brands
    std::unique_ptr<FakeMemberBook> members;  // accounts' wallets, payout bindings, inviters, records, feedback
    std::vector<std::string> errors;          // every file or entry skipped, the fixtures' included

    static std::unique_ptr<FakeServices> assemble(FakeService& frames, FakeHttpServer& http,
                                                  const std::string& fixturesFolder);
    // One line: how many methods, commands, files, pictures and brands were installed.
    std::string summary() const;
};

} // namespace fakeservice
