// ATWebViewController: one web page of the service in a full-size web view under the navigation bar.
//
// The caller sets `url` (and `setIsShareEnable`, NO by default: YES adds a share button) and pushes the screen. The page title becomes the
// screen title; a thin bar shows the loading progress; the page may close the screen through the bridge handler
// "atWebJSMethodOfNavBack"; "tel:" links go to the phone; a failed load is covered by the "暂无网络" placeholder
// whose button loads the page again.
//
// The signed-in session (the cookie "at_vandle_login_sid=<token>", set by a document-start script and sent as a
// request header on the first load) and the web user agent that carries it are credentials: they go only to the
// service's own web hosts (`serviceWebHosts`, a setting holding by default the host of the web host setting). A
// page on any other host gets neither, nor the bridge handler.
//
// Main thread only.
#pragma once

#include "kits/sharesheet/IDShareSheetView.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIProgressView.h"
#include "web/WKWebView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class ATWebViewController : public UIViewController, public WKNavigationDelegate {
public:
    ~ATWebViewController() override;
    const char* className() const override { return "ATWebViewController"; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    std::string url;
    bool isShareEnable() const { return shareEnabled_; }
    void setIsShareEnable(bool enabled) { shareEnabled_ = enabled; }

    const std::shared_ptr<WKWebView>& webView();
    const std::shared_ptr<UIProgressView>& topProgressView();
    const HttpRequest& request() const { return request_; }

    // "复制链接": puts `url` on the general pasteboard and says "已复制"; says nothing when there was nothing to copy.
    bool copyLink();
    // With sharing allowed: the share button's sheet "分享至", made at the first tap and kept. Its top row holds the
    // WeChat chat and moments when WeChat is installed and the page had loaded at that tap, then "在Safari中打开";
    // its bottom row "复制链接".
    void showShareSheet();
    const std::shared_ptr<IDShareSheetView>& shareSheetView() const { return shareSheetView_; }

    // The hosts that get the session; by default the host of the web host setting.
    static std::set<std::string>& serviceWebHosts();
    static bool isServiceHost(const std::string& address);
    // The document script that sets the session cookie on the service's hosts; the token is escaped for a quoted
    // script string.
    static std::string cookieScript(const std::string& token, const std::set<std::string>& hosts);

    void decidePolicyForNavigationAction(WKWebView& web, const WKNavigationAction& action,
                                         const std::function<void(WKNavigationActionPolicy)>& decisionHandler) override;
    void didFailNavigation(WKWebView& web, const std::string& error) override;

private:
    void loadFirstRequest(const std::optional<std::string>& userAgent);
    void observe(WKWebView& web, const std::string& keyPath);
    void navBack(const std::string& json);
    void applyAgentFor(const std::string& address);
    std::optional<std::string> sessionToken() const;

    void sharePage(int shareType);

    bool shareEnabled_ = false;
    std::shared_ptr<IDShareSheetView> shareSheetView_;
    std::shared_ptr<WKWebView> webView_;
    std::shared_ptr<UIProgressView> topProgressView_;
    std::optional<std::string> userAgent_;
    HttpRequest request_;
    bool bridgeAttached_ = false;
};
