// Controller lookup, the gate, the page-link router and dialling.
#include "LoginModule/ATControllerPushHelper.h"

#include "MainMudule/HomePageModule/ATBrandDetailController.h"
#include "MainMudule/HomePageModule/ATBrandListController.h"
#include "MainMudule/HomePageModule/ATBrowseRecordController.h"
#include "MainMudule/HomePageModule/ATCollectContainerController.h"
#include "MainMudule/HomePageModule/ATHomePageController.h"
#include "MainMudule/HomePageModule/VideoPlay/ATVideoPlayListController.h"
#include "MainMudule/MessageModule/ChatList/ATChatListController.h"
#include "MainMudule/MineModule/ATMineController.h"
#include "MainMudule/MineModule/ATWithdrawController.h"
#include "MainMudule/MineModule/ATWithdrawRecordController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Screens/ATWebViewController.h"
#include "LoginModule/ATAccountManager.h"
#include "LoginModule/ATAutoLoginController.h"
#include "LoginModule/ATPrivacyPolicyController.h"
#include "LoginModule/ATRoleChooseController.h"
#include "LoginModule/ATRoleChooseDoneController.h"
#include "MainMudule/AuthModule/ATAuthCardController.h"
#include "MainMudule/AuthModule/ATAuthRemindController.h"
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"
#include "MainMudule/HomePageModule/Report/ATOwnerListController.h"
#include "MainMudule/HomePageModule/Report/ATRecommendContainerController.h"
#include "MainMudule/HomePageModule/Report/ATRecommendDetailController.h"
#include "MainMudule/HomePageModule/Report/ATRecommendQuestionController.h"
#include "Shared/ATNavigationController.h"
#include "Shared/UIView+ATHUD.h"
#include "WorkTasks/Employer/ATBothWorkContainerController.h"
#include "WorkTasks/Employer/ATRecruitWorkerDetailController.h"
#include "WorkTasks/Employer/ATRecruitWorkerRecordController.h"
#include "WorkTasks/Worker/ATGrabOrderDetailController.h"
#include "foundation/Contract.h"
#include "foundation/Log.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controllers/UITabBarController.h"
#include "uikit/views/UIWindow.h"

#include <map>

namespace {

// Finds the page on top of the app and decides, from account state or a page link, which screen
// comes next. The lookup functions walk from the key window's root through containers and
// presentations, and the gate, the router and the dialling messages build on them. Links are
// resolved through two tables, first by page link and then by class name, and the finished screen
// goes to the caller's completion, except for tab switches and the ID-card page, which are carried
// out here. UI entry points assert the main thread.
std::shared_ptr<UIViewController> topOf(const std::shared_ptr<UIViewController>& controller) {
    // A null controller passes both casts as null and comes back as null, so an empty navigation
    // stack needs no check of its own. Containers may nest: a tab controller whose selected tab is
    // a navigation controller gives that stack's top page.
    if (auto* nav = dynamic_cast<UINavigationController*>(controller.get()))
        return topOf(nav->topViewController());
    if (auto* tabs = dynamic_cast<UITabBarController*>(controller.get()))
        return topOf(tabs->selectedViewController());
    return controller;
}

std::shared_ptr<UIViewController> topPresentOf(const std::shared_ptr<UIViewController>& controller) {
    if (auto* nav = dynamic_cast<UINavigationController*>(controller.get()))
        return topOf(nav->topViewController());
    if (dynamic_cast<UITabBarController*>(controller.get()))
        return topOf(controller);
    return controller;
}

// A link's keys may come as text or as whole numbers: "42" and 42 both give "42". A missing key,
// or a fraction, boolean, null or nested value, gives an empty string, so routes receive text in
// every case and don't test the JSON type themselves.
std::string textOf(const nlohmann::json& info, const char* key) {
    auto it = info.find(key);
    if (it == info.end())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number_integer())
        return std::to_string(it->get<long long>());
    return {};
}

// Returns the base pointer so that the instantiation for each screen has the same signature and
// can stand in the registry as it is.
template <class T>
std::shared_ptr<UIViewController> make() {
    return std::make_shared<T>();
}

template <class T>
std::shared_ptr<UIViewController> withTab(long index) {
    auto screen = std::make_shared<T>();
    screen->defalutSelectIndex = index;
    return screen;
}

using Factory = std::function<std::shared_ptr<UIViewController>()>;

