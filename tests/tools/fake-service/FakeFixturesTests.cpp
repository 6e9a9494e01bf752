// Fixture folders for local runs: merging, skipping bad files, and the repository's own fixtures.
#include "fake-service/core/FakeFixtures.h"
#include "fake-service/core/FakeService.h"
#include "kits/imclient/ReqClient.h"
#include "kits/imclient/ServiceLink.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Loads fixture folders, merges them and puts their canned answers on a fake service. The first
// test writes small files into a sandbox with this helper to check merging and error counts; the
// others use the repository's folder or a JSON text merged directly. After loading, the base
// address can be filled in and the answers applied to a service, which a real client then asks.
// The last test walks through the repository's answers and checks that the addresses in them lead
// to something served.
void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Collects answers for a test that waits on another thread. The mutex guards the list, and the
// condition variable wakes the test when an entry has been added.
class OneAnswer : public ReqClientDelegate {
public:
    void onResponce(std::uint32_t, std::uint32_t code, std::string data) override {
        std::lock_guard lock(mutex);
        answers.emplace_back(code, data);
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<std::uint32_t, std::string>> answers;
};

} // namespace

TEST(FakeFixtures, LaterFilesWinAndBadFilesAreSkippedWithAReason) {
    TestSandbox sandbox;
    std::string folder = sandbox.path("fixtures");
    std::filesystem::create_directories(folder);
    // m.two appears again in b.json with 22, which must win, while m.one must survive the merge.
    // "/bad" is not text, so it is dropped without losing "/f.txt" beside it.
    write(folder + "/a.json", R"({"methods":{"m.one":{"code":"0","data":1},"m.two":{"code":"0","data":2}},
                                  "commands":{"c.one":{"code":0}},"files":{"/f.txt":"hello","/bad":5}})");
    write(folder + "/b.json", R"({"methods":{"m.two":{"code":"0","data":22}}})");
    write(folder + "/c.json", "{not json");
    // The file itself parses, so it counts as read; its section is a list where an object is
    // needed and is reported as an error.
    write(folder + "/d.json", R"({"methods":[1,2]})");
    write(folder + "/notes.txt", "ignored");

    auto fixtures = fakeservice::FakeFixtures::loadFolder(folder);
    EXPECT_EQ(fixtures.filesRead, 3u); // a, b and d (whose one section is skipped)
    // 22 instead of 2 shows that b.json was merged after a.json.
    EXPECT_EQ(fixtures.methods.at("m.two")["data"], 22);
    EXPECT_EQ(fixtures.methods.at("m.one")["data"], 1);
    EXPECT_EQ(fixtures.commands.count("c.one"), 1u);
    EXPECT_EQ(fixtures.files, (std::map<std::string, std::string>{{"/f.txt", "hello"}}));
    ASSERT_EQ(fixtures.errors.size(), 3u); // the file "/bad", c.json, d.json's methods

    // A folder that does not exist gives empty fixtures and one error instead of an exception.
    auto missing = fakeservice::FakeFixtures::loadFolder(sandbox.path("nowhere"));
    EXPECT_EQ(missing.errors.size(), 1u);
    EXPECT_TRUE(missing.methods.empty());
}

TEST(FakeFixtures, RepositoryFixturesLoadCleanlyAndAnswerOverFrames) {
    const char* source = std::getenv("QUILLORY_SOURCE_DIR");
    if (!source)
        GTEST_SKIP() << "QUILLORY_SOURCE_DIR is not set";
    auto fixtures = fakeservice::FakeFixtures::loadFolder(std::string(source) + "/resources/fake-service");
    EXPECT_TRUE(fixtures.errors.empty()) << fixtures.errors.front();
    ASSERT_TRUE(fixtures.methods.count("qly.member.getUserInfo"));
    // Each canned answer must be an object with a code, the shape that callers of the service
    // read.
    for (const auto& [method, envelope] : fixtures.methods) {
        SCOPED_TRACE(method);
        EXPECT_TRUE(envelope.is_object() && envelope.contains("code"));
    }

    auto service = fakeservice::FakeService::start();
    ASSERT_TRUE(service);
    // The answers must be on the service before the client asks for one.
    fixtures.applyTo(*service);
    imclient::ServiceSettings settings;
    settings.port = service->port();
    ReqClient client(imclient::ServiceLink::create(settings));
    auto delegate = std::make_shared<OneAnswer>();
    client.setDelegate(delegate);
    client.requestWithId(1, "qly.member.getUserInfo", "");
    std::unique_lock lock(delegate->mutex);
    // The request went out before the lock was taken, so the answer may already be there. The
    // predicate is tested before waiting and covers that case. The wait returns with the lock
    // held, which protects the reads below.
    ASSERT_TRUE(delegate->changed.wait_for(lock, std::chrono::seconds(10), [&] { return !delegate->answers.empty(); }));
    EXPECT_EQ(delegate->answers[0].first, 0u);
    // Comparing parsed JSON instead of text ignores spacing and the order of keys.
    EXPECT_EQ(nlohmann::json::parse(delegate->answers[0].second), fixtures.methods.at("qly.member.getUserInfo"));
}

