// ATIMClientManager: IM sign-in and sign-out, and the mapping of the library's reports.
#include "Classes/Network/ATIMClientManager.h"

#include "Classes/Network/ATKeyChain.h"
#include "Classes/Network/ATLoginHelper.h"
#include "Classes/Network/ATUdpConfig.h"
#include "foundation/Dispatch.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/RunLoop.h"

namespace {

// Connects the IM library to the rest of the app in both directions. Going out, sign-in first
// stores the member's identity in ATUdpConfig and then passes a JSON login text to the client, and
// app lifecycle notifications are passed on as background and foreground changes. Coming in,
// onNetStat, onMessage and onOtherLogin turn the library's reports into calls on the callback
// delegate and notifications. Blocks that outlive a call hold the manager weakly, and the delegate
// pointer, used from several threads, is guarded by delegateMutex_.
constexpr const char* kDidEnterBackground = "UIApplicationDidEnterBackgroundNotification";
constexpr const char* kWillEnterForeground = "UIApplicationWillEnterForegroundNotification";
constexpr const char* kWillTerminate = "UIApplicationWillTerminateNotification";
constexpr const char* kPushTokenKey = "ATUserDefaultsKeyOfRemoteNotiToken";
constexpr const char* kVersionTooOld = "版本过低，请升级后登陆";

// Captures no manager, so the notification is posted even if the manager is gone by the time the
// main queue gets to it.
void postOnMain(const char* name, NSNotificationObject object = nullptr) {
    std::string copy = name;
    dispatch_async(dispatch_get_main_queue(),
                   [copy, object] { NSNotificationCenter::defaultCenter().postNotificationName(copy, object); });
}

} // namespace

std::shared_ptr<ATIMClientManager> ATIMClientManager::shared() {
    // Initialisation of a local static runs once even when threads race here, so the observers and
    // the log sink are set up a single time.
    static const std::shared_ptr<ATIMClientManager> instance = create(std::make_unique<IMClient>());
    return instance;
}

// Built in two steps because start() needs shared_from_this(), which works only once a shared_ptr
// owns the object; called from the constructor it would throw.
std::shared_ptr<ATIMClientManager> ATIMClientManager::create(std::unique_ptr<IMClient> client) {
    std::shared_ptr<ATIMClientManager> manager(new ATIMClientManager(std::move(client)));
    manager->start();
    return manager;
}

ATIMClientManager::ATIMClientManager(std::unique_ptr<IMClient> client) : imClient_(std::move(client)) {}

void ATIMClientManager::start() {
    imClient_->setDelegate(std::weak_ptr<IMClientDelegate>(shared_from_this()));
    std::weak_ptr<ATIMClientManager> weak = weak_from_this();
    // The sink is set through a static function rather than on this client, so it may be called
    // after the manager has gone; the weak capture then drops the line.
    IMClient::setLogSink([weak](unsigned, const std::string& line) {
        if (auto self = weak.lock())
            self->outputLog(line);
    });
    auto& center = NSNotificationCenter::defaultCenter();
    // The temporary shared_ptr ends with this statement, so the owner handle does not keep the
    // manager alive.
    std::weak_ptr<const void> owner = std::shared_ptr<const void>(shared_from_this());
    auto background = [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->imClient_->enterBackground();
    };
    center.addObserver(owner, kDidEnterBackground, background);
    center.addObserver(owner, kWillEnterForeground, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->imClient_->enterForeground();
    });
    // Termination is handled just like entering the background.
    center.addObserver(owner, kWillTerminate, background);
}