// The system's screens that a link may name by class.
const std::map<std::string, Factory>& screenRegistry() {
    // The table is built once, but it holds makers and not screens: each lookup that calls one
    // gets a fresh screen, so no state is left over from an earlier visit.
    static const std::map<std::string, Factory> table = {
        {"ATHomePageController", make<ATHomePageController>},
        {"ATChatListController", make<ATChatListController>},
        {"ATMineController", make<ATMineController>},
        {"ATOwnerListController", make<ATOwnerListController>},
        {"ATBrowseRecordController", make<ATBrowseRecordController>},
        {"ATCollectContainerController", make<ATCollectContainerController>},
        {"ATRecommendContainerController", make<ATRecommendContainerController>},
        {"ATBothWorkContainerController", make<ATBothWorkContainerController>},
        {"ATRecruitWorkerRecordController", make<ATRecruitWorkerRecordController>},
        {"ATVideoPlayListController", make<ATVideoPlayListController>},
        {"ATAuthCardController", make<ATAuthCardController>},
        {"ATAuthRemindController",
         []() -> std::shared_ptr<UIViewController> {
             // A reminder opened by name leads on to the ID-card step from the page on top when it closes.
             auto remind = std::make_shared<ATAuthRemindController>();
             // The block captures nothing. Capturing the reminder would make it own itself through
             // its own block, and the page on top can only be known when the block runs.
             remind->setAuthBtnClickBlock([] {
                 if (auto top = ATControllerPushHelper::getTopDisplayCtl())
                     ATAuthRemindController::presentAuthCardFrom(*top);
             });
             return remind;
         }},
        {"ATWithdrawController", make<ATWithdrawController>},
        {"ATWithdrawRecordController", make<ATWithdrawRecordController>},
        {"ATPrizeRecordController", make<ATPrizeRecordController>},
        {"ATWebViewController", make<ATWebViewController>},
        {"ATPrivacyPolicyController", make<ATPrivacyPolicyController>},
    };
    return table;
}

// Popping comes first because selectedViewController still means the tab being left. After the
// index changes it would be the new tab's stack that is emptied, and the old one would keep its
// pages. A selected tab that is not a navigation controller is left as it is.
void popSelectedStackAndSelect(UITabBarController& shell, std::size_t index) {
    if (auto* nav = dynamic_cast<UINavigationController*>(shell.selectedViewController().get()))
        nav->popToRootViewControllerAnimated(false);
    shell.setSelectedIndex(index);
}

// A page link's screen, from the link's two keys.
using Route = std::shared_ptr<UIViewController> (*)(const std::string& key1, const std::string& key2);

// Gives screens that need no key the signature of a Route; both keys are ignored.
template <class T>
std::shared_ptr<UIViewController> plain(const std::string&, const std::string&) {
    return make<T>();
}

// The tab is a template argument and not a captured value, because a Route is a plain function
// pointer and cannot carry state. onTab<ATRecommendContainerController, 2> is thus a function of
// its own that opens the third tab.
template <class T, long Tab>
std::shared_ptr<UIViewController> onTab(const std::string&, const std::string&) {
    return withTab<T>(Tab);
}

