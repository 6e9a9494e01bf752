// The web view against the fake HTTP server: a page's title and links, navigation decisions, cookies and the user
// agent it sends, the script bridge, and the drawing of a page.
#include "web/WKWebView.h"

#include "fake-service/http/FakeHttpServer.h"
#include "foundation/RunLoop.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIGraphics.h"

#include <gtest/gtest.h>

namespace {

// Loads pages from a local fake server into a web view and checks both ends: what the delegate and
// the view report, and which requests the server received. In the fixture, a request is started
// and the main run loop is turned until the view is idle, so the checks after it see a settled
// page. The recorder logs navigation questions and answers them with a policy that a test can
// change midway. The bridge, address and drawing tests at the end need no server and call the view
// or its painter directly.
const char* const kPage = R"(<html><head><title> Terms  of use </title></head>
<body><h1>Terms</h1><p>Read <a href="next.html">the next page</a> or <a href="tel:10086">call</a>.</p></body></html>)";

struct Recorder : WKNavigationDelegate {
    std::vector<WKNavigationAction> asked;
    // May be changed between two taps; the next question gets the new answer.
    WKNavigationActionPolicy answer = WKNavigationActionPolicy::allow;
    int finished = 0;
    std::vector<std::string> failures;
    void decidePolicyForNavigationAction(WKWebView&, const WKNavigationAction& action,
                                         const std::function<void(WKNavigationActionPolicy)>& handler) override {
        // Logged before it is answered, so refused navigations show up in the list too. The
        // handler is called before returning, which settles the decision within the tap or load
        // that asked.
        asked.push_back(action);
        handler(answer);
    }
    void didFinishNavigation(WKWebView&) override { ++finished; }
    void didFailNavigation(WKWebView&, const std::string& error) override { failures.push_back(error); }
};

struct WebViewTest : ::testing::Test {
    // Declared before the view and so destroyed after it: the server outlives the view that talks
    // to it.
    FakeHttpServer server;
    std::shared_ptr<WKWebView> web = std::make_shared<WKWebView>(CGRectMake(0, 0, 375, 600));
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without a server.
        ASSERT_TRUE(server.start());
        // This page sets a cookie and the next one does not, which lets the cookie test see what
        // the view itself stored.
        server.answerPath("/doc/terms.html", {200, kPage, "text/html", {{"Set-Cookie", "seen=1; Path=/"}}});
        server.answerPath("/doc/next.html", {200, "<title>Next</title><p>second</p>", "text/html", {}});
        web->setNavigationDelegate(delegate);
    }
    void load(const std::string& path, std::map<std::string, std::string> headers = {}) {
        HttpRequest request;
        request.url = server.baseUrl() + path;
        request.headers = std::move(headers);
        web->loadRequest(request);
        // Relies on the view counting as loading by the time loadRequest returns; otherwise the
        // wait would end before the page arrived.
        waitIdle();
    }
    void waitIdle() {
        // A failed assertion leaves just this helper, not the test that called it, so the caller's
        // checks still run after a timeout.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return !web->isLoading(); }, 20));
    }
};

