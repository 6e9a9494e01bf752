// The carrier one-tap sign-in stand-in: scripted outcomes, the authorisation page and its container.
#include "kits/carrierlogin/CarrierLogin.h"

#include "foundation/Dispatch.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

#include <cstdlib>

namespace carrierlogin {
namespace {
using Completion = CarrierLogin::Completion;

// One set of state for the whole process, so one authorisation runs at a time. The page and its
// container are held weakly: the presentation owns them, and once they are gone quickAuth can
// present again.
struct KitState {
    AuthorisationConfig config;
    std::function<void(const std::shared_ptr<UIView>&)> customAreaBuilt;
    std::optional<int> preLoginCode;
    std::optional<CarrierResult> authResult;
    // The answer of the first pre-login since the last clear; quickAuth presents nothing unless it
    // is kPreLoginSuccess.
    std::optional<int> cachedPreLogin;
    std::weak_ptr<CarrierAuthorisationPage> page;
    std::weak_ptr<UINavigationController> container;
    Completion authCompletion;
    bool hideAfterResult = false;
    int preLogins = 0;
    int cacheClears = 0;
};

// Built at first use and not locked, which relies on the main-thread rule of the class.
KitState& state() {
    static KitState s;
    return s;
}

// Only the exact value "available" counts. An unset variable gives a null pointer, which must be
// tested before the string_view is built.
bool availableBySetting() {
    const char* setting = std::getenv("QUILLORY_CARRIER_LOGIN");
    return setting && std::string_view(setting) == "available";
}

// Going through the main queue, even from the main thread, means a caller has returned before its
// completion runs. An empty completion is dropped here, so callers need not test for one.
void deliver(Completion completion, CarrierResult result) {
    if (!completion)
        return;
    dispatch_async(dispatch_get_main_queue(), [completion = std::move(completion), result] { completion(result); });
}

} // namespace

// The look is read once, when the view loads; a configuration set later leaves a loaded page's
// layout as it is.
void CarrierAuthorisationPage::viewDidLoad() {
    const auto& config = state().config;
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGSize size = UIScreen::mainScreen().bounds().size;
    const double cx = size.width / 2, cy = size.height / 2;

    closeButton_ = std::make_shared<UIButton>(CGRectMake(0, 0, 40, 44));
    if (!config.closeImage.empty())
        closeButton_->setImage(UIImage::imageNamed(config.closeImage), UIControlStateNormal);
    if (!config.closeHighlightedImage.empty())
        closeButton_->setImage(UIImage::imageNamed(config.closeHighlightedImage), UIControlStateHighlighted);
    // The tap runs only the app's closeAction and neither dismisses the page nor reports a result
    // itself. The action is looked up at the tap, so a newer configuration applies.
    closeButton_->addAction(
        [](UIControl&) {
            if (auto action = state().config.closeAction)
                action();
        },
        UIControlEventTouchUpInside);
    auto closeItem = std::make_shared<UIBarButtonItem>();
    closeItem->customView = closeButton_;
    navigationItem().leftBarButtonItems = {closeItem};

    // Offsets count from the middle of the screen. On a screen 800 high, cy is 400 and the default
    // -32 puts the button's centre at 368, so it spans 344 to 392.
    const double buttonY = cy + config.loginButtonCentreYOffset;
    loginButton_ = std::make_shared<UIButton>(CGRectMake(40, buttonY - 24, size.width - 80, 48));
    loginButton_->setTitle(config.loginButtonTitle, UIControlStateNormal);
    UIImagePtr images[3];
    // One empty name or failed load clears `all`, and the button then gets no background image for
    // any state.
    bool all = true;
    for (int i = 0; i < 3; ++i)
        all = (images[i] =
                   config.loginButtonImages[i].empty() ? nullptr : UIImage::imageNamed(config.loginButtonImages[i])) &&
              all;
    if (all) {
        loginButton_->setBackgroundImage(images[0], UIControlStateNormal);
        loginButton_->setBackgroundImage(images[1], UIControlStateDisabled);
        loginButton_->setBackgroundImage(images[2], UIControlStateHighlighted);
    }
    // The page is found through the weak reference instead of a captured pointer, so the button
    // does not keep the page alive and a tap after its end does nothing.
    loginButton_->addAction(
        [](UIControl&) {
            if (auto page = state().page.lock())
                page->loginTapped();
        },
        UIControlEventTouchUpInside);
    view()->addSubview(loginButton_);

    // Stacked upwards from the button's top edge: with buttonY at 368 this is 276, and the number
    // label spans 218 to 258.
    const double sloganBottom = buttonY - 24 - 68;
    numberLabel_ = std::make_shared<UILabel>(CGRectMake(cx - 120, sloganBottom - 18 - 40, 240, 40));
    numberLabel_->setText("138****0000");
    numberLabel_->setFont(UIFont::systemFontOfSize(37));
    numberLabel_->setTextAlignment(NSTextAlignment::center);
    view()->addSubview(numberLabel_);

    agreementLabel_ =
        std::make_shared<UILabel>(CGRectMake(80, cy + config.agreementCentreYOffset - 20, size.width - 160, 40));
    agreementLabel_->setText(config.agreementTicked ? "☑ 同意《中国移动认证服务条款》"
                                                    : "☐ 同意《中国移动认证服务条款》");
    agreementLabel_->setFont(UIFont::systemFontOfSize(13));
    agreementLabel_->setTextAlignment(NSTextAlignment::center);
    view()->addSubview(agreementLabel_);

    customArea_ = std::make_shared<UIView>(CGRectMake(0, buttonY + 24, size.width, 120));
    view()->addSubview(customArea_);
    // Called last, when the area has its frame and is already in the page, so the app can lay out
    // its own views against it.
    if (state().customAreaBuilt)
        state().customAreaBuilt(customArea_);
}

// The scripted result is read at the tap, so it can still be set while the page is up.
void CarrierAuthorisationPage::loginTapped() {
    CarrierResult result =
        state().authResult ? *state().authResult : CarrierResult{kAuthSuccess, "desktop-login-token"};
    // Copied out first, because finishAuthorisation clears the stored completion. Without
    // hideAfterResult the stored one stays, and a further tap reports again.
    auto completion = state().authCompletion;
    if (state().hideAfterResult)
        CarrierLogin::finishAuthorisation(false, nullptr);
    deliver(std::move(completion), std::move(result));
}

void CarrierLogin::setAuthorisationConfig(AuthorisationConfig config,
                                          std::function<void(const std::shared_ptr<UIView>&)> customAreaBuilt) {
    state().config = std::move(config);
    state().customAreaBuilt = std::move(customAreaBuilt);
}

// Each call is counted, but only the first after a clear decides the code. A code set by
// setPreLoginCode after that has no effect until clearPreLoginCache; a set code wins over the
// setting.
void CarrierLogin::preLogin(int, Completion completion) {
    ++state().preLogins;
    if (!state().cachedPreLogin)
        state().cachedPreLogin =
            state().preLoginCode.value_or(availableBySetting() ? kPreLoginSuccess : kPreLoginUnavailable);
    deliver(std::move(completion), CarrierResult{*state().cachedPreLogin, {}});
}

void CarrierLogin::quickAuth(const std::shared_ptr<UIViewController>& presenter, bool hideAfterResult,
                             Completion completion) {
    // An empty cache compares unequal to the success code, so a call without any pre-login is
    // refused as well. A second call while a container is alive is refused without disturbing the
    // first one's completion.
    if (!presenter || state().cachedPreLogin != kPreLoginSuccess || state().container.lock()) {
        deliver(std::move(completion), CarrierResult{kAuthCancelled, {}});
        return;
    }
    // Stored before presenting, since the page's button reads these values from the shared state.
    state().authCompletion = std::move(completion);
    state().hideAfterResult = hideAfterResult;
    auto page = std::make_shared<CarrierAuthorisationPage>();
    state().page = page;
    auto container = UINavigationController::create(page);
    state().container = container;
    presenter->presentViewController(container, true);
}

// The pending completion is dropped before anything else, so closing the page this way reports no
// sign-in result. With nothing on screen the caller's completion runs at once, before this
// returns; otherwise it goes along with the dismissal.
void CarrierLogin::finishAuthorisation(bool animated, std::function<void()> completion) {
    auto container = state().container.lock();
    state().authCompletion = nullptr;
    if (!container || !container->presentingViewController()) {
        if (completion)
            completion();
        return;
    }
    container->dismissViewControllerAnimated(animated, std::move(completion));
}

// After this quickAuth answers kAuthCancelled until a new pre-login succeeds.
void CarrierLogin::clearPreLoginCache() {
    ++state().cacheClears;
    state().cachedPreLogin.reset();
}

void CarrierLogin::setPreLoginCode(std::optional<int> code) {
    state().preLoginCode = code;
}
void CarrierLogin::setAuthorisationResult(std::optional<CarrierResult> r) {
    state().authResult = std::move(r);
}
std::shared_ptr<CarrierAuthorisationPage> CarrierLogin::authorisationPage() {
    return state().page.lock();
}
int CarrierLogin::preLoginCount() {
    return state().preLogins;
}
int CarrierLogin::cacheClearCount() {
    return state().cacheClears;
}
// Also zeroes the counters and drops the configuration. A page on screen is not dismissed, only
// forgotten.
void CarrierLogin::reset() {
    state() = KitState();
}

} // namespace carrierlogin
