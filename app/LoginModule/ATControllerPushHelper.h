// ATControllerPushHelper: finds the controller on top of the screen, runs the sign-in and role gate before
// member-only places, turns "qly://" page links into the screens they name, and dials masked numbers.
//
// Class-level operations, no state; main thread only. The router maps links and screen names through fixed tables
// only: nothing outside the tables can make a controller.
#pragma once

#include "uikit/UIViewController.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct ATContactItem;
class IDMT_BaseChatController;
class UINavigationController;
class UIView;

class ATControllerPushHelper {
public:
    ATControllerPushHelper() = delete;

    using RouterCompletion = std::function<void(bool handled, std::shared_ptr<UIViewController> target)>;

    static std::shared_ptr<UIViewController> currentRootViewCtl();
    static std::shared_ptr<UIViewController> getCurrentDisplayCtl();
    static std::shared_ptr<UIViewController> getTopPresentCtl();
    static std::shared_ptr<UIViewController> getTopDisplayCtl();

    // True when the signed-in member may go on; false when a page was presented instead (sign-in, role choice or
    // role review). The completion runs once that page is on screen.
    static bool presentLoginController(const std::shared_ptr<UIViewController>& presenter,
                                       std::function<void()> presentCompletion = nullptr);
    // The page the gate presents for the current account; null when the member may go on.
    static std::shared_ptr<UIViewController> gatePageForCurrentAccount();

    // Turns page-link info {"page", "key1", "key2"} into a screen (see docs/shell-and-sign-in.md for the table).
    static void getTargetControllerWithPushInfo(const nlohmann::json& info, const RouterCompletion& completion);
    // A new screen for one of the system's screen class names; null for any other name.
    static std::shared_ptr<UIViewController> screenForClassName(const std::string& name);

    // Opens the conversation for a contact on a navigation stack: an existing conversation page on the stack is
    // configured and popped to; otherwise a new one is pushed, or replaces the top page when `removeCurrentCtl` is
    // set. Defined with the chat list's screens.
    static std::shared_ptr<IDMT_BaseChatController>
    chatViewCtlWithContactItem(const ATContactItem& contact, UINavigationController* navCtl, bool removeCurrentCtl);

    // Requests the masked number for the member and dials it.
    static void reqForVirtualPhoneWithContactId(const std::string& contactId, const std::shared_ptr<UIView>& hudView);
    // Dials `tel` after trimming blanks; anything that is not a phone number shows the invalid-number message.
    static void displayCallWithTel(const std::optional<std::string>& tel);
    // True for a number the dialler accepts: an optional leading "+", then digits, blanks and hyphens, 3 to 20
    // digits in all.
    static bool isDiallableNumber(const std::string& tel);
};