// Optional fields are left out rather than sent empty. The library keeps object keys sorted, so
// the order of the assignments does not affect the text.
std::string ATIMClientManager::loginText(std::int64_t uid, const std::optional<std::string>& sessionId) {
    nlohmann::json login = nlohmann::json::object();
    login["uid"] = uid;
    if (std::string device = ATKeyChain::gen_uuid(); !device.empty())
        login["deviceid"] = device;
    if (sessionId && !sessionId->empty())
        login["token"] = *sessionId;
    nlohmann::json push = {{"type", "apns"}};
    if (auto pushToken = NSUserDefaults::standardUserDefaults().stringForKey(kPushTokenKey);
        pushToken && !pushToken->empty())
        push["token"] = *pushToken;
    login["push"] = push;
    // The project id is sent as a string, "18" or "19"; for other app types the field is absent.
    unsigned app = ATUdpConfig::currentApp();
    if (app == 3)
        login["projectid"] = "18";
    else if (app == 4)
        login["projectid"] = "19";
    // Invalid UTF-8, for instance in a token, is replaced instead of making dump() throw; valid
    // non-ASCII text is written unescaped.
    return login.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

void ATIMClientManager::loginWithUid(std::int64_t uid, const std::optional<std::string>& sessionId) {
    // A negative uid becomes 0 here; cast directly, -1 would turn into 18446744073709551615. The
    // identity is in place before login() is called, so work triggered by the sign-in already
    // finds it.
    ATUdpConfig::setupUid(uid > 0 ? static_cast<std::uint64_t>(uid) : 0);
    ATUdpConfig::setupCookie("session_id=" + sessionId.value_or(""));
    ATUdpConfig::setupUserAgent(ATLoginHelper::resetReqUseragentWithUid(uid, sessionId));
    imClient_->login(loginText(uid, sessionId));
}

void ATIMClientManager::logout() {
    // The member stays the service's member until the library confirms the sign-out (state 3): a refused or
    // unanswered sign-out leaves the member signed in, and every later request must still go out as that member.
    imClient_->logout();
}

void ATIMClientManager::clearServiceIdentity() {
    ATUdpConfig::setupUid(0);
    // nullopt removes the cookie altogether, unlike a sign-in without a session, which sets
    // "session_id=" with nothing after it.
    ATUdpConfig::setupCookie(std::nullopt);
    ATLoginHelper::clearUseragentCache();
}

void ATIMClientManager::networkChange() {
    imClient_->networkChange();
}

void ATIMClientManager::setCallbackDelegate(std::weak_ptr<ATIMClientCallbackDelegate> delegate) {
    std::lock_guard lock(delegateMutex_);
    callbackDelegate_ = std::move(delegate);
}

// Returns a strong reference, so the receiver survives the call made on it, or null when none is
// set or it has gone. The mutex is released on return, so a receiver may set another delegate from
// within its callback.
std::shared_ptr<ATIMClientCallbackDelegate> ATIMClientManager::callbackDelegate() const {
    std::lock_guard lock(delegateMutex_);
    return callbackDelegate_.lock();
}

void ATIMClientManager::outputLog(const std::string& line) {
    // The kit logs from its own thread. The delegate is reached on the main thread only: held there, it can never be
    // released for the last time on the kit's thread (which would tear the app's windows down off the main thread).
    if (RunLoop::isMainThread()) {
        if (auto delegate = callbackDelegate())
            delegate->imClientDidOutputLog(line);
        return;
    }
    std::weak_ptr<ATIMClientManager> weak = weak_from_this();
    // The line is captured by value, since the caller's reference may be gone when the block runs.
    dispatch_async(dispatch_get_main_queue(), [weak, line] {
        if (auto self = weak.lock())
            if (auto delegate = self->callbackDelegate())
                delegate->imClientDidOutputLog(line);
    });
}

void ATIMClientManager::onNetStat(unsigned state) {
    // Logged before the switch, so on the library's thread the line is queued ahead of the state's
    // own main-queue work. State 1 is the exception: its callback runs at once and can overtake
    // the line.
    outputLog("😃😃😃😃😃😃😃😃😃😃😃😃登录回调=" + std::to_string(state));
    std::weak_ptr<ATIMClientManager> weak = weak_from_this();
    switch (state) {
        case 0:
            dispatch_async(dispatch_get_main_queue(), [weak] {
                auto self = weak.lock();
                if (!self)
                    return;
                // The receiver is told before the notifications go out, and they go out even
                // without a receiver.
                if (auto delegate = self->callbackDelegate())
                    delegate->imClientDidOk();
                NSNotificationCenter::defaultCenter().postNotificationName(ATUserDidUDPLoginSuccessNotification);
                NSNotificationCenter::defaultCenter().postNotificationName(ATIMClientNetworkEnableNotification);
            });
            break;
        case 1:
            if (auto delegate = callbackDelegate())
                delegate->imClientDidTimeout();
            break;
        case 2:
            postOnMain(ATUserDidExistForReqErrorNotification);
            break;
        case 3:
            dispatch_async(dispatch_get_main_queue(), [weak] {
                auto self = weak.lock();
                if (!self)
                    return;
                // Cleared in the same block and ahead of the callback, so whoever reacts to the
                // sign-out already sees no uid or cookie.
                clearServiceIdentity();
                if (auto delegate = self->callbackDelegate())
                    delegate->imClientDidLoginOut();
                NSNotificationCenter::defaultCenter().postNotificationName(ATUserDidUDPExistSuccessNotification);
            });
            break;
        case 6:
            // The attached text tells this case apart from state 2 and a sign-in elsewhere, which
            // post the same notification with a null object.
            postOnMain(ATUserDidExistForReqErrorNotification, std::make_shared<std::string>(kVersionTooOld));
            break;
        case 7:
            postOnMain(ATUserDidUDPExistFailNotification);
            break;
        default:
            break;
    }
}

void ATIMClientManager::onMessage(const std::string& packet) {
    // Runs on the calling thread, and a packet that arrives while there is no receiver is dropped.
    if (auto delegate = callbackDelegate())
        delegate->imClientDidReceiveMessage(packet);
}

// The info text is ignored; the effect is the same as state 2.
void ATIMClientManager::onOtherLogin(const std::string&) {
    postOnMain(ATUserDidExistForReqErrorNotification);
}