// Every page link that opens a screen, with the screen it makes.
const std::map<std::string, Route>& routeTable() {
    // Lambdas in this table must stay free of captures, or they no longer convert to Route. What a
    // screen needs has to come from key1 and key2, either of which may be empty when the link did
    // not bring it.
    static const std::map<std::string, Route> table = {
        {"qly://webview",
         [](const std::string& key1, const std::string&) -> std::shared_ptr<UIViewController> {
             auto web = std::make_shared<ATWebViewController>();
             web->url = key1;
             return web;
         }},
        {"qly://brand",
         [](const std::string& key1, const std::string&) -> std::shared_ptr<UIViewController> {
             auto screen = std::make_shared<ATBrandDetailController>();
             // The screen takes an item and not a bare id, so one is made here with nothing but
             // its id set by the link. The report and order routes below do the same.
             screen->brandItem = std::make_shared<ATHomePageBrandItem>();
             screen->brandItem->brandId = key1;
             return screen;
         }},
        {"qly://recommend", plain<ATOwnerListController>},
        {"qly://business",
         [](const std::string& key1, const std::string& key2) -> std::shared_ptr<UIViewController> {
             auto screen = std::make_shared<ATBrandListController>();
             screen->brandId = key1;
             screen->sellerId = key2;
             return screen;
         }},
        {"qly://sendOrder", onTab<ATBothWorkContainerController, 0>},
        {"qly://getOrder", onTab<ATBothWorkContainerController, 1>},
        {"qly://noviceCollege",
         [](const std::string&, const std::string&) -> std::shared_ptr<UIViewController> {
             auto screen = std::make_shared<ATVideoPlayListController>();
             screen->shouldDisplayBackView = true;
             return screen;
         }},
        {"qly://personal/recommend/1", onTab<ATRecommendContainerController, 0>},
        {"qly://personal/recommend/2", onTab<ATRecommendContainerController, 1>},
        {"qly://personal/recommend/3", onTab<ATRecommendContainerController, 2>},
        {"qly://personal/recommend/detail",
         [](const std::string& key1, const std::string&) -> std::shared_ptr<UIViewController> {
             auto screen = std::make_shared<ATRecommendDetailController>();
             screen->recommendListItem = std::make_shared<ATRecommendListItem>();
             screen->recommendListItem->reportId = key1;
             return screen;
         }},
        {"qly://personal/recommend/detail/objection",
         [](const std::string& key1, const std::string&) -> std::shared_ptr<UIViewController> {
             auto screen = std::make_shared<ATRecommendQuestionController>();
             screen->listItem = std::make_shared<ATRecommendListItem>();
             screen->listItem->reportId = key1;
             return screen;
         }},
        {"qly://personal/browser", plain<ATBrowseRecordController>},
        {"qly://sendOrder/detail",
         [](const std::string& key1, const std::string& key2) -> std::shared_ptr<UIViewController> {
             // One link serves two kinds of order page. A key2 that reads as 1 opens the
             // recruiting detail; any other value goes on to the grab-order detail. The number may
             // be sent as 1 or "1", since textOf has already turned it into text.
             if (ATUdpNetwork::leadingInteger(key2) == 1) {
                 auto screen = std::make_shared<ATRecruitWorkerDetailController>();
                 screen->detailItem = std::make_shared<ATOrderDetailItem>();
                 screen->detailItem->taskId = key1;
                 return screen;
             }
             auto screen = std::make_shared<ATGrabOrderDetailController>();
             screen->orderItem = std::make_shared<ATGrabOrderItem>();
             screen->orderItem->taskId = key1;
             return screen;
         }},
        {"qly://personal/bookmarks/brand", onTab<ATCollectContainerController, 0>},
        {"qly://personal/bookmarks/bussenss", onTab<ATCollectContainerController, 1>},
        {"qly://personal/cash", plain<ATWithdrawController>},
        {"qly://personal/cash/recorder", plain<ATWithdrawRecordController>},
        {"qly://personal/award/recorder", plain<ATPrizeRecordController>},
    };
    return table;
}

// The whole string has to match, so a link with a trailing slash or a query finds no route. Null
// tells the router to try the class names next.
Route routeForPage(const std::string& page) {
    const auto& table = routeTable();
    auto it = table.find(page);
    return it == table.end() ? nullptr : it->second;
}

} // namespace

std::shared_ptr<UIViewController> ATControllerPushHelper::currentRootViewCtl() {
    UIWindow* window = UIApplication::sharedApplication().keyWindow();
    // Without a key window there is no root; the lookups below turn that into a null result of
    // their own.
    return window ? window->rootViewController() : nullptr;
}

// Looks only at the root's own containers and ignores anything presented over them;
// getTopDisplayCtl covers that case. In a tab shell the result is the top page of the selected
// stack, or the selected controller itself if it is no navigation controller. A root that is
// neither a tab controller nor an ATNavigationController gives null.
std::shared_ptr<UIViewController> ATControllerPushHelper::getCurrentDisplayCtl() {
    auto root = currentRootViewCtl();
    if (auto* tabs = dynamic_cast<UITabBarController*>(root.get())) {
        auto selected = tabs->selectedViewController();
        if (auto* nav = dynamic_cast<UINavigationController*>(selected.get()))
            return nav->topViewController();
        return selected;
    }
    if (auto* nav = dynamic_cast<ATNavigationController*>(root.get()))
        return nav->topViewController();
    return nullptr;
}