TEST_F(WebViewTest, APageLoadsWithItsTitleProgressAndLinkDecisions) {
    std::vector<std::string> changes;
    web->addObserver([&](WKWebView& view, const std::string& key) {
        // Observers are told after the change, so the view already gives the new value. to_string
        // writes six decimals, hence "0.100000" for 0.1.
        changes.push_back(key == "title" ? "title:" + view.title()
                                         : key + ":" + std::to_string(view.estimatedProgress()));
    });
    load("/doc/terms.html");
    EXPECT_EQ(delegate->finished, 1);
    // The page has blanks around and a double blank inside its title; they are trimmed and folded.
    EXPECT_EQ(web->title(), "Terms of use");
    EXPECT_EQ(changes, (std::vector<std::string>{"estimatedProgress:0.100000", "title:Terms of use",
                                                 "estimatedProgress:1.000000"}));
    ASSERT_EQ(delegate->asked.size(), 1u);
    // A load started by the program is put to the delegate as well, but not as a link.
    EXPECT_EQ(delegate->asked[0].navigationType, WKNavigationType::other);

    // Links are laid out where a finger can find them; tapping asks the delegate with the resolved address.
    auto links = web->links();
    ASSERT_EQ(links.size(), 2u);
    // The page says just "next.html"; the link is resolved against the page's own address, so it
    // lands in /doc/.
    EXPECT_EQ(links[0].url, server.baseUrl() + "/doc/next.html");
    EXPECT_EQ(links[1].url, "tel:10086");
    EXPECT_GT(links[0].frame.size.width, 10);

    // A "tel:" link is put to the delegate but never loads here.
    ASSERT_TRUE(web->tapAt(CGPointMake(CGRectGetMidX(links[1].frame), CGRectGetMidY(links[1].frame))));
    // The tap returned true because it hit a link, whatever became of the navigation.
    EXPECT_EQ(delegate->asked.back().request.url, "tel:10086");
    EXPECT_FALSE(web->isLoading());

    // A refused link stays on the page; an allowed one loads and can be stepped back from.
    delegate->answer = WKNavigationActionPolicy::cancel;
    web->tapAt(CGPointMake(CGRectGetMidX(links[0].frame), CGRectGetMidY(links[0].frame)));
    EXPECT_FALSE(web->isLoading());
    // The server's own count shows that the refusal came before any request was sent.
    EXPECT_EQ(server.requestCount("/doc/next.html"), 0u);
    delegate->answer = WKNavigationActionPolicy::allow;
    web->tapAt(CGPointMake(CGRectGetMidX(links[0].frame), CGRectGetMidY(links[0].frame)));
    EXPECT_EQ(delegate->asked.back().navigationType, WKNavigationType::linkActivated);
    waitIdle();
    EXPECT_EQ(web->title(), "Next");
    EXPECT_TRUE(web->canGoBack());
    // Going back is a load of its own, so the title is only right after another wait.
    web->goBack();
    waitIdle();
    EXPECT_EQ(web->title(), "Terms of use");
    // Near the lower right corner of the 375 x 600 view, well away from the short text.
    EXPECT_FALSE(web->tapAt(CGPointMake(370, 590))); // no link there
}

TEST_F(WebViewTest, CookiesAndTheUserAgentTravelPerView) {
    web->setCustomUserAgent("QuilloryApp/1 uid=7");
    load("/doc/terms.html", {{"Cookie", "sid=abc"}});
    auto first = server.requests().back();
    // The server hands out header names in lower case. A Cookie header given with the request goes
    // out as written.
    EXPECT_EQ(first.headers["cookie"], "sid=abc");
    EXPECT_EQ(first.headers["user-agent"], "QuilloryApp/1 uid=7");
    EXPECT_EQ(web->cookiesForHost("127.0.0.1").at("seen"), "1");

    load("/doc/next.html");
    // Only the cookie the server set is sent. "sid=abc" belonged to the first request alone and
    // was not stored.
    EXPECT_EQ(server.requests().back().headers["cookie"], "seen=1");

    // Another view keeps its own cookies and the platform's agent.
    auto other = std::make_shared<WKWebView>(CGRectMake(0, 0, 375, 600));
    HttpRequest request;
    request.url = server.baseUrl() + "/doc/next.html";
    other->loadRequest(request);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !other->isLoading(); }, 20));
    // The header must be absent altogether, not merely empty: the cookie stored by the first view
    // is not shared.
    EXPECT_EQ(server.requests().back().headers.count("cookie"), 0u);
    EXPECT_EQ(server.requests().back().headers["user-agent"], WKWebView::platformUserAgent());
}

TEST_F(WebViewTest, FailuresReachTheDelegate) {
    server.answerPath("/doc/gone.html", {404, "missing", "text/plain", {}});
    load("/doc/gone.html");
    ASSERT_EQ(delegate->failures.size(), 1u);
    // An answer with an error status counts as a failed navigation even though the server did
    // respond, and its body does not become a page.
    EXPECT_EQ(delegate->failures[0], "HTTP 404");
    EXPECT_EQ(web->title(), "");
}

