// Assembling the fake service.
#include "fake-service/core/FakeServices.h"

#include "fake-service/core/FakeService.h"
#include "fake-service/http/FakeHttpServer.h"
#include "fake-service/http/FakePictures.h"

namespace fakeservice {

std::unique_ptr<FakeServices> FakeServices::assemble(FakeService& frames, FakeHttpServer& http,
                                                     const std::string& folder) {
    auto services = std::make_unique<FakeServices>();
    const std::string base = http.baseUrl();
    services->fixtures = FakeFixtures::loadFolder(folder);
    services->errors = services->fixtures.errors;
    services->fixtures.useBaseUrl(base);
    serveFixtures(http, services->fixtures);
    services->fixtures.applyTo(frames);

    services->messaging = std::make_unique<FakeMessaging>(frames);
    services->messaging->loadFixtureFolder(folder, &services->errors, base);
    services->messaging->answerCommandsOn(http); // after the fixtures' fixed answers: these win

    services->catalogue = std::make_unique<FakeCatalogue>(frames);
    services->catalogue->loadFixtureFolder(folder, &services->errors, base);
    for (const auto& [path, entry] : services->catalogue->pictures())
        http.servePicture(path, fakePicturePNG(entry));

    services->members = std::make_unique<FakeMemberBook>(frames, *services->messaging);
    return services;
}

std::string FakeServices::summary() const {
    return std::to_string(fixtures.methods.size()) + " methods, " + std::to_string(fixtures.commands.size()) +
           " commands, " + std::to_string(fixtures.files.size()) + " files, " +
           std::to_string(fixtures.pictures.size()) + " pictures, " +
           std::to_string(catalogue ? catalogue->brandCount() : 0) + " brands";
}

} // namespace fakeservice
