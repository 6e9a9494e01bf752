// The web view: navigation through the delegate, loading over the HTTP session, drawing through HtmlPainter.
#include "web/WKWebView.h"

#include "foundation/Contract.h"
#include "foundation/Dispatch.h"
#include "kits/http/HttpSession.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/views/UITouch.h"

#include <algorithm>
#include <cctype>

namespace {

bool isWebAddress(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

std::string trimmed(std::string text) {
    // isspace is undefined for negative values, so a char holding a byte of 0x80 or above has to
    // be cast to unsigned first.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.erase(text.begin());
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

} // namespace

WKWebView::WKWebView(CGRect frame, WKWebViewConfiguration configuration)
    : UIView(frame), configuration_(std::move(configuration)) {
    // A caller may pass a configuration whose controller is null; replacing it here gives the view
    // a controller from the start.
    if (!configuration_.userContentController)
        configuration_.userContentController = std::make_shared<WKUserContentController>();
}

WKWebView::~WKWebView() {
    *alive_ = false;
    // Stops the transfer still running for this view. Callbacks already queued hold only a weak
    // pointer to alive_, which expires with the view, so they return without touching it.
    if (taskId_)
        HttpSession::shared().cancel(taskId_);
}

const std::string& WKWebView::platformUserAgent() {
    static const std::string agent = "Mozilla/5.0 (Linux; Quillory) AppleWebKit/605.1.15 (KHTML, like Gecko) Mobile";
    return agent;
}

std::string WKWebView::userAgent() const {
    return customUserAgent_.empty() ? platformUserAgent() : customUserAgent_;
}

std::string WKWebView::hostOfURL(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos)
        return "";
    auto start = scheme + 3;
    auto end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (auto at = authority.rfind('@'); at != std::string::npos)
        authority = authority.substr(at + 1);
    // A bracketed IPv6 address contains colons itself, so it is cut after "]" and not at the first
    // colon: "[::1]:80" gives "[::1]". Without a closing bracket the host is empty.
    if (!authority.empty() && authority[0] == '[') {
        auto close = authority.find(']');
        authority = close == std::string::npos ? "" : authority.substr(0, close + 1);
    } else if (auto colon = authority.find(':'); colon != std::string::npos) {
        authority = authority.substr(0, colon);
    }
    std::transform(authority.begin(), authority.end(), authority.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return authority;
}

void WKWebView::loadRequest(HttpRequest request) {
    QUILLORY_ASSERT_MAIN_THREAD();
    navigate(std::move(request), WKNavigationType::other, true);
}

void WKWebView::loadHTMLString(const std::string& html, const std::string& baseUrl) {
    QUILLORY_ASSERT_MAIN_THREAD();
    stopLoading();
    HttpRequest request;
    request.url = baseUrl;
    history_.push_back(request);
    url_ = baseUrl;
    // stopLoading has set taskId_ to 0, so id 0 passes the check in finish. It also skips the
    // cookie, error and history steps there, which belong to fetched pages.
    finish(0, 200, {}, html, "");
}

void WKWebView::navigate(HttpRequest request, WKNavigationType type, bool pushHistory) {
    WKNavigationAction action{request, type};
    // The delegate may copy this handler and answer later, even after the view is destroyed, hence
    // the weak pointer beside the raw this.
    auto decide = [this, alive = std::weak_ptr<bool>(alive_), request, pushHistory](WKNavigationActionPolicy policy) {
        if (alive.expired() || policy != WKNavigationActionPolicy::allow)
            return;
        // Tested before start, so allowing a non-web address does not cancel a load already in
        // progress.
        if (!isWebAddress(request.url))
            return; // only http and https load in the view
        start(request, pushHistory);
    };
    if (auto delegate = delegate_.lock())
        delegate->decidePolicyForNavigationAction(*this, action, decide);
    else
        decide(WKNavigationActionPolicy::allow);
}

void WKWebView::start(HttpRequest request, bool pushHistory) {
    stopLoading();
    const std::string host = hostOfURL(request.url);
    std::string cookieHeader;
    for (const auto& [name, value] : cookiesForHost(host))
        cookieHeader += (cookieHeader.empty() ? "" : "; ") + name + "=" + value;
    // Cookies given with the request go ahead of the view's own: "a=1" given and "b=2" stored are
    // sent as "a=1; b=2".
    if (auto given = request.headers.find("Cookie"); given != request.headers.end() && !given->second.empty())
        cookieHeader = given->second + (cookieHeader.empty() ? "" : "; " + cookieHeader);
    if (!cookieHeader.empty())
        request.headers["Cookie"] = cookieHeader;
    // Set last, so it replaces a User-Agent header that came with the request.
    request.headers["User-Agent"] = userAgent();
    // Kept until the answer arrives. finish moves it into url_ and history_ only on success, so a
    // failed load leaves the shown page and its address in place.
    pending_ = request;
    pendingPush_ = pushHistory;
    if (auto delegate = delegate_.lock())
        delegate->didStartProvisionalNavigation(*this);
    setProgress(0.1);

    HttpSession::TaskSpec spec;
    spec.request = request;
    spec.maxBytes = kMaxPageBytes;
    auto& session = HttpSession::shared();
    taskId_ = session.createTask(
        std::move(spec), dispatch_get_main_queue(),
        [this, alive = std::weak_ptr<bool>(alive_)](std::uint64_t id, HttpSession::TaskResult result) {
            if (alive.expired())
                return;
            // A transport error takes precedence over the status. An answer with status 404 and no
            // transport error fails as "HTTP 404", and its body is not shown.
            std::string error = result.error ? result.error->message : "";
            if (!result.error && result.status >= 400)
                error = "HTTP " + std::to_string(result.status);
            finish(id, result.status, result.headers, std::string(result.body.begin(), result.body.end()), error);
        });
    // The task is resumed only after its id is in taskId_, since finish accepts an answer only
    // when the two match.
    session.resumeTask(taskId_);
}

void WKWebView::finish(std::uint64_t taskId, long, const std::map<std::string, std::string>& headers, std::string body,
                       const std::string& error) {
    if (taskId != taskId_)
        return; // an answer for a load that was replaced
    // Cleared before any observer or delegate runs, so isLoading is already false for them and a
    // new load they start keeps its own id.
    taskId_ = 0;
    if (taskId) {
        // Done before the error check, so cookies sent with an error status are kept too.
        keepCookies(hostOfURL(pending_.url), headers);
        if (!error.empty()) {
            setProgress(1.0);
            if (auto delegate = delegate_.lock())
                delegate->didFailNavigation(*this, error);
            return;
        }
        if (pendingPush_)
            history_.push_back(pending_);
        url_ = pending_.url;
    }
    source_ = std::move(body);
    painter_.setDocument(source_, url_);
    painter_.layout(bounds().size.width);
    setNeedsDisplay();
    setTitle(painter_.title());
    setProgress(1.0);
    if (auto delegate = delegate_.lock())
        delegate->didFinishNavigation(*this);
}

void WKWebView::stopLoading() {
    if (taskId_)
        HttpSession::shared().cancel(taskId_);
    // With the id at 0, a late answer from the cancelled task no longer matches in finish and is
    // dropped.
    taskId_ = 0;
}

void WKWebView::reload() {
    if (!history_.empty())
        navigate(history_.back(), WKNavigationType::other, false);
}

void WKWebView::goBack() {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!canGoBack())
        return;
    // The last entry is the current page. With [A, B], B is removed and A is loaded without a
    // push, leaving [A].
    history_.pop_back();
    navigate(history_.back(), WKNavigationType::backForward, false);
}

void WKWebView::setProgress(double value) {
    if (value == progress_)
        return;
    progress_ = value;
    notify("estimatedProgress");
}

void WKWebView::setTitle(const std::string& title) {
    if (title == title_)
        return;
    title_ = title;
    notify("title");
}

void WKWebView::notify(const std::string& keyPath) {
    // Iterates over a copy because an observer may call addObserver, which can reallocate the
    // vector.
    auto observers = observers_;
    for (auto& observer : observers)
        observer(*this, keyPath);
}

void WKWebView::setCookie(const std::string& host, const std::string& name, const std::string& value) {
    cookies_[host][name] = value;
}

std::map<std::string, std::string> WKWebView::cookiesForHost(const std::string& host) const {
    auto found = cookies_.find(host);
    return found == cookies_.end() ? std::map<std::string, std::string>{} : found->second;
}

void WKWebView::keepCookies(const std::string& host, const std::map<std::string, std::string>& headers) {
    // The session folds repeated headers into one; each cookie is "name=value" before its first ";".
    auto found = headers.find("set-cookie");
    if (found == headers.end() || host.empty())
        return;
    std::string all = found->second;
    std::size_t at = 0;
    while (at < all.size()) {
        // Cookies are split at newlines, not commas, because an Expires date contains a comma.
        auto end = all.find('\n', at);
        std::string line = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? all.size() : end + 1;
        line = line.substr(0, line.find(';'));
        // Only the first "=" separates name from value, so "t=a=b; Path=/" stores "a=b" under "t".
        // A later cookie of the same name replaces the earlier one.
        auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string name = trimmed(line.substr(0, eq));
        if (!name.empty())
            cookies_[host][name] = trimmed(line.substr(eq + 1));
    }
}

void WKWebView::registerHandler(const std::string& name, BridgeHandler handler) {
    handlers_[name] = std::move(handler);
}

bool WKWebView::invokeHandler(const std::string& name, const std::string& json) {
    QUILLORY_ASSERT_MAIN_THREAD();
    auto found = handlers_.find(name);
    if (found == handlers_.end())
        return false;
    auto handler = found->second; // the handler may remove itself or close the view
    handler(json);
    return true;
}

std::vector<HtmlPainter::Link> WKWebView::links() const {
    return painter_.links();
}

bool WKWebView::tapAt(CGPoint point) {
    QUILLORY_ASSERT_MAIN_THREAD();
    std::string target = painter_.linkAt(point);
    if (target.empty())
        return false;
    HttpRequest request;
    request.url = target;
    navigate(std::move(request), WKNavigationType::linkActivated, true);
    // Reports that a link was hit, even if the delegate then cancels the navigation.
    return true;
}

void WKWebView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    // Only the first touch is tested. A touch that hits a link ends here; others go on to the base
    // class.
    if (!touches.empty() && tapAt(touches.front()->locationInView(this)))
        return;
    UIView::touchesEnded(touches, event);
}

void WKWebView::layoutSubviews() {
    UIView::layoutSubviews();
    painter_.layout(bounds().size.width);
}

void WKWebView::drawRect(CGRect rect) {
    if (CGContext* context = UIGraphicsGetCurrentContext())
        painter_.draw(*context, rect);
}
