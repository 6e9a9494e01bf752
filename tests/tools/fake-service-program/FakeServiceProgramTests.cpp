// quillory-fake-service as its own program: a second start on the same state folder goes on where the first stopped
// (the role a member chose, the messages relayed), --no-state starts from the fixtures, and --fail-feed fails the
// feed's first list requests.
#include "fake-service/core/FakeMember.h"
#include "support/ServiceProgram.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using fakeservice::FakeMember;

// Runs the service binary as a child process and signs members in to it over its frame port, so a
// test sees what a real restart keeps. A start waits for the port at once and records the result;
// tests check that flag before they sign in. The restart test takes baselines from a first run,
// changes a role and sends a message, stops the program, and compares a second and a third run
// with the baselines. The state folder is the link between the first two runs.
struct Started {
    Started(const TestSandbox& sandbox, const std::string& name, std::vector<std::string> extra)
        : program(QUILLORY_FAKE_SERVICE_BINARY, sandbox.path(name + ".txt"), std::move(extra)) {
        listening = program.waitUntilListening(60);
    }
    std::unique_ptr<FakeMember> member(std::int64_t uid) const { return FakeMember::signIn(program.framePort(), uid); }
    ServiceProgram program;
    bool listening = false;
};

// Gives null JSON when the call has no answer, so callers can compare the results without a
// separate check.
nlohmann::json roleState(FakeMember& member) {
    auto profile = member.call("qly.member.getUserInfo", nlohmann::json::object());
    return profile ? (*profile)["data"]["user_info"]["profession_state"] : nlohmann::json();
}

// The texts of chat 90002 as the member's sync from the start gives them.
std::vector<std::string> chatTexts(FakeMember& member) {
    // A missing answer gives a one-entry list with a marker text, which keeps it distinct from a
    // chat without messages.
    std::vector<std::string> texts;
    auto sync = member.call("msg.member.msg.sync", {{"max_ver", "0"}, {"code", "2,5"}});
    if (!sync)
        return {"no answer"};
    // The gid is dumped to text before the search, so the match works whether it arrives as a
    // string or as a number.
    for (const auto& packet : (*sync)["data"]["list"])
        if (packet.value("gid", nlohmann::json()).dump().find("90002") != std::string::npos)
            texts.push_back(FakeMember::textOf(packet));
    return texts;
}

TEST(FakeServiceProgram, ASecondStartOnTheStateFolderGoesOnFromTheFirst) {
    TestSandbox sandbox;
    const std::string state = sandbox.path("state");
    nlohmann::json fixtureRole;
    std::vector<std::string> fixtureChat;
    {
        // The inner block ends this program's life before the second start opens the same state
        // folder.
        Started first(sandbox, "first", {"--state", state});
        ASSERT_TRUE(first.listening) << first.program.readAll();
        EXPECT_NE(first.program.readAll().find("(from the fixtures)"), std::string::npos) << first.program.readAll();
        auto wang = first.member(10001), li = first.member(10002);
        ASSERT_TRUE(wang && li);
        // Both baselines are read before the role and the chat change; the second run must differ
        // from them and the --no-state run must equal them.
        fixtureRole = roleState(*li);
        fixtureChat = chatTexts(*li);
        ASSERT_TRUE(li->call("qly.member.setUserRole", {{"profession", "1"}}));
        ASSERT_TRUE(
            wang->call("msg.member.msg.record", {{"srcid", "90002"}, {"code", "5"}, {"msgid", "0"}, {"num", "1"}}));
        ASSERT_TRUE(wang->sendText("s-1", "明天八点到现场"));
        // Waiting until the other member has the message makes sure the service has handled it
        // before the program is stopped.
        ASSERT_TRUE(li->waitForReceived(1));
        // The stop must end with exit code 0 before the state file is looked for below.
        EXPECT_EQ(first.program.stop(), 0) << first.program.readAll();
    }
    EXPECT_TRUE(std::filesystem::exists(state + "/state.json"));

    Started second(sandbox, "second", {"--state", state});
    ASSERT_TRUE(second.listening) << second.program.readAll();
    EXPECT_NE(second.program.readAll().find("(continuing from it)"), std::string::npos) << second.program.readAll();
    auto li = second.member(10002);
    ASSERT_TRUE(li);
    EXPECT_NE(roleState(*li), fixtureRole) << "the role chosen before stays chosen";
    auto texts = chatTexts(*li);
    // One text more than the baseline, with the new one last, shows that the old messages came
    // back once and in order.
    ASSERT_EQ(texts.size(), fixtureChat.size() + 1);
    EXPECT_EQ(texts.back(), "明天八点到现场");
    EXPECT_EQ(second.program.stop(), 0);

    // Without a state folder the same start is the fixtures' again, and nothing is written.
    Started fresh(sandbox, "fresh", {"--no-state"});
    ASSERT_TRUE(fresh.listening) << fresh.program.readAll();
    auto again = fresh.member(10002);
    ASSERT_TRUE(again);
    EXPECT_EQ(roleState(*again), fixtureRole);
    EXPECT_EQ(chatTexts(*again), fixtureChat);
}

TEST(FakeServiceProgram, FailFeedFailsTheFeedsFirstListRequests) {
    TestSandbox sandbox;
    Started service(sandbox, "service", {"--no-state", "--fail-feed", "2"});
    ASSERT_TRUE(service.listening) << service.program.readAll();
    auto member = service.member(10001);
    ASSERT_TRUE(member);
    std::vector<int> codes;
    // With a count of 2 the third request is the first to succeed, which also shows that the
    // failures end.
    for (int i = 0; i < 3; ++i) {
        auto page = member->call("qly.ShortVideo.getShortVideoList", {{"current", "1"}, {"rowCount", "10"}});
        // The code may be a string or a number; both become text for stoi, and -1 stands for no
        // answer.
        codes.push_back(
            page ? std::stoi((*page)["code"].is_string() ? (*page)["code"].get<std::string>() : (*page)["code"].dump())
                 : -1);
    }
    EXPECT_EQ(codes, (std::vector<int>{500, 500, 0}));

    // Zero, a word and 1001 are refused as counts: the program does not come to listen and ends
    // with exit code 2.
    for (const char* count : {"0", "x", "1001"}) {
        Started refused(sandbox, std::string("refused-") + count, {"--no-state", "--fail-feed", count});
        EXPECT_FALSE(refused.listening) << count;
        EXPECT_EQ(refused.program.stop(), 2) << refused.program.readAll();
    }
}

} // namespace
