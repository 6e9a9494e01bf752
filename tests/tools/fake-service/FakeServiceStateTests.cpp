// The assembled service's state kept in a folder: a second service started on it goes on where the first stopped
// (relayed chats with their addresses on the new server, roles chosen, the member book, uploaded files); a missing
// or corrupt state starts from the fixtures.
#include "fake-service/core/FakeMember.h"
#include "fake-service/core/FakeService.h"
#include "fake-service/core/FakeServiceState.h"
#include "fake-service/core/FakeServices.h"
#include "fake-service/http/FakeHttpServer.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using fakeservice::FakeServiceState;

// One assembled service on its own ports.
struct Assembled {
    // Both servers must be up before assemble, which is handed the two of them. The check is an
    // EXPECT because a fatal assertion cannot be used in a constructor.
    Assembled() {
        EXPECT_TRUE(http.start());
        frames = fakeservice::FakeService::start();
        services = fakeservice::FakeServices::assemble(
            *frames, http, std::string(std::getenv("QUILLORY_SOURCE_DIR")) + "/resources/fake-service");
    }
    // A packet's content is itself JSON held in a string, so it is parsed a second time to reach
    // the text. A content without text counts as an empty string.
    std::vector<std::string> chat(std::int64_t gid, std::int64_t viewer) const {
        std::vector<std::string> texts;
        for (const auto& packet : services->messaging->chatHistory(gid, viewer))
            texts.push_back(nlohmann::json::parse(packet["content"].get<std::string>()).value("content", ""));
        return texts;
    }
    // Asks over a new connection at each call, so the result is what a client would be told now.
    // It is null if the sign-in or the call fails.
    nlohmann::json roleState(std::int64_t uid) const {
        auto member = fakeservice::FakeMember::signIn(frames->port(), uid);
        auto profile = member ? member->call("qly.member.getUserInfo", nlohmann::json::object()) : std::nullopt;
        return profile ? (*profile)["data"]["user_info"]["profession_state"] : nlohmann::json();
    }
    // The assembled services are built on the two servers, so they are declared last and destroyed
    // first.
    FakeHttpServer http;
    std::unique_ptr<fakeservice::FakeService> frames;
    std::unique_ptr<fakeservice::FakeServices> services;
};

class FakeServiceStateTest : public ::testing::Test {
protected:
    TestSandbox sandbox;
    // The initialiser uses sandbox, which therefore has to be declared above it.
    std::string folder = sandbox.path("Library/FakeService");
};

TEST_F(FakeServiceStateTest, ASecondServiceGoesOnFromTheFirstsState) {
    std::vector<std::string> fresh;
    {
        // The inner scope ends the first service before the second starts, so only the saved
        // folder can carry anything over.
        Assembled first;
        fresh = first.chat(90002, 10001);
        const nlohmann::json before = first.roleState(10002);
        auto member = fakeservice::FakeMember::signIn(first.frames->port(), 10002);
        ASSERT_TRUE(member);
        ASSERT_TRUE(member->call("qly.member.setUserRole", {{"profession", "1"}}));
        EXPECT_NE(first.roleState(10002), before) << "the role changes what the profile says";
        ASSERT_TRUE(first.http.restoreUploadedFile("/files/7/site.png", "picture bytes"));
        // sendAs takes no chat, so the member's chat is noted first to direct the message to
        // 90002.
        first.services->messaging->noteChat(10001, 90002);
        // The text holds the first server's own base address, which is no longer right once the
        // second server runs elsewhere.
        ASSERT_GT(first.services->messaging->sendAs(10001, first.http.baseUrl() + "/files/7/site.png"), 0);
        first.services->members->setAvailable(10002, 4200);
        ASSERT_TRUE(FakeServiceState::save(folder, *first.services, first.http));
    }
    Assembled second;
    // Read before the load, this is the fixture's role, which the loaded one must differ from.
    const nlohmann::json unchosen = second.roleState(10002);
    ASSERT_TRUE(FakeServiceState::load(folder, *second.services, second.http));
    auto texts = second.chat(90002, 10002);
    // The second service has already seeded the same fixture chat. One message more than fresh
    // shows that the loaded history is not piled on top of the seeded one.
    ASSERT_EQ(texts.size(), fresh.size() + 1);
    EXPECT_EQ(texts.back(), second.http.baseUrl() + "/files/7/site.png") << "the address moves to the new server";
    EXPECT_EQ(second.http.servedFile("/files/7/site.png"), "picture bytes");
    EXPECT_NE(second.roleState(10002), unchosen) << "the chosen role stays chosen";
    EXPECT_EQ(second.services->members->entry(10002).availableCents, 4200);
}

TEST_F(FakeServiceStateTest, AMissingOrCorruptStateStartsFromTheFixtures) {
    // One service takes all the texts in turn, so damage left by one bad state would still show in
    // the cases after it.
    Assembled service;
    const auto fixtures = service.chat(90002, 10001);
    EXPECT_FALSE(FakeServiceState::load(folder, *service.services, service.http)) << "no folder yet";
    std::filesystem::create_directories(folder);
    for (
        const char* text :
        {"", "{", "[]", R"({"version": 2, "messaging": {}, "members": {}, "uploads": []})",
         R"({"version": 1, "messaging": {"history": "x", "answered": {}, "choseRole": []}, "members": {"entries": []},
              "uploads": []})",
         R"({"version": 1, "messaging": {"history": [], "answered": {}, "choseRole": ["x"]}, "members": {}, "uploads": []})",
         R"({"version": 1, "messaging": {"history": [], "answered": {}, "choseRole": []}, "members": {"entries": []},
              "uploads": ["/../../etc/passwd", 5]})"}) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // load reads it. Truncating removes the previous case's text.
        std::ofstream(folder + "/state.json", std::ios::trunc) << text;
        // The result is left unchecked; what counts is the state the service is in afterwards.
        FakeServiceState::load(folder, *service.services, service.http);
        // The last text has a well-formed, empty history, so its chat is not compared with the
        // fixtures. It is there for its upload entries, a path that climbs out of the folder and a
        // number.
        if (std::string(text).find("passwd") == std::string::npos) {
            EXPECT_EQ(service.chat(90002, 10001), fixtures);
        }
        EXPECT_FALSE(service.http.servedFile("/../../etc/passwd"));
    }
}

} // namespace
