// CarrierLogin: the desktop stand-in of the carrier one-tap sign-in kit. Pre-login asks whether one-tap sign-in
// can be offered; the authorisation presents the kit's page (the phone number, "一键登录" and a custom area the app
// fills) and answers with a login token when the member taps the button. The outcomes are set by tests
// (setPreLoginCode, setAuthorisationResult) or by the setting QUILLORY_CARRIER_LOGIN ("available": pre-login
// succeeds and the button yields a desktop token; anything else: pre-login fails, so the app signs in with a code).
// Completions arrive on the main queue, after the call returns, as the kit delivers them.
//
// Main thread only.
#pragma once

#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace carrierlogin {

inline constexpr int kPreLoginSuccess = 7000;
inline constexpr int kPreLoginUnavailable = 1023;
inline constexpr int kAuthSuccess = 6000;
inline constexpr int kAuthCancelled = 6002;
inline constexpr int kAuthRestart = 6006; // the page's pre-login went stale: start over

struct CarrierResult {
    int code = 0;
    std::string loginToken; // non-empty only for kAuthSuccess
};

// The authorisation page's look, as the app configures it.
struct AuthorisationConfig {
    std::string closeImage, closeHighlightedImage;
    std::function<void()> closeAction;
    std::string loginButtonTitle = "一键登录";
    std::string loginButtonImages[3]; // normal, disabled, highlighted; used only when all three load
    double loginButtonCentreYOffset = -32;
    double agreementCentreYOffset = 78;
    bool agreementTicked = true;
};

// The kit's authorisation page: the masked number, the login button, the agreement and the custom area.
class CarrierAuthorisationPage : public UIViewController {
public:
    const char* className() const override { return "CarrierAuthorisationPage"; }
    void viewDidLoad() override;
    std::shared_ptr<UIButton> loginButton() const { return loginButton_; }
    std::shared_ptr<UIButton> closeButton() const { return closeButton_; }
    std::shared_ptr<UIView> customArea() const { return customArea_; }
    std::shared_ptr<UILabel> numberLabel() const { return numberLabel_; }

private:
    void loginTapped();
    std::shared_ptr<UIButton> loginButton_, closeButton_;
    std::shared_ptr<UIView> customArea_;
    std::shared_ptr<UILabel> numberLabel_, agreementLabel_;
    friend class CarrierLogin;
};

class CarrierLogin {
public:
    using Completion = std::function<void(const CarrierResult&)>;

    static void setAuthorisationConfig(AuthorisationConfig config,
                                       std::function<void(const std::shared_ptr<UIView>& customArea)> customAreaBuilt);
    static void preLogin(int timeoutMilliseconds, Completion completion);
    // Presents the authorisation page over `presenter` in a navigation container. With hideAfterResult NO the page
    // stays up after the result until finishAuthorisation.
    static void quickAuth(const std::shared_ptr<UIViewController>& presenter, bool hideAfterResult,
                          Completion completion);
    static void finishAuthorisation(bool animated, std::function<void()> completion);
    static void clearPreLoginCache();

    // Stand-in controls and views.
    static void setPreLoginCode(std::optional<int> code);               // nullopt: back to the setting
    static void setAuthorisationResult(std::optional<CarrierResult> r); // nullopt: back to the setting
    static std::shared_ptr<CarrierAuthorisationPage> authorisationPage();
    static int preLoginCount();
    static int cacheClearCount();
    static void reset();
};

} // namespace carrierlogin
