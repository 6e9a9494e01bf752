// WeChat sharing and authorisation: outcomes, refusals, the thumbnail size rule and answers without a request.
#include "Shared/ATShareManager.h"

#include "platform/uikit/UikitTestSupport.h"

#include "uikit/drawing/UIColor.h"
#include "uikit/drawing/UIGraphics.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using wechat::Response;
using wechat::WeChatKit;

namespace {

// The status starts at -1, which no test expects, so a completion that was not called cannot pass
// for the success value 0.
struct Outcome {
    int status = -1;
    std::string text;
    std::optional<std::string> result;
    int calls = 0;
};

class ShareManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The kit's state is static and would carry over from test to test.
        WeChatKit::reset();
        WeChatKit::setInstalled(true);
    }
    // The manager is shared, and a completion it still holds points to this fixture. Answering
    // both kinds uses them up while the fixture exists, and it has to happen before the kit is
    // reset.
    void TearDown() override {
        // Leaves no pending completion behind for the next test.
        answer({Response::Kind::send, wechat::kCommonError, "", ""});
        answer({Response::Kind::auth, wechat::kCommonError, "", ""});
        WeChatKit::reset();
    }
    // Sends an answer the way WeChat returns to the app, through a URL. The URL counts as handled
    // even if no request waits for it, so ignored answers pass this check too.
    static void answer(const Response& r) {
        EXPECT_TRUE(ATShareManager::shareManagerHandleOpenURL(WeChatKit::answerURL(r), "com.tencent.xin"));
    }
    void share(const ATShareContentItem& item, int type) {
        ATShareManager::shareWithContent(item, type, [this](int s, const std::string& t) {
            out.status = s;
            out.text = t;
            ++out.calls;
        });
    }
    // An authorisation completion also carries a result, which a share completion does not have.
    void auth() {
        ATShareManager::sendWechatAuthRequestWithCompletionHandler(
            [this](int s, const std::optional<std::string>& r, const std::string& t) {
                out.status = s;
                out.result = r;
                out.text = t;
                ++out.calls;
            });
    }
    Outcome out;
};

} // namespace

TEST_F(ShareManagerTest, LocalRefusalsAndTheirTexts) {
    // The rows fix the order of the checks: share type, then installation, then content kind.
    // Without WeChat, share type 5 still gives 3, but music content (2) gives 4 "未安装微信", where an
    // installed WeChat leads to 3 "不支持音乐内容分享".
    struct Case {
        bool installed;
        int contentType;
        int shareType;
        int status;
        const char* text;
    } cases[] = {
        {true, 4, 2, 3, "不支持的分享类型"},   {true, 4, 3, 3, "不支持的分享类型"},
        {true, 4, 4, 3, "不支持的分享类型"},   {true, 4, -1, 3, "不支持的分享类型"},
        {false, 4, 5, 3, "不支持的分享类型"},  {true, 2, 1, 3, "不支持音乐内容分享"},
        {true, 3, 0, 3, "不支持视频内容分享"}, {true, 9, 1, 3, "不支持的内容类型"},
        {false, 2, 1, 4, "未安装微信"},        {false, 0, 0, 4, "未安装微信"},
    };
    for (const auto& c : cases) {
        WeChatKit::setInstalled(c.installed);
        // Clears the count as well, so each row has to bring exactly one call of its own.
        out = {};
        ATShareContentItem item;
        item.contentType = c.contentType;
        share(item, c.shareType);
        EXPECT_EQ(out.calls, 1) << c.text;
        EXPECT_EQ(out.status, c.status) << c.contentType << "/" << c.shareType;
        EXPECT_EQ(out.text, c.text) << c.contentType << "/" << c.shareType;
    }
    // A refusal is answered on the spot: nothing goes to the kit and no completion stays behind.
    EXPECT_TRUE(WeChatKit::sentRequests().empty());
    EXPECT_FALSE(ATShareManager::sharedManager().hasPendingShare());
}

TEST_F(ShareManagerTest, InstalledIsAskedOfTheKitForWeChatOnly) {
    EXPECT_TRUE(ATShareManager::checkAppInstalled(0));
    // Kinds 1 and 2 give false even though WeChat is installed at this point.
    EXPECT_FALSE(ATShareManager::checkAppInstalled(1));
    EXPECT_FALSE(ATShareManager::checkAppInstalled(2));
    WeChatKit::setInstalled(false);
    EXPECT_FALSE(ATShareManager::checkAppInstalled(0));
}

TEST_F(ShareManagerTest, RequestsCarryTheItemToTheRightScene) {
    ATShareContentItem text;
    text.contentType = 0;
    text.shareTitle = "标题";
    text.shareDescription = "描述";
    share(text, 1);
    ATShareContentItem page;
    page.contentType = 4;
    page.shareTitle = "页";
    page.shareUrl = "https://example.com/a";
    page.thumbImage = noisyImage(8, 8, 777);
    share(page, 0);
    ATShareContentItem picture;
    picture.contentType = 1;
    picture.bigImage = noisyImage(8, 8, 777);
    picture.thumbImage = noisyImage(8, 8, 777);
    share(picture, 1);
    const auto& sent = WeChatKit::sentRequests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(sent[0].textOnly);
    // A text share sends the title as its text; the description is not in it.
    EXPECT_EQ(sent[0].text, "标题");
    // Share type 1 goes to a chat session and type 0 to the timeline.
    EXPECT_EQ(sent[0].scene, wechat::Scene::session);
    EXPECT_FALSE(sent[1].textOnly);
    EXPECT_EQ(sent[1].scene, wechat::Scene::timeline);
    EXPECT_EQ(sent[1].message.kind, wechat::MediaMessage::Kind::webpage);
    EXPECT_EQ(sent[1].message.webpageUrl, "https://example.com/a");
    // This thumbnail is small, so it goes out at full quality.
    EXPECT_EQ(sent[1].message.thumbData, UIImageJPEGRepresentation(page.thumbImage, 1.0));
    EXPECT_EQ(sent[2].message.kind, wechat::MediaMessage::Kind::image);
    EXPECT_EQ(sent[2].message.imageData, UIImageJPEGRepresentation(picture.bigImage, 1.0));
    // The item has a thumbnail, but a picture share sends only the big image.
    EXPECT_TRUE(sent[2].message.thumbData.empty());
    EXPECT_EQ(out.calls, 0); // the outcome waits for WeChat's answer
}