std::shared_ptr<UIViewController> ATControllerPushHelper::getTopPresentCtl() {
    auto root = currentRootViewCtl();
    // Null means that nothing is presented over the root, which getTopDisplayCtl takes as the sign
    // to look at the root's own page.
    if (!root || !root->presentedViewController())
        return nullptr;
    auto presented = root->presentedViewController();
    // Each turn climbs one presentation. If the root presents a navigation controller whose page
    // presents an alert, the first turn finds the alert through the page and the second returns
    // it. If the page presents nothing, the navigation controller itself is returned and not its
    // page, and callers that push onto the result rely on this.
    while (true) {
        // A container presents on behalf of its children, so the container itself may be the presenter.
        auto inner = topPresentOf(presented);
        auto next = inner ? inner->presentedViewController() : nullptr;
        if (!next)
            next = presented->presentedViewController();
        if (!next)
            return presented;
        presented = next;
    }
}

std::shared_ptr<UIViewController> ATControllerPushHelper::getTopDisplayCtl() {
    if (auto presented = getTopPresentCtl())
        return presented;
    return getCurrentDisplayCtl();
}

// Null means that the gate is open. A missing account and a uid of 0 or below both lead to
// sign-in, and only after that does the review state count. The local shared reference keeps the
// account alive through the switch, even if the current account is replaced meanwhile.
std::shared_ptr<UIViewController> ATControllerPushHelper::gatePageForCurrentAccount() {
    auto account = ATAccountManager::currentAccount();
    if (!account || account->uid <= 0)
        return ATNavigationController::create(std::make_shared<ATAutoLoginController>());
    switch (account->professionStatus) {
        // -1 is a refused review and shows the note stored with the account, 0 means that the role
        // is still to be chosen, 1 is a review in progress, and 2 alone lets the member through.
        case -1: {
            auto page = std::make_shared<ATRoleChooseDoneController>();
            page->isFailStatus = true;
            page->displayMsg = account->checkNote;
            return page;
        }
        case 0:
            return ATNavigationController::create(std::make_shared<ATRoleChooseController>());
        case 1: {
            auto page = std::make_shared<ATRoleChooseDoneController>();
            page->isFailStatus = false;
            page->displayMsg = std::string("您的资料正在审核，请稍后查看！");
            return page;
        }
        case 2:
            return nullptr;
        default:
            // A review state the app does not know is no approval: the member sees the review page.
            LOG_WARN("unknown role review state {}", account->professionStatus);
            auto page = std::make_shared<ATRoleChooseDoneController>();
            page->isFailStatus = false;
            page->displayMsg = std::string("您的资料正在审核，请稍后查看！");
            return page;
    }
}

// True tells the caller to go on with what it wanted to do; the completion is then not called.
// False means that a gate page is needed, and this is also the answer without a presenter, when
// nothing appears on screen.
bool ATControllerPushHelper::presentLoginController(const std::shared_ptr<UIViewController>& presenter,
                                                    std::function<void()> presentCompletion) {
    QUILLORY_ASSERT_MAIN_THREAD();
    auto page = gatePageForCurrentAccount();
    if (!page)
        return true;
    if (presenter)
        presenter->presentViewController(page, true, std::move(presentCompletion));
    return false;
}

std::shared_ptr<UIViewController> ATControllerPushHelper::screenForClassName(const std::string& name) {
    const auto& table = screenRegistry();
    auto it = table.find(name);
    // A name outside the registry gives null, so a link can open only the screens listed there.
    return it == table.end() ? nullptr : it->second();
}

void ATControllerPushHelper::getTargetControllerWithPushInfo(const nlohmann::json& info,
                                                             const RouterCompletion& completion) {
    QUILLORY_ASSERT_MAIN_THREAD();
    // Captures by reference, which is fine because it is called only before this method returns.
    // It must not be stored or passed to an asynchronous call.
    auto done = [&](bool handled, std::shared_ptr<UIViewController> target) {
        if (completion)
            completion(handled, std::move(target));
    };
    auto* shell = dynamic_cast<UITabBarController*>(currentRootViewCtl().get());
    // The order of the tests matters: indexing a const JSON object by a key it lacks is undefined,
    // so the object and contains checks must come before the first ["page"]. A malformed link, or
    // a root that is not a tab controller, completes with true and no target.
    if (!info.is_object() || info.empty() || !info.contains("page") || !info["page"].is_string() ||
        info["page"].get<std::string>().empty() || !shell)
        return done(true, nullptr);
    const std::string page = info["page"].get<std::string>();
    const std::string key1 = textOf(info, "key1");
    const std::string key2 = textOf(info, "key2");

    // These two links only switch tabs, to index 0 for the home link and 2 for the personal one.
    // They return without calling the completion, so a caller must not wait for it.
    if (page == "qly://index" || page == "qly://personal") {
        popSelectedStackAndSelect(*shell, page == "qly://index" ? 0 : 2);
        return;
    }
    // This page is presented here in a navigation controller of its own and not handed back, so
    // the completion gets false and no target, the same answer as for an unknown page.
    if (page == "qly://personal/authentication") {
        if (auto top = getTopDisplayCtl())
            top->presentViewController(ATNavigationController::create(std::make_shared<ATAuthCardController>()), true);
        return done(false, nullptr);
    }

    // Page links are tried before class names, and the keys reach only the routes: a screen opened
    // by class name starts without them. A found screen is given to the completion and not shown
    // here, so pushing it is the caller's part.
    std::shared_ptr<UIViewController> target;
    if (auto route = routeForPage(page))
        target = route(key1, key2);
    else
        target = screenForClassName(page);
    if (target)
        return done(true, target);
    done(false, nullptr);
}

