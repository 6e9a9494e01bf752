// WKWebView: a web view that loads pages over the HTTP session and draws them with HtmlPainter.
//
// Per view it keeps the cookies its pages set (and the ones set for it), the custom user agent, the back list, the
// page title and the estimated progress. Every navigation (the first load, a tapped link, a back step) is put to
// the navigation delegate first; a "tel:" or other non-web address never loads here, the delegate decides what to do
// with it. User scripts are kept in the configuration's content controller for whoever inspects them: there is no
// script engine, so a page's own script never runs. The script bridge is a registry of named handlers, which a
// caller invokes as a page's script would (`invokeHandler`).
//
// Main thread only (debug builds check the entry points); HTTP answers arrive on the main queue.
#pragma once

#include "kits/http/HttpTypes.h"
#include "uikit/views/UIView.h"
#include "web/HtmlPainter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

enum class WKUserScriptInjectionTime { atDocumentStart, atDocumentEnd };

struct WKUserScript {
    std::string source;
    WKUserScriptInjectionTime injectionTime = WKUserScriptInjectionTime::atDocumentStart;
    bool forMainFrameOnly = true;
};

class WKUserContentController {
public:
    void addUserScript(WKUserScript script) { scripts_.push_back(std::move(script)); }
    void removeAllUserScripts() { scripts_.clear(); }
    const std::vector<WKUserScript>& userScripts() const { return scripts_; }

private:
    std::vector<WKUserScript> scripts_;
};

struct WKWebViewConfiguration {
    std::shared_ptr<WKUserContentController> userContentController = std::make_shared<WKUserContentController>();
    bool allowsInlineMediaPlayback = false;
};

enum class WKNavigationType { linkActivated, backForward, other };

struct WKNavigationAction {
    HttpRequest request;
    WKNavigationType navigationType = WKNavigationType::other;
};

enum class WKNavigationActionPolicy { cancel, allow };

class WKWebView;

// Told of each navigation; every method has a default (allow, do nothing).
class WKNavigationDelegate {
public:
    virtual ~WKNavigationDelegate() = default;
    virtual void decidePolicyForNavigationAction(WKWebView&, const WKNavigationAction&,
                                                 const std::function<void(WKNavigationActionPolicy)>& decisionHandler) {
        decisionHandler(WKNavigationActionPolicy::allow);
    }
    virtual void didStartProvisionalNavigation(WKWebView&) {}
    virtual void didFinishNavigation(WKWebView&) {}
    // A transport failure or an HTTP status of 400 and above.
    virtual void didFailNavigation(WKWebView&, const std::string& /*error*/) {}
};

class WKWebView : public UIView {
public:
    // A page answer longer than this fails its navigation; a shorter one past the painter's limits is shown as text.
    static constexpr std::int64_t kMaxPageBytes = 8 << 20;
    explicit WKWebView(CGRect frame, WKWebViewConfiguration configuration = {});
    ~WKWebView() override;
    const char* className() const override { return "WKWebView"; }

    const WKWebViewConfiguration& configuration() const { return configuration_; }

    void setNavigationDelegate(std::weak_ptr<WKNavigationDelegate> delegate) { delegate_ = std::move(delegate); }
    void setCustomUserAgent(std::string agent) { customUserAgent_ = std::move(agent); }
    const std::string& customUserAgent() const { return customUserAgent_; }
    // The user agent sent with each request: the custom one when set, else the platform's own.
    std::string userAgent() const;
    static const std::string& platformUserAgent();
    void setAllowsBackForwardNavigationGestures(bool on) { backForwardGestures_ = on; }
    bool allowsBackForwardNavigationGestures() const { return backForwardGestures_; }

    // Asks the delegate, then loads. Headers of the request are sent as they stand (a "Cookie" header given here
    // is sent with the view's own cookies for the host).
    void loadRequest(HttpRequest request);
    // Shows markup directly, as if loaded from baseUrl (no delegate question, nothing fetched).
    void loadHTMLString(const std::string& html, const std::string& baseUrl);
    void stopLoading();
    void reload();
    bool canGoBack() const { return history_.size() > 1; }
    void goBack();

    const std::string& URL() const { return url_; }
    const std::string& title() const { return title_; }
    double estimatedProgress() const { return progress_; }
    bool isLoading() const { return taskId_ != 0; }
    // The body of the last page shown.
    const std::string& pageSource() const { return source_; }
    const HtmlPainter& painter() const { return painter_; }

    // Observers of "estimatedProgress" and "title": called after each change.
    using Observer = std::function<void(WKWebView&, const std::string& keyPath)>;
    void addObserver(Observer observer) { observers_.push_back(std::move(observer)); }

    // Cookies of this view, by host then name.
    void setCookie(const std::string& host, const std::string& name, const std::string& value);
    std::map<std::string, std::string> cookiesForHost(const std::string& host) const;

    // The script bridge: named handlers a page's script may call.
    using BridgeHandler = std::function<void(const std::string& json)>;
    void registerHandler(const std::string& name, BridgeHandler handler);
    void removeHandler(const std::string& name) { handlers_.erase(name); }
    bool hasHandler(const std::string& name) const { return handlers_.count(name) > 0; }
    // Calls the handler as a page's script would; false when no handler has that name.
    bool invokeHandler(const std::string& name, const std::string& json);

    // A tap at a point of the view: follows the link there, if any, through the delegate. True when a link was hit.
    bool tapAt(CGPoint point);
    // Links of the page in view coordinates.
    std::vector<HtmlPainter::Link> links() const;

    static std::string hostOfURL(const std::string& url);

    void drawRect(CGRect rect) override;
    void layoutSubviews() override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    void navigate(HttpRequest request, WKNavigationType type, bool pushHistory);
    void start(HttpRequest request, bool pushHistory);
    void finish(std::uint64_t taskId, long status, const std::map<std::string, std::string>& headers, std::string body,
                const std::string& error);
    void setProgress(double value);
    void setTitle(const std::string& title);
    void notify(const std::string& keyPath);
    void keepCookies(const std::string& host, const std::map<std::string, std::string>& headers);

    WKWebViewConfiguration configuration_;
    std::weak_ptr<WKNavigationDelegate> delegate_;
    std::string customUserAgent_;
    bool backForwardGestures_ = false;
    std::string url_;
    std::string title_;
    std::string source_;
    double progress_ = 0;
    std::uint64_t taskId_ = 0;
    std::vector<HttpRequest> history_;
    bool pendingPush_ = false;
    HttpRequest pending_;
    std::vector<Observer> observers_;
    std::map<std::string, std::map<std::string, std::string>> cookies_;
    std::map<std::string, BridgeHandler> handlers_;
    HtmlPainter painter_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
