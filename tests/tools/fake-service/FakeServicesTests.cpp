// The fake service as FakeServices::assemble puts it together: the real-name review's state, named by the
// environment, reaches the sign-in and profile answers that the member book gives.
#include "fake-service/core/FakeMember.h"
#include "fake-service/core/FakeService.h"
#include "fake-service/core/FakeServices.h"
#include "fake-service/http/FakeHttpServer.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

TEST(AssembledFakeService, TheReviewStateOfTheEnvironmentReachesTheBooksAccountAnswers) {
    ScopedEnvironment status("QUILLORY_FAKE_AUTH_STATUS", "0");
    const char* source = std::getenv("QUILLORY_SOURCE_DIR");
    ASSERT_TRUE(source);
    FakeHttpServer http;
    ASSERT_TRUE(http.start());
    auto frames = fakeservice::FakeService::start();
    ASSERT_TRUE(frames);
    auto services = fakeservice::FakeServices::assemble(*frames, http, std::string(source) + "/resources/fake-service");
    ASSERT_TRUE(services);

    // 王师傅 (13800000000), verified in the fixtures, starts unverified as the environment says; the book's own
    // fields stay in both answers.
    auto member = fakeservice::FakeMember::signIn(frames->port(), 10001);
    ASSERT_TRUE(member);
    const auto signIn = member->call("qly.login.userApp", {{"phone", "13800000000"}, {"smscode", "1234"}});
    ASSERT_TRUE(signIn);
    EXPECT_EQ((*signIn)["data"]["user_info"]["is_attestation"], 0) << signIn->dump();
    EXPECT_EQ((*signIn)["data"]["user_info"]["brokerage"], "128.50") << signIn->dump();
    const auto profile = member->call("qly.member.getUserInfo", nlohmann::json::object());
    ASSERT_TRUE(profile);
    EXPECT_EQ((*profile)["data"]["user_info"]["is_attestation"], 0) << profile->dump();
    EXPECT_EQ((*profile)["data"]["user_info"]["brokerage"], "128.50") << profile->dump();
}

// The mine tab's counters are the lengths of the lists they open: the seed's 12 brands and 3 shops, its 25 visits,
// and they follow a visit and a favourite given up.
TEST(AssembledFakeService, TheProfilesCollectionCountersFollowTheMembersLists) {
    const char* source = std::getenv("QUILLORY_SOURCE_DIR");
    ASSERT_TRUE(source);
    FakeHttpServer http;
    ASSERT_TRUE(http.start());
    auto frames = fakeservice::FakeService::start();
    ASSERT_TRUE(frames);
    auto services = fakeservice::FakeServices::assemble(*frames, http, std::string(source) + "/resources/fake-service");
    ASSERT_TRUE(services);
    auto member = fakeservice::FakeMember::signIn(frames->port(), 10001);
    ASSERT_TRUE(member);
    auto counters = [&] {
        const auto profile = member->call("qly.member.getUserInfo", nlohmann::json::object());
        return profile ? std::pair((*profile)["data"]["user_info"].value("collect_total", ""),
                                   (*profile)["data"]["user_info"].value("browsing_total", ""))
                       : std::pair(std::string("no answer"), std::string());
    };
    EXPECT_EQ(counters(), std::pair(std::string("15"), std::string("25")));
    ASSERT_TRUE(member->call("qly.brand.getBrandInfo", {{"brand_id", "102"}}));
    ASSERT_TRUE(member->call("qly.brand.setUserCollect", {{"type", "1"}, {"brand_id", "107"}, {"state", "0"}}));
    EXPECT_EQ(counters(), std::pair(std::string("14"), std::string("26")));
}

} // namespace
