// Assembling the fake service.
#include "fake-service/core/FakeServices.h"

#include "fake-service/core/FakeService.h"
#include "fake-service/http/FakeHttpServer.h"
#include "fake-service/http/FakePictures.h"
#include "fake-service/http/FakeThumbnails.h"

#include <cstdlib>
#include <string>

namespace fakeservice {

// Builds all the parts of the fake service on two running servers, in an order that matters. The
// fixed fixture answers go in first, so that the stateful services built afterwards can replace or
// wrap them. Each later part gets the earlier ones it depends on: the brand pages and the report
// book take the catalogue, and the member book takes the messaging. Problems met on the way are
// gathered in `errors` instead of stopping the assembly.
std::unique_ptr<FakeServices> FakeServices::assemble(FakeService& frames, FakeHttpServer& http,
                                                     const std::string& folder) {
    auto services = std::make_unique<FakeServices>();
    const std::string base = http.baseUrl();
    services->fixtures = FakeFixtures::loadFolder(folder);
    services->errors = services->fixtures.errors;
    // The address has to be filled in before the fixtures are handed to either server, or clients
    // would receive the bare placeholder.
    services->fixtures.useBaseUrl(base);
    serveFixtures(http, services->fixtures);
    serveThumbnails(http); // every picture served or uploaded, at the addresses of its variants
    services->fixtures.applyTo(frames);

    services->messaging = std::make_unique<FakeMessaging>(frames);
    services->messaging->loadFixtureFolder(folder, &services->errors, base);
    services->messaging->answerCommandsOn(http); // after the fixtures' fixed answers: these win

    services->catalogue = std::make_unique<FakeCatalogue>(frames);
    services->catalogue->loadFixtureFolder(folder, &services->errors, base);
    for (const auto& [path, entry] : services->catalogue->pictures())
        http.servePicture(path, fakePicturePNG(entry));

    services->brandDetail = std::make_unique<FakeBrandDetail>(frames, *services->catalogue);
    services->brandDetail->loadFixtureFolder(folder, &services->errors, base);
    for (const auto& [path, entry] : services->brandDetail->pictures())
        http.servePicture(path, fakePicturePNG(entry));
    services->workMarket = std::make_unique<FakeWorkMarket>(frames);
    services->workMarket->loadFixtureFolder(folder, &services->errors, base);
    // The member book answers the sign-in and the profile; the real-name review wraps those answers with the
    // member's review state, so it comes after the book (installed later, the book's answers would hide the state).
    services->members = std::make_unique<FakeMemberBook>(frames, *services->messaging);
    // The lambda holds a plain pointer to the brand pages. FakeServices declares `members` after
    // `brandDetail`, so the member book is destroyed first and the pointer does not outlive its
    // target.
    services->members->setCollectionCounter([detail = services->brandDetail.get()](std::int64_t member) {
        const auto tally = detail->tally(member);
        return FakeMemberBook::Counts{tally.favourites, tally.visits};
    });
    services->realName = std::make_unique<FakeRealName>(frames, services->fixtures.methods);
    services->shortVideos = std::make_unique<FakeShortVideos>(frames);
    services->shortVideos->serveOn(http, feedVideoFolder(), &services->errors);
    // An empty variable counts as unset. This comes after the feed is constructed because its
    // constructor calls reset(), which clears scripted failures.
    if (const char* failures = std::getenv("QUILLORY_FAKE_FEED_FAILURES"); failures && *failures) {
        if (auto count = parseFailureCount(failures))
            services->shortVideos->failNext(kFeedListMethod, *count);
        else
            services->errors.push_back(std::string("QUILLORY_FAKE_FEED_FAILURES=") + failures +
                                       ": not a count 1..1000");
    }
    services->reports = std::make_unique<FakeReportBook>(frames, services->catalogue.get(), base);
    for (const auto& [path, entry] : services->reports->pictures())
        http.servePicture(path, fakePicturePNG(entry));
    http.answerPath(FakeReportBook::brokenPicturePath(), FakeHttpAnswer{500, "服务繁忙", "text/plain", {}});
    return services;
}

std::optional<int> FakeServices::parseFailureCount(const char* text) {
    if (!text || !*text)
        return std::nullopt;
    const std::string digits(text);
    // At most four digits keeps std::stoi from overflowing or throwing. "0007" gives 7 and "1001"
    // fails the range test below, while "00001" is refused for its length and "-5" for its sign.
    if (digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int count = std::stoi(digits);
    return count >= 1 && count <= 1000 ? std::optional<int>(count) : std::nullopt;
}

std::string FakeServices::feedVideoFolder() {
    // The quoted name is looked up in the environment at run time; the bare one below is a macro
    // fixed at build time.
    if (const char* folder = std::getenv("QUILLORY_FEED_VIDEO_DIR"); folder && *folder)
        return folder;
    return QUILLORY_FEED_VIDEO_DIR;
}

std::string FakeServices::summary() const {
    // The last two counts fall back to 0 when their service is null, so a FakeServices that was
    // not assembled can be summarised too.
    return std::to_string(fixtures.methods.size()) + " methods, " + std::to_string(fixtures.commands.size()) +
           " commands, " + std::to_string(fixtures.files.size()) + " files, " +
           std::to_string(fixtures.pictures.size()) + " pictures, " +
           std::to_string(catalogue ? catalogue->brandCount() : 0) + " brands, " +
           std::to_string(workMarket ? workMarket->taskCount() : 0) + " work tasks";
}

} // namespace fakeservice
