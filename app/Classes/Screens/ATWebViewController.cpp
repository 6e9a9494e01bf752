// The web page screen: the session only for the service's hosts, title and progress from the page, the bridge
// handler that closes the screen, "tel:" links to the phone and the no-network placeholder.
#include "Classes/Screens/ATWebViewController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Network/ATInterfaceConfig.h"
#include "Classes/Network/ATLoginHelper.h"
#include "Shared/ATShareManager.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "foundation/Contract.h"
#include "foundation/Dispatch.h"
#include "foundation/WeakSelf.h"
#include "packages/navbar/BarButtonFactory.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIPasteboard.h"

namespace {

// Runs one web page from first load to teardown. viewDidLoad builds the web view and progress bar,
// attaches the observer and the bridge handler, then asks ATLoginHelper for a user agent; the
// first request goes out in that callback. Later navigations pass through
// decidePolicyForNavigationAction, which records the request for a retry and sets agent and
// handler by the target's host. isServiceHost decides who gets the agent and the Cookie header,
// while the cookie script makes its own host test inside the page.
const char* const kNavBackHandler = "atWebJSMethodOfNavBack";
const char* const kCookieName = "at_vandle_login_sid=";

// The text as a single-quoted script string: quotes, backslashes, line ends and "<" cannot end it early.
std::string scriptString(const std::string& text) {
    std::string out;
    static const char* const hex = "0123456789abcdef";
    // Unsigned, so that c >> 4 stays within 0 to 15 and isalnum gets a value it accepts.
    for (unsigned char c : text) {
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole; escaped one by
        // one, each byte would become a character of its own. Other bytes outside the listed ones
        // turn into a hex escape: a single quote, 0x27, becomes \x27.
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c >= 0x80) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

ATWebViewController::~ATWebViewController() {
    if (webView_) {
        // The delegate and the handler go before stopLoading, so that a load cut short here does
        // not call back into a controller that is being destroyed.
        webView_->setNavigationDelegate({});
        webView_->removeHandler(kNavBackHandler);
        webView_->stopLoading();
    }
}

std::set<std::string>& ATWebViewController::serviceWebHosts() {
    // Filled at the first call from the setting as it is then; a later change of the setting does
    // not reach the set. The reference lets callers change the hosts themselves.
    static std::set<std::string> hosts{WKWebView::hostOfURL(ATInterfaceConfig::webHostSetting())};
    return hosts;
}

bool ATWebViewController::isServiceHost(const std::string& address) {
    const std::string host = WKWebView::hostOfURL(address);
    // An address without a host is refused even if the set holds an empty string.
    return !host.empty() && serviceWebHosts().count(host) > 0;
}

std::string ATWebViewController::cookieScript(const std::string& token, const std::set<std::string>& hosts) {
    std::string list;
    for (const auto& host : hosts)
        list += (list.empty() ? "'" : ",'") + scriptString(host) + "'";
    // The script runs in whatever document the web view opens, so the host test has to be part of
    // it. Hosts a and b give the list ['a','b']; with no hosts the list is empty, indexOf gives -1
    // and no cookie is set.
    return "if([" + list + "].indexOf(document.location.hostname.toLowerCase())>=0){document.cookie='" + kCookieName +
           scriptString(token) + "';}";
}

std::optional<std::string> ATWebViewController::sessionToken() const {
    auto account = ATCurrentAccountSource::currentAccount();
    if (!account)
        return std::nullopt;
    return account->sessionId;
}

const std::shared_ptr<WKWebView>& ATWebViewController::webView() {
    if (webView_)
        return webView_;
    WKWebViewConfiguration configuration;
    configuration.allowsInlineMediaPlayback = true;
    // Token and hosts are written into the script when the web view is made, so a sign-in after
    // that does not change it. The last argument, false, lets the script run in subframes too,
    // where each frame tests its own host name.
    configuration.userContentController->addUserScript({cookieScript(sessionToken().value_or(""), serviceWebHosts()),
                                                        WKUserScriptInjectionTime::atDocumentStart, false});
    webView_ = std::make_shared<WKWebView>(CGRectZero, configuration);
    webView_->setNavigationDelegate(strongSelf(this));
    webView_->setAllowsBackForwardNavigationGestures(true);
    return webView_;
}

const std::shared_ptr<UIProgressView>& ATWebViewController::topProgressView() {
    if (topProgressView_)
        return topProgressView_;
    topProgressView_ = std::make_shared<UIProgressView>();
    topProgressView_->progressTintColor = UIColor_textYellowColor();
    topProgressView_->trackTintColor = UIColor::clearColor();
    return topProgressView_;
}

void ATWebViewController::viewDidLoad() {
    QUILLORY_ASSERT_MAIN_THREAD();
    view()->setBackgroundColor(UIColor::whiteColor());
    std::weak_ptr<ATWebViewController> weakPage = weakSelf(this);
    if (shareEnabled_)
        navigationItem().setRightBarButtonItem(BarButtonFactory::itemWithImage(UIImage::imageNamed("icon_nav_share"),
                                                                               nullptr, UIEdgeInsetsZero, [weakPage] {
                                                                                   if (auto self = weakPage.lock())
                                                                                       self->showShareSheet();
                                                                               }));
    view()->addSubview(webView());
    // Added after the web view, so the bar lies on top of the page.
    view()->addSubview(topProgressView());
    // Both views start without a useful frame. The layout method uses the two members directly, so
    // it can run only once webView() and topProgressView() have created them.
    viewDidLayoutSubviews();

    std::weak_ptr<ATWebViewController> weak = weakSelf(this);
    webView_->addObserver([weak](WKWebView& web, const std::string& keyPath) {
        if (auto self = weak.lock())
            self->observe(web, keyPath);
    });
    webView_->registerHandler(kNavBackHandler, [weak](const std::string& json) {
        if (auto self = weak.lock())
            self->navBack(json);
    });

    auto account = ATCurrentAccountSource::currentAccount();
    // Loading waits for this callback, so the agent is known before the first request leaves. With
    // nobody signed in, uid 0 and no token are passed.
    ATLoginHelper::resetUseragentWithUid(account ? account->uid : 0, account ? account->sessionId : std::nullopt,
                                         [weak](const std::optional<std::string>& agent) {
                                             if (auto self = weak.lock())
                                                 self->loadFirstRequest(agent);
                                         });
}

void ATWebViewController::viewDidLayoutSubviews() {
    const CGRect bounds = view()->bounds();
    webView_->setFrame(bounds);
    topProgressView_->setFrame(CGRectMake(0, 0, bounds.size.width, 1));
}

void ATWebViewController::loadFirstRequest(const std::optional<std::string>& userAgent) {
    // Kept even when the first page is on another host, because applyAgentFor needs it if a link
    // later leads to a service host.
    userAgent_ = userAgent;
    HttpRequest request;
    request.url = url;
    if (isServiceHost(url)) {
        if (userAgent_)
            webView_->setCustomUserAgent(*userAgent_);
        // The document-start script runs only once a document has arrived, too late for the first
        // request; the header carries the session on that one.
        if (auto token = sessionToken())
            request.headers["Cookie"] = std::string(kCookieName) + *token;
    }
    request_ = request;
    webView_->loadRequest(request);
    topProgressView_->setProgress(0.1f, true);
}

void ATWebViewController::observe(WKWebView& web, const std::string& keyPath) {
    if (keyPath == "title") {
        setTitle(web.title());
        return;
    }
    const double progress = web.estimatedProgress();
    // The bar was set to 0.1 when the load began; smaller values are skipped so that it does not
    // jump back.
    if (progress <= 0.1)
        return;
    if (progress < 1) {
        topProgressView_->setProgress(static_cast<float>(progress), true);
        return;
    }
    // At 1 the bar keeps its last value for 0.1 s and then drops to 0 without animation. Only a
    // weak pointer to it is captured, so the delay does not keep it alive.
    std::weak_ptr<UIProgressView> bar = topProgressView_;
    dispatch_after(0.1, dispatch_get_main_queue(), [bar] {
        if (auto progressView = bar.lock())
            progressView->setProgress(0, false);
    });
}

void ATWebViewController::navBack(const std::string&) {
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void ATWebViewController::applyAgentFor(const std::string& address) {
    const bool own = isServiceHost(address);
    // One web view serves pages of different hosts in turn, so the agent is set anew for each
    // address; otherwise the one set for a service page would go along to the next host.
    webView_->setCustomUserAgent(own && userAgent_ ? *userAgent_ : "");
    if (own) {
        std::weak_ptr<ATWebViewController> weak = weakSelf(this);
        // Registered again because a visit to another host removed it.
        webView_->registerHandler(kNavBackHandler, [weak](const std::string& json) {
            if (auto self = weak.lock())
                self->navBack(json);
        });
    } else {
        webView_->removeHandler(kNavBackHandler);
    }
}

void ATWebViewController::decidePolicyForNavigationAction(
    WKWebView&, const WKNavigationAction& action,
    const std::function<void(WKNavigationActionPolicy)>& decisionHandler) {
    request_ = action.request;
    const std::string& address = action.request.url;
    // A bare "tel:" without a number is not longer than 4 characters and goes on as an ordinary
    // navigation.
    if (address.size() > 4 && (address.compare(0, 4, "tel:") == 0 || address.compare(0, 4, "TEL:") == 0)) {
        std::string number = address.substr(4);
        while (number.rfind("//", 0) == 0)
            number.erase(0, 2);
        UIApplication::sharedApplication().openURL("telprompt://" + number);
        // WebKit expects exactly one decision for each navigation, so this branch answers with
        // cancel and returns before the allow below.
        decisionHandler(WKNavigationActionPolicy::cancel);
        return;
    }
    // Done before the decision, so that agent and handler fit the target when its load starts.
    applyAgentFor(address);
    decisionHandler(WKNavigationActionPolicy::allow);
}

void ATWebViewController::didFailNavigation(WKWebView&, const std::string&) {
    topProgressView_->setProgress(0, false);
    std::weak_ptr<ATWebViewController> weak = weakSelf(this);
    yf_showPlaceholderViewWithType(view(), 6, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        yf_removePlaceholderView(self->view());
        // Repeats the request recorded last, which after a followed link is that link's page and
        // not the `url` the screen was opened with.
        self->webView_->loadRequest(self->request_);
        self->topProgressView_->setProgress(0.1f, true);
    });
}

void ATWebViewController::showShareSheet() {
    if (shareSheetView_) {
        shareSheetView_->show();
        return;
    }
    std::weak_ptr<ATWebViewController> weak = weakSelf(this);
    auto item = [&](const char* title, const std::string& icon, std::function<void(ATWebViewController&)> action) {
        // The action outlives this function, so weak and action are captured by value, while the
        // helper itself may use references.
        return IDShareSheetItem::itemWithTitle(title, icon, icon + "_pressed", [weak, action] {
            if (auto self = weak.lock())
                action(*self);
        });
    };
    std::vector<std::shared_ptr<IDShareSheetItem>> targets;
    if (!webView()->isLoading()) {
        // The app numbers here and the share types given to sharePage are separate series: QQ is
        // app 1 but shares with types 3 and 4, WeChat is app 0 with types 1 and 0.
        if (ATShareManager::checkAppInstalled(0)) {
            targets.push_back(item("微信好友", "btn_share_wechat", [](ATWebViewController& p) { p.sharePage(1); }));
            targets.push_back(
                item("朋友圈", "btn_share_wechat_timeline", [](ATWebViewController& p) { p.sharePage(0); }));
        }
        if (ATShareManager::checkAppInstalled(1)) {
            targets.push_back(item("QQ好友", "btn_share_qq", [](ATWebViewController& p) { p.sharePage(3); }));
            targets.push_back(item("QQ空间", "btn_share_qqzone", [](ATWebViewController& p) { p.sharePage(4); }));
        }
        if (ATShareManager::checkAppInstalled(2))
            targets.push_back(item("微博", "btn_share_weibo", [](ATWebViewController& p) { p.sharePage(2); }));
    }
    targets.push_back(item("在Safari中打开", "btn_share_safri", [](ATWebViewController& p) {
        const std::string& current = p.webView()->URL();
        // Opens the page the user has reached, or the screen's `url` as long as the web view has
        // no address.
        UIApplication::sharedApplication().openURL(current.empty() ? p.url : current);
    }));
    shareSheetView_ = IDShareSheetView::shareViewWithShareItems(
        std::move(targets), {item("复制链接", "btn_share_copylink", [](ATWebViewController& p) { p.copyLink(); })},
        "分享至");
    shareSheetView_->show();
}

void ATWebViewController::sharePage(int shareType) {
    ATShareContentItem content;
    content.contentType = 4;
    content.shareTitle = webView()->title();
    content.shareUrl = url;
    content.thumbImage = UIImage::imageNamed("icon_about_logo");
    ATShareManager::shareWithContent(content, shareType);
}

bool ATWebViewController::copyLink() {
    if (url.empty())
        return false;
    UIPasteboard::generalPasteboard().setString(url);
    at_showSuccess(view(), std::string("已复制"), 1.2);
    return true;
}
