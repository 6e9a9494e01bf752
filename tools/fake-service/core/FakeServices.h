// FakeServices: the one place where the fake service is put together, for the service program and for the app's
// embedded service alike. assemble() reads a fixture folder and installs, in this order: the fixed answers
// (FakeFixtures: methods on the frame service, commands, files and pictures on the HTTP server, "${http}" made the
// HTTP server's address), then the stateful services that answer per member and win over fixed answers of the same
// names: relaying between members (FakeMessaging, with its HTTP commands), the brand catalogue (FakeCatalogue,
// whose logos the HTTP server draws), the brand pages with favourites and history (FakeBrandDetail, whose photos it
// draws too), the work market (FakeWorkMarket), the real-name review (FakeRealName), the training-video feed
// (FakeShortVideos, whose clips the build makes and the HTTP server serves with byte ranges), the report book
// (FakeReportBook, whose pictures it draws too) and the member book (FakeMemberBook: wallets, records, feedback,
// version). A later stateful service is added here and nowhere else.
//
// Switches from the environment, read by assemble() for the program and the embedded service alike:
//   QUILLORY_FAKE_FEED_FAILURES=N  the feed's first N list requests ("qly.ShortVideo.getShortVideoList") fail with
//                                  {"code": 500, "msg": "服务繁忙"}, so its failed first page and "重试" can be seen
//                                  (1..1000; any other value is named in `errors` and ignored)
//
// Main thread (pictures are drawn through the view layer); both servers must be started and outlive the result.
#pragma once

#include "fake-service/core/FakeBrandDetail.h"
#include "fake-service/core/FakeCatalogue.h"
#include "fake-service/core/FakeFixtures.h"
#include "fake-service/core/FakeMemberBook.h"
#include "fake-service/core/FakeMessaging.h"
#include "fake-service/core/FakeRealName.h"
#include "fake-service/core/FakeReportBook.h"
#include "fake-service/core/FakeShortVideos.h"
#include "fake-service/core/FakeWorkMarket.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FakeHttpServer;

namespace fakeservice {

class FakeService;

struct FakeServices {
    FakeFixtures fixtures;                        // the fixed answers as read (with their errors)
    std::unique_ptr<FakeMessaging> messaging;     // relaying between the fixtures' members
    std::unique_ptr<FakeCatalogue> catalogue;     // home content and brands
    std::unique_ptr<FakeBrandDetail> brandDetail; // brand pages, stores, favourites and history per member
    std::unique_ptr<FakeWorkMarket> workMarket;   // work tasks, ratings, complaints, masked calls
    std::unique_ptr<FakeRealName> realName;       // the real-name review and the member's state in its answers
    std::unique_ptr<FakeShortVideos> shortVideos; // the training-video feed
    std::unique_ptr<FakeReportBook> reports;      // owners, reports, progress records, objections
    std::unique_ptr<FakeMemberBook> members;      // accounts' wallets, payout bindings, inviters, records, feedback
    std::vector<std::string> errors;              // every file or entry skipped, the fixtures' included

    static constexpr const char* kFeedListMethod = "qly.ShortVideo.getShortVideoList";

    static std::unique_ptr<FakeServices> assemble(FakeService& frames, FakeHttpServer& http,
                                                  const std::string& fixturesFolder);
    // A count of scripted failures: digits only, 1..1000; nothing otherwise (null included).
    static std::optional<int> parseFailureCount(const char* text);
    // Where the feed's clips are read from: QUILLORY_FEED_VIDEO_DIR, else the build's fixture movies.
    static std::string feedVideoFolder();
    // One line: how many methods, commands, files, pictures and brands were installed.
    std::string summary() const;
};

} // namespace fakeservice
