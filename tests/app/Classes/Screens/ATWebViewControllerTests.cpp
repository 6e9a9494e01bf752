// The web page screen: the session goes only to the service's own hosts, a page's title and links arrive, the
// bridge handler closes the screen, the copy action, and a picture of an agreement page.
#include "Classes/Screens/ATWebViewController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Network/ATLoginHelper.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/RunLoop.h"
#include "kits/wechat/WeChatKit.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIPasteboard.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Reads the page from the source tree, or from the working directory when the variable is unset. A
// file that cannot be opened gives an empty string and no error here; it shows up later as a
// missing title or missing links.
std::string fixturePage() {
    const char* source = std::getenv("QUILLORY_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/resources/fake-service/web/agreement.html");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A web screen on a navigation stack in a real window, with a signed-in account and a local
// server. The host list, user agent source and account source are global, so they are set and put
// back around each test.
struct WebScreen : ::testing::Test {
    FakeHttpServer server;
    std::shared_ptr<ATAccount> account = std::make_shared<ATAccount>();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<UINavigationController> nav = std::make_shared<UINavigationController>();
    std::set<std::string> keptHosts;

    void SetUp() override {
        ASSERT_TRUE(server.start());
        server.answerPath("/mobile/embedded/index.html", {200, fixturePage(), "text/html; charset=utf-8", {}});
        account->uid = 42;
        // The quote and the backslash are there on purpose: they show that the Cookie header
        // carries the token exactly as it is, while the script form has to escape it.
        account->sessionId = "tok'en\\x";
        ATCurrentAccountSource::install([this] { return account; });
        // Cleared before the new source is set, so that an agent cached by an earlier test is not
        // used in place of "TestAgent".
        ATLoginHelper::clearUseragentCache();
        ATLoginHelper::setWebUserAgentSource([](auto answer) { answer(std::string("TestAgent")); });
        keptHosts = ATWebViewController::serviceWebHosts();
        ATWebViewController::serviceWebHosts() = {"127.0.0.1"};
        // A plain screen at the root gives the web screen something to return to when it closes.
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        ATWebViewController::serviceWebHosts() = keptHosts;
        ATLoginHelper::setWebUserAgentSource({});
        ATLoginHelper::clearUseragentCache();
        ATCurrentAccountSource::install({});
    }
    // Asking for the view is what starts the load. The wait needs both conditions, since a web
    // view that has not begun is not loading either, and its empty URL tells the two apart. EXPECT
    // is used because a fatal ASSERT cannot stand in a function that returns a value.
    std::shared_ptr<ATWebViewController> open(const std::string& address) {
        auto web = std::make_shared<ATWebViewController>();
        web->url = address;
        nav->pushViewController(web, false);
        web->view();
        EXPECT_TRUE(RunLoop::main().runUntil(
            [&] { return !web->webView()->isLoading() && !web->webView()->URL().empty(); }, 20));
        return web;
    }
};

TEST_F(WebScreen, TheSessionGoesOnlyToTheServiceHosts) {
    struct Case {
        std::string host;
        bool own;
    };
    const std::string port = std::to_string(server.port());
    for (const Case& c : {Case{"127.0.0.1", true}, Case{"localhost", false}}) {
        SCOPED_TRACE(c.host);
        auto web = open("http://" + c.host + ":" + port + "/mobile/embedded/index.html#/pages/other/agreement");
        // The newest request is the page load just finished, as open waits for it.
        auto sent = server.requests().back();
        EXPECT_EQ(sent.headers.count("cookie") > 0, c.own);
        if (c.own) {
            EXPECT_EQ(sent.headers["cookie"], "at_vandle_login_sid=tok'en\\x");
        }
        // A find result of 0 means the header begins with that text, so the comparison requires
        // the app's agent on the own host and its absence at the start on the other.
        EXPECT_EQ(sent.headers["user-agent"].find("TestAgent/VandleUAID") == 0, c.own) << sent.headers["user-agent"];
        EXPECT_EQ(web->webView()->hasHandler("atWebJSMethodOfNavBack"), c.own);
    }
    // The cookie script is fixed for every page; it sets the cookie only on the service's hosts, with the token
    // unable to end its string.
    auto script = ATWebViewController::cookieScript("a';alert(1);//\n", {"127.0.0.1"});
    // Letters and digits stay as they are and the rest become \x escapes: the quote turns into
    // \x27, the semicolon into \x3b and the newline into \x0a. The quote in the token therefore
    // cannot close the string, and the text after it stays data.
    EXPECT_EQ(script, "if(['127.0.0.1'].indexOf(document.location.hostname.toLowerCase())>=0){document.cookie='"
                      "at_vandle_login_sid=a\\x27\\x3balert\\x281\\x29\\x3b\\x2f\\x2f\\x0a';}");
}

TEST_F(WebScreen, TitleLinksBridgeAndCopy) {
    auto web = open(server.baseUrl() + "/mobile/embedded/index.html#/pages/other/agreement");
    EXPECT_EQ(web->title(), "用户服务协议");
    // The result of the wait is not used; if the bar is not back at 0 within 2 seconds, the next
    // line fails and prints its value.
    RunLoop::main().runUntil([&] { return web->topProgressView()->progress() == 0; }, 2);
    EXPECT_FLOAT_EQ(web->topProgressView()->progress(), 0.0f);

    // A "tel:" link goes to the phone and stays off the page; a page link is followed.
    auto links = web->webView()->links();
    ASSERT_EQ(links.size(), 2u);
    // The link is opened under the "telprompt" scheme, not "tel", so that is the scheme declared
    // as installed.
    UIApplication::sharedApplication().setInstalledSchemes({"telprompt"});
    ASSERT_TRUE(web->webView()->tapAt(CGPointMake(CGRectGetMidX(links[1].frame), CGRectGetMidY(links[1].frame))));
    ASSERT_FALSE(UIApplication::sharedApplication().openedURLs().empty());
    EXPECT_EQ(UIApplication::sharedApplication().openedURLs().back(), "telprompt://400-000-0000");
    EXPECT_FALSE(web->webView()->isLoading());
    ASSERT_TRUE(web->webView()->tapAt(CGPointMake(CGRectGetMidX(links[0].frame), CGRectGetMidY(links[0].frame))));
    // Checked straight after the tap without running the loop: the screen's request already holds
    // the followed address before the page has loaded.
    EXPECT_EQ(web->request().url, server.baseUrl() + "/mobile/embedded/privacy.html");

    // Copy says "copied" only when there was an address.
    EXPECT_TRUE(web->copyLink());
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), web->url);
    // A screen that was given no address, so there is nothing to copy.
    auto empty = std::make_shared<ATWebViewController>();
    EXPECT_FALSE(empty->copyLink());

    // The page's script closes the screen through the bridge.
    EXPECT_TRUE(web->webView()->invokeHandler("atWebJSMethodOfNavBack", "{}"));
    // The screen may leave the stack after the handler has returned, so the loop is run for up to
    // 2 seconds.
    RunLoop::main().runUntil([&] { return nav->topViewController() != web; }, 2);
    EXPECT_NE(nav->topViewController(), web);
}

