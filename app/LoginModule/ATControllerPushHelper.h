// ATControllerPushHelper: finds the controller on top of the screen, runs the sign-in and role gate before
// member-only places, turns "qly://" page links into the screens they name, and dials masked numbers.
//
// Class-level operations; main thread only. The one state is the context conversations are opened with, which the
// composition root hands once at start. The router maps links and screen names through fixed tables only: nothing
// outside the tables can make a controller.
#pragma once

#include "uikit/controllers/UIViewController.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ATContactItem;
struct IDConversationContext;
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
    // The context a conversation opened by chatViewCtlWithContactItem is made with (the chat list, forwarding, the
    // brand and service pages all open through it). The composition root hands the app's; until then it is the
    // messaging core's (IDConversationContext::messagingCore). Defined with the chat list's screens.
    static void setConversationContext(std::shared_ptr<const IDConversationContext> context);
    static std::shared_ptr<const IDConversationContext> conversationContext();

    // Requests the masked number for the member and dials it.
    static void reqForVirtualPhoneWithContactId(const std::string& contactId, const std::shared_ptr<UIView>& hudView);
    // Dials `tel` after trimming blanks; anything that is not a phone number shows the invalid-number message.
    static void displayCallWithTel(const std::optional<std::string>& tel);
    // True for a number the dialler accepts: an optional leading "+", then digits, blanks and hyphens, 3 to 20
    // digits in all.
    static bool isDiallableNumber(const std::string& tel);

    // Maps. A place is handed to an outside map app for a driving route: Apple Maps always, then Baidu, Amap and
    // Tencent Maps when their probe address opens ("baidumap://map/", "iosamap://", "qqmap://map/").
    struct MapCoordinate {
        double latitude = 0;
        double longitude = 0;
    };
    // The published BD-09 to GCJ-02 conversion (the location kit's). Pure.
    static MapCoordinate convertBD09ToGCJ02(double latitude, double longitude);
    // Display names of the map apps that can be offered, in table order ("苹果地图" first, always).
    static std::vector<std::string> checkHasOwnApp();
    // The link that hands the place to the app of `appName` (the BD-09 coordinate as given); none for another name.
    // The place name travels as an escaped query component, so no name can add parameters to the link.
    static std::optional<std::string> mapLinkForApp(const std::string& appName, const std::string& title,
                                                    double latitude, double longitude);
    // The sheet "使用以下方式找到路线" with one action per offered app and "取消": "苹果地图" launches the maps app
    // with driving directions from the current position to the GCJ-02 point, the others open their links.
    static std::shared_ptr<UIViewController> navigateSheetWithTitle(const std::string& title, double latitude,
                                                                    double longitude);
    // Presents that sheet from the top controller.
    static void displayNavigateAlertWithTitle(const std::string& title, double latitude, double longitude);
};