TEST(FakeFixtures, PicturesAndTheServerAddressInAnswers) {
    fakeservice::FakeFixtures fixtures;
    // The placeholder stands inside an object, in a list, and twice in one string, so the
    // replacement has to go down through nested values and handle repeats.
    fixtures.merge(nlohmann::json::parse(R"({
        "methods": {"m.user": {"code": "0", "data": {"image": "${http}/a.png", "list": ["${http}/b.png x ${http}/c"]}}},
        "commands": {"c.one": {"code": 0, "msg": "${http}"}},
        "files": {"/f.txt": "${http} stays in files"},
        "pictures": {"/a.png": {"text": "客", "colour": "#2F7CF6"}, "/bad.png": "red"}})"),
                   "one.json");
    fixtures.useBaseUrl("http://127.0.0.1:9411");
    EXPECT_EQ(fixtures.methods.at("m.user")["data"]["image"], "http://127.0.0.1:9411/a.png");
    EXPECT_EQ(fixtures.methods.at("m.user")["data"]["list"][0],
              "http://127.0.0.1:9411/b.png x http://127.0.0.1:9411/c");
    EXPECT_EQ(fixtures.commands.at("c.one")["msg"], "http://127.0.0.1:9411");
    // File contents are served as they are; the base address goes into answers, not into files.
    EXPECT_EQ(fixtures.files.at("/f.txt"), "${http} stays in files");
    // "/bad.png" is a text instead of an object, so it is left out and the error names it.
    EXPECT_EQ(fixtures.pictures.size(), 1u);
    ASSERT_EQ(fixtures.errors.size(), 1u);
    EXPECT_NE(fixtures.errors[0].find("/bad.png"), std::string::npos);
}

// Every picture the repository's answers point at is one the server draws or a file it serves; the walk-through
// chat's file messages point at the chat files the server makes (tests/tools/fake-service-http checks those).
TEST(FakeFixtures, RepositoryAnswersPointOnlyAtServedPicturesAndFiles) {
    const char* source = std::getenv("QUILLORY_SOURCE_DIR");
    if (!source)
        GTEST_SKIP() << "QUILLORY_SOURCE_DIR is not set";
    auto fixtures = fakeservice::FakeFixtures::loadFolder(std::string(source) + "/resources/fake-service");
    fixtures.useBaseUrl("http://fixture.test");
    // Counts the addresses found. Without it the test would also pass if the search matched
    // nothing.
    std::size_t addresses = 0;
    for (const auto* section : {&fixtures.methods, &fixtures.commands}) {
        for (const auto& [name, envelope] : *section) {
            const std::string text = envelope.dump();
            // Nested JSON texts escape their slashes the same way; the address ends at a quote or backslash.
            for (auto at = text.find("http://fixture.test"); at != std::string::npos;
                 at = text.find("http://fixture.test", at + 1)) {
                const auto start = at + std::string("http://fixture.test").size();
                const std::string path = text.substr(start, text.find_first_of("\"\\", start) - start);
                // rfind with position 0 can match at the very start alone, so it works as a test
                // for the prefix.
                EXPECT_TRUE(fixtures.pictures.count(path) || fixtures.files.count(path) ||
                            path.rfind("/chatfiles/", 0) == 0 || path.rfind("/chatmedia/", 0) == 0)
                    << name << " points at " << path;
                ++addresses;
            }
        }
    }
    EXPECT_GT(addresses, 0u);
}
