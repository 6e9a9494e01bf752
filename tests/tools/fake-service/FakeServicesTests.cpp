// The fake service as FakeServices::assemble puts it together: the real-name review's state, named by the
// environment, reaches the sign-in and profile answers that the member book gives; a video one member uploads and
// sends has a poster at the address the other member's row asks for.
#include "fake-service/core/FakeMember.h"
#include "fake-service/core/FakeService.h"
#include "fake-service/core/FakeServices.h"
#include "fake-service/http/FakeHttpServer.h"
#include "support/ScopedEnvironment.h"
#include "uikit/drawing/ImageCodec.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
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

// 王师傅 uploads a clip as the file transfer does and sends it in chat 90002; 李师傅 gets the message and asks for the
// poster his row shows ("<video>_960x960_40.jpg"): a JPEG of the clip's own shape, the first time and again.
TEST(AssembledFakeService, AVideoOneMemberSendsHasAPosterForTheOther) {
    const char* source = std::getenv("QUILLORY_SOURCE_DIR");
    ASSERT_TRUE(source);
    FakeHttpServer http;
    ASSERT_TRUE(http.start());
    auto frames = fakeservice::FakeService::start();
    ASSERT_TRUE(frames);
    auto services = fakeservice::FakeServices::assemble(*frames, http, std::string(source) + "/resources/fake-service");
    ASSERT_TRUE(services);
    std::ifstream in(fakeservice::FakeServices::feedVideoFolder() + "/feed_01.mp4", std::ios::binary);
    std::ostringstream clip;
    clip << in.rdbuf();
    ASSERT_GT(clip.str().size(), 1000u) << "the build's feed clips are missing";

    httplib::Client c("127.0.0.1", http.port());
    const httplib::MultipartFormDataItems form = {
        {"uid", "10001", "", ""}, {"guid", "FILE_GUID_1", "", ""}, {"file", clip.str(), "clip.mp4", "video/mp4"}};
    auto uploaded = c.Post("/upload", form);
    ASSERT_TRUE(uploaded);
    const std::string url = nlohmann::json::parse(uploaded->body).value("url", "");
    ASSERT_EQ(url.rfind(http.baseUrl(), 0), 0u) << uploaded->body;

    auto wang = fakeservice::FakeMember::signIn(frames->port(), 10001),
         li = fakeservice::FakeMember::signIn(frames->port(), 10002);
    ASSERT_TRUE(wang && li);
    ASSERT_TRUE(
        wang->call("msg.member.msg.record", {{"srcid", "90002"}, {"code", "5"}, {"msgid", "0"}, {"num", "15"}}));
    const nlohmann::json content = {{"type", "8"}, {"url", url}, {"duration", "4"}};
    auto sent = wang->call("customer.visitor.msg.send", {{"content", content.dump()}, {"pro_msg_id", "v-1"}});
    ASSERT_TRUE(sent && (*sent)["code"] == "0") << (sent ? sent->dump() : "no answer");
    ASSERT_TRUE(li->waitForReceived(1));
    const auto received = nlohmann::json::parse(li->received().back()["content"].get<std::string>());
    ASSERT_EQ(received.value("url", ""), url);

    const std::string poster = url.substr(http.baseUrl().size()) + "_960x960_40.jpg";
    for (int ask = 0; ask < 2; ++ask) {
        auto answer = c.Get(poster);
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200) << poster;
        const std::vector<std::uint8_t> bytes(answer->body.begin(), answer->body.end());
        ASSERT_EQ(ImageCodec::sniff(bytes), ImageCodec::Format::jpeg);
        auto image = ImageCodec::decodeJPEG(bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), 360);
        EXPECT_EQ(image->height(), 640);
    }
}

} // namespace