// Counts digits and lets spaces and hyphens pass anywhere, but a plus only as the very first
// character. "+86 10-1234" has 8 digits and passes; "1+234" fails at the plus, and "12" fails for
// having too few digits.
bool ATControllerPushHelper::isDiallableNumber(const std::string& tel) {
    std::size_t digits = 0;
    for (std::size_t i = 0; i < tel.size(); ++i) {
        const char c = tel[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '+' && i == 0)
            continue;
        else if (c != ' ' && c != '-')
            return false;
    }
    // The lower bound lets three-digit service numbers such as 110 through, and it also turns away
    // text made only of spaces and hyphens.
    return digits >= 3 && digits <= 20;
}

void ATControllerPushHelper::displayCallWithTel(const std::optional<std::string>& tel) {
    QUILLORY_ASSERT_MAIN_THREAD();
    std::string number = tel.value_or("");
    const auto first = number.find_first_not_of(" \t\r\n");
    const auto last = number.find_last_not_of(" \t\r\n");
    // Cuts the white space at both ends: for " 110 " first is 1 and last is 3, so three characters
    // are kept. Blank text has no first character, and substr with npos would throw, so it becomes
    // an empty string and ends in the message below.
    number = first == std::string::npos ? std::string() : number.substr(first, last - first + 1);
    if (number.empty() || !isDiallableNumber(number)) {
        UIWindow* window = UIApplication::sharedApplication().keyWindow();
        if (window)
            at_showMessageWithGestureEnable(strongSelf(window), "电话号码异常，请重新登录后重试", 1.2);
        return;
    }
    UIApplication::sharedApplication().openURL("telprompt://" + number);
}

void ATControllerPushHelper::reqForVirtualPhoneWithContactId(const std::string& contactId,
                                                             const std::shared_ptr<UIView>& hudView) {
    QUILLORY_ASSERT_MAIN_THREAD();
    at_showActivity(hudView);
    // The request may outlast the page that started it. A weak reference lets the view go in the
    // meantime; the answer then skips the HUD, but a number that was received is still dialled.
    std::weak_ptr<UIView> weakView = hudView;
    ATUdpNetwork::shared()->reqWithInterface("qly.VirtualPhone.callPhone", {{"connect_uid", contactId}},
                                             [weakView](unsigned status, std::int32_t,
                                                        const std::optional<std::string>& message,
                                                        const std::optional<nlohmann::json>& data) {
                                                 auto view = weakView.lock();
                                                 if (status != ATUdpNetwork::kStatusSuccess) {
                                                     if (view)
                                                         at_showError(view, message, 1.2);
                                                     return;
                                                 }
                                                 if (view)
                                                     at_hideHUD(view);
                                                 std::string number;
                                                 // The number is accepted as text or as an integer.
                                                 // If it is missing or of another type, number stays
                                                 // empty and displayCallWithTel shows its message
                                                 // about an abnormal number instead of dialling, so
                                                 // this case needs no branch here.
                                                 if (data && data->is_object() && data->contains("middleNumber")) {
                                                     const auto& value = (*data)["middleNumber"];
                                                     if (value.is_string())
                                                         number = value.get<std::string>();
                                                     else if (value.is_number_integer())
                                                         number = std::to_string(value.get<long long>());
                                                 }
                                                 displayCallWithTel(number);
                                             });
}