TEST_F(ShareManagerTest, ALargeThumbnailIsEncodedAgainAtLowerQuality) {
    ATShareContentItem page;
    page.contentType = 4;
    page.thumbImage = noisyImage(200, 200, 777);
    // Checks the premise: noise compresses badly, so at full quality the picture is above 32768
    // bytes. A smaller one would not reach the second encoding.
    ASSERT_GT(UIImageJPEGRepresentation(page.thumbImage, 1.0).size(), 32768u);
    share(page, 1);
    ASSERT_EQ(WeChatKit::sentRequests().size(), 1u);
    EXPECT_EQ(WeChatKit::sentRequests()[0].message.thumbData, UIImageJPEGRepresentation(page.thumbImage, 0.6));
}

TEST_F(ShareManagerTest, AnswersMapToStatusesAndEachCompletionServesOnce) {
    // Codes 0, -2 and -4 have a status of their own. The others tried, -3 for a share and 7 for an
    // authorisation, become the general failure 3.
    struct Case {
        Response::Kind kind;
        int code;
        int status;
        const char* text;
    } cases[] = {
        {Response::Kind::send, 0, 0, "成功"},        {Response::Kind::send, -2, 1, "用户已取消"},
        {Response::Kind::send, -4, 2, "用户已拒绝"}, {Response::Kind::send, -3, 3, "失败"},
        {Response::Kind::auth, 0, 0, "成功"},        {Response::Kind::auth, -2, 1, "用户已取消"},
        {Response::Kind::auth, -4, 2, "用户已拒绝"}, {Response::Kind::auth, 7, 3, "失败"},
    };
    ATShareContentItem item;
    item.contentType = 0;
    for (const auto& c : cases) {
        out = {};
        if (c.kind == Response::Kind::send)
            share(item, 1);
        else
            auth();
        answer({c.kind, c.code, "auth-code", ATShareManager::authState()});
        // The same answer again finds no pending request: ignored.
        answer({c.kind, c.code, "auth-code", ATShareManager::authState()});
        EXPECT_EQ(out.calls, 1) << c.text;
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.text, c.text);
        if (c.kind == Response::Kind::auth) {
            // The code is handed on only after success. A cancelled or refused authorisation gives
            // no result although the answer contains one.
            EXPECT_EQ(out.result, c.status == 0 ? std::optional<std::string>("auth-code") : std::nullopt);
        }
    }
    EXPECT_FALSE(ATShareManager::sharedManager().hasPendingShare());
    EXPECT_FALSE(ATShareManager::sharedManager().hasPendingAuth());
}

TEST_F(ShareManagerTest, AnAnswerWithoutARequestOrOfTheOtherKindIsIgnored) {
    // No request is waiting, so both answers are taken in without calling anyone.
    answer({Response::Kind::send, 0, "", ""});
    answer({Response::Kind::auth, 0, "x", ""});
    auth();
    answer({Response::Kind::send, 0, "", ""}); // a share answer does not reach the authorisation
    EXPECT_EQ(out.calls, 0);
    // Shares and authorisations wait separately, so the share answer leaves this request pending.
    EXPECT_TRUE(ATShareManager::sharedManager().hasPendingAuth());
    ASSERT_EQ(WeChatKit::sentAuthRequests().size(), 1u);
    EXPECT_EQ(WeChatKit::sentAuthRequests()[0].scope, "snsapi_userinfo");
    // A universal link is the second way back into the app and ends at the same completion as the
    // URL.
    EXPECT_TRUE(ATShareManager::sharedManager().handleOpenUniversalLink(
        WeChatKit::answerUniversalLink({Response::Kind::auth, 0, "via-link", ""})));
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.result, std::optional<std::string>("via-link"));
}

TEST_F(ShareManagerTest, AuthorisationWithoutWeChatAndALaterRequestReplacingTheFirst) {
    WeChatKit::setInstalled(false);
    auth();
    EXPECT_EQ(out.status, 4);
    // The status is 4 as for a share without WeChat, but the text is a different one.
    EXPECT_EQ(out.text, "应用未安装");
    EXPECT_FALSE(out.result);
    EXPECT_FALSE(ATShareManager::sharedManager().hasPendingAuth());

    WeChatKit::setInstalled(true);
    int firstCalls = 0;
    // This completion is replaced by the next request and dropped without a call, so whoever
    // starts a second request gets the only answer.
    ATShareManager::sendWechatAuthRequestWithCompletionHandler(
        [&](int, const std::optional<std::string>&, const std::string&) { ++firstCalls; });
    // Forgets the refusal above, so that the single call counted at the end can only come from the
    // answer.
    out = {};
    auth();
    answer({Response::Kind::auth, 0, "c", ""});
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(out.calls, 1);
}
