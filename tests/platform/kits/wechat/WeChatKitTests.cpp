// The WeChat kit stand-in: installed flag, recorded requests, answers decoded from their addresses.
#include "kits/wechat/WeChatKit.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wechat;

namespace {
// Keeps a copy of each answer in order of arrival, so an empty list shows that the delegate was
// not called.
struct Recorder : WeChatDelegate {
    std::vector<Response> answers;
    void onResp(const Response& r) override { answers.push_back(r); }
};

// The kit's state is reached through static calls and outlives a test, so it is reset both before
// and after each one.
class WeChatKitTest : public ::testing::Test {
protected:
    void SetUp() override { WeChatKit::reset(); }
    void TearDown() override { WeChatKit::reset(); }
};
} // namespace

TEST_F(WeChatKitTest, RequestsAreSentOnlyWhenInstalled) {
    WeChatKit::setInstalled(false);
    EXPECT_FALSE(WeChatKit::sendRequest({}));
    EXPECT_FALSE(WeChatKit::sendAuthRequest({"snsapi_userinfo", "s"}));
    WeChatKit::setInstalled(true);
    EXPECT_TRUE(WeChatKit::isInstalled());
    EXPECT_TRUE(WeChatKit::sendRequest({}));
    EXPECT_TRUE(WeChatKit::sendAuthRequest({"snsapi_userinfo", "s"}));
    // Each kind of request was tried twice, but the refused try leaves no record, so the count is
    // 1.
    EXPECT_EQ(WeChatKit::sentRequests().size(), 1u);
    ASSERT_EQ(WeChatKit::sentAuthRequests().size(), 1u);
    EXPECT_EQ(WeChatKit::sentAuthRequests()[0].scope, "snsapi_userinfo");
}

TEST_F(WeChatKitTest, AnswersRoundTripThroughBothAddresses) {
    Recorder r;
    // The code holds "&", "=" and a space, which would break up a query string unless the address
    // escapes them and the decoder restores them.
    Response auth{Response::Kind::auth, 0, "c&=ode 1", "com.x"};
    EXPECT_TRUE(WeChatKit::handleOpenURL(WeChatKit::answerURL(auth), &r));
    EXPECT_TRUE(
        WeChatKit::handleOpenUniversalLink(WeChatKit::answerUniversalLink({Response::Kind::send, -2, "", ""}), &r));
    ASSERT_EQ(r.answers.size(), 2u);
    EXPECT_EQ(r.answers[0].kind, Response::Kind::auth);
    EXPECT_EQ(r.answers[0].code, "c&=ode 1");
    EXPECT_EQ(r.answers[0].state, "com.x");
    EXPECT_EQ(r.answers[1].kind, Response::Kind::send);
    EXPECT_EQ(r.answers[1].errorCode, -2);
}

TEST_F(WeChatKitTest, MalformedAddressesAreRefusedWithoutAnAnswer) {
    Recorder r;
    // Each address spoils one part: the kind, the query, the errCode value or an escape. "1x"
    // starts with a digit but has a tail, "%4" is an escape cut short, and 99999999999 is beyond
    // 32 bits.
    for (const char* url :
         {"", "quillorywx://", "quillorywx://send", "quillorywx://send?", "quillorywx://other?errCode=0",
          "quillorywx://send?errCode=", "quillorywx://send?errCode=1x", "quillorywx://send?errCode=%",
          "quillorywx://send?errCode=0&code=%4", "quillorywx://send?errCode=99999999999",
          "https://elsewhere/send?errCode=0", "quillorywx://send?errCode"})
        EXPECT_FALSE(WeChatKit::handleOpenURL(url, &r)) << url;
    // A well-formed custom-scheme address is still refused at the universal link entry.
    EXPECT_FALSE(WeChatKit::handleOpenUniversalLink("quillorywx://send?errCode=0", &r));
    EXPECT_TRUE(r.answers.empty());
}