TEST(WKWebViewBridge, HandlersAreCalledByNameOnly) {
    WKWebView web(CGRectMake(0, 0, 100, 100));
    std::vector<std::string> calls;
    web.registerHandler("close", [&](const std::string& json) { calls.push_back(json); });
    // The result tells whether a handler of that name was found. The JSON text is handed on
    // unparsed, exactly as given.
    EXPECT_TRUE(web.invokeHandler("close", R"({"a":1})"));
    EXPECT_FALSE(web.invokeHandler("other", "{}"));
    web.removeHandler("close");
    EXPECT_FALSE(web.invokeHandler("close", "{}"));
    // One entry after three calls: neither the unknown name nor the removed one reached the
    // handler.
    EXPECT_EQ(calls, (std::vector<std::string>{R"({"a":1})"}));
}

TEST(WKWebViewHosts, HostsAndRelativeAddresses) {
    struct Case {
        const char* url;
        const char* host;
    };
    // The host comes out in lower case, without user name, password or port. It is given whole, so
    // a longer name that merely starts with a known host stays different from it. An address
    // without a host gives an empty text, and an IPv6 host keeps its brackets.
    for (auto c : {Case{"https://H5.Example.com/a?b#c", "h5.example.com"}, Case{"http://u:p@evil.com:81/x", "evil.com"},
                   Case{"https://h5.example.com.evil.com/", "h5.example.com.evil.com"}, Case{"tel:10086", ""},
                   Case{"http://[::1]:8080/", "[::1]"}})
        EXPECT_EQ(WKWebView::hostOfURL(c.url), c.host) << c.url;
    // The last path segment of the base is replaced and its query dropped. Below, a leading slash
    // starts again at the host, two slashes keep only the scheme, and a fragment replaces the old
    // one.
    EXPECT_EQ(HtmlPainter::resolveUrl("b.html", "http://h/x/a.html?q"), "http://h/x/b.html");
    EXPECT_EQ(HtmlPainter::resolveUrl("/b", "http://h/x/a.html"), "http://h/b");
    EXPECT_EQ(HtmlPainter::resolveUrl("//o/b", "https://h/x"), "https://o/b");
    EXPECT_EQ(HtmlPainter::resolveUrl("#top", "http://h/a#old"), "http://h/a#top");
}

TEST(WKWebViewDrawing, MarkupIsDrawnAndPlainTextFallsBack) {
    WKWebView web(CGRectMake(0, 0, 320, 200));
    web.loadHTMLString(R"(<body style="background:#fff"><p style="color:#c00;border:1px solid #000">Hello
        <b>world</b></p></body>)",
                       "https://h/");
    auto context = CGContext::createRecording(CGSizeMake(320, 200));
    // The recording context exists but is not current yet, so this call must cope without it and
    // leaves nothing in it.
    web.drawRect(web.bounds());
    // Drawing goes to the current context, so the push must come before drawRect, and the pop must
    // match it or later drawing would land here too.
    UIGraphicsPushContext(context.get());
    web.drawRect(web.bounds());
    UIGraphicsPopContext();
    std::string drawn;
    // Text may arrive in several pieces, for instance where the bold part begins, so the pieces
    // are joined and each word is looked for separately.
    for (const auto& op : context->operations(CGDrawOp::Kind::text))
        drawn += op.text;
    EXPECT_NE(drawn.find("Hello"), std::string::npos);
    EXPECT_NE(drawn.find("world"), std::string::npos);

    web.loadHTMLString("just words, no markup", "https://h/");
    // Checked without turning the run loop: the string is read within the call. Without any tags
    // it goes to the text fallback, its words unchanged.
    EXPECT_TRUE(web.painter().usesFallback());
    EXPECT_EQ(web.painter().plainText(), "just words, no markup");
}

} // namespace