TEST_F(WebScreen, SharingIsOfferedOnlyWhenAllowedAndSendsThePageToWeChat) {
    const std::string address = server.baseUrl() + "/mobile/embedded/index.html#/pages/other/agreement";
    EXPECT_FALSE(open(address)->navigationItem().rightBarButtonItem()) << "no share button by default";

    // The kit's state is shared by the whole process; the reset makes sure the request found below
    // comes from this test.
    wechat::WeChatKit::reset();
    wechat::WeChatKit::setInstalled(true);
    auto web = std::make_shared<ATWebViewController>();
    web->url = address;
    // Set before the view is asked for, because the bar button is expected once the page is there;
    // this is why the open helper is not used here.
    web->setIsShareEnable(true);
    nav->pushViewController(web, false);
    web->view();
    ASSERT_TRUE(
        RunLoop::main().runUntil([&] { return !web->webView()->isLoading() && !web->webView()->URL().empty(); }, 20));
    ASSERT_TRUE(web->navigationItem().rightBarButtonItem());
    web->showShareSheet();
    auto sheet = web->shareSheetView();
    ASSERT_TRUE(sheet && sheet->isShowing());
    std::vector<std::string> titles;
    // The loop ends at the first index without a button, so the list holds the titles of all the
    // buttons in their order.
    for (std::size_t i = 0; auto button = sheet->buttonAtIndex(i); ++i)
        for (const auto& v : button->subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(v); label && !label->text().empty())
                titles.push_back(label->text()); // the item's title, beside the button's own empty title
    EXPECT_EQ(titles, (std::vector<std::string>{"微信好友", "朋友圈", "在Safari中打开", "复制链接"}));
    // Index 1 is the second title in the list above, the one that must lead to the timeline scene.
    sheet->buttonAtIndex(1)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(RunLoop::main().runUntil([] { return !wechat::WeChatKit::sentRequests().empty(); }, 5));
    const auto& sent = wechat::WeChatKit::sentRequests().back();
    EXPECT_EQ(sent.scene, wechat::Scene::timeline);
    EXPECT_EQ(sent.message.kind, wechat::MediaMessage::Kind::webpage);
    EXPECT_EQ(sent.message.webpageUrl, address);
    EXPECT_EQ(sent.message.title, "用户服务协议");
    // The sheet is allowed to close first, so the next call really shows it again and does not
    // find it still open.
    RunLoop::main().runUntil([&] { return !sheet->isShowing(); }, 2);
    web->showShareSheet();
    EXPECT_EQ(web->shareSheetView(), sheet) << "the same sheet again";
    wechat::WeChatKit::setInstalled(std::nullopt);
    wechat::WeChatKit::reset();
}

// Writes the screen to a PNG for someone to look at; only the writing is checked, not the pixels.
// The layout is brought up to date first, since the renderer draws the layers as they stand.
TEST_F(WebScreen, AnAgreementPagePicture) {
    auto web = open(server.baseUrl() + "/mobile/embedded/index.html#/pages/other/agreement");
    window->layoutIfNeeded();
    const char* dir = std::getenv("QUILLORY_SCREENSHOT_DIR");
    std::string folder = dir ? dir : "/tmp/quillory-screens";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(LayerRenderer::writePNG(window->layer(), folder + "/web-agreement.png"));
}

} // namespace
