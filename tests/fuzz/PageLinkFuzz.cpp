// PageLinkFuzz: a notice's page link as the chat list hands it to the page-link router (ATPageLinkRouter), with the
// app's router installed as the composition root installs it (ATControllerPushHelper), over a shell of three tabs.
//
// Input: the link's JSON; text that is not a JSON object is also tried as the "page" (and "key1") of a link. Properties: nothing
// crashes or throws; the completion runs at most once, and exactly once with no screen for a link without a text
// "page"; a screen handed back has a class name; the shell keeps its three tabs with one of them selected.
#include "FuzzCheck.h"
#include "FuzzScratchHome.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/MessageModule/ChatList/ATMessageListController.h"
#include "foundation/Json.h"
#include "foundation/RunLoop.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controllers/UITabBarController.h"
#include "uikit/views/UIWindow.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

struct Shell {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITabBarController> tabs;
};

// The scratch sandbox (removed when the fuzzer exits), the key window and its shell, the router installed.
Shell& shell() {
    static Shell* made = [] {
        auto* s = new Shell;
        (void)RunLoop::main();
        (void)fuzzScratchHome("pagelink-fuzz");
        s->tabs = std::make_shared<UITabBarController>();
        std::vector<std::shared_ptr<UIViewController>> stacks;
        for (int i = 0; i < 3; ++i)
            stacks.push_back(UINavigationController::create(std::make_shared<UIViewController>()));
        s->tabs->setViewControllers(stacks);
        s->window = UIWindow::create();
        s->window->setRootViewController(s->tabs);
        s->window->makeKeyAndVisible();
        ATPageLinkRouter::install(ATControllerPushHelper::getTargetControllerWithPushInfo);
        return s;
    }();
    return *made;
}

void route(const nlohmann::json& link) {
    int calls = 0;
    bool handled = false;
    std::shared_ptr<UIViewController> screen;
    ATPageLinkRouter::getTargetControllerWithPushInfo(link, [&](bool ok, std::shared_ptr<UIViewController> target) {
        ++calls;
        handled = ok;
        screen = std::move(target);
    });
    FUZZ_CHECK(calls <= 1);
    const bool hasPage = link.is_object() && link.contains("page") && link["page"].is_string();
    if (!hasPage)
        FUZZ_CHECK(calls == 1 && !handled && !screen);
    if (screen)
        FUZZ_CHECK(screen->className() && *screen->className());
    Shell& s = shell();
    FUZZ_CHECK(s.tabs->viewControllers().size() == 3 && s.tabs->selectedIndex() < 3);
    // Back to the first tab with nothing presented, for the next link.
    if (s.tabs->presentedViewController())
        s.tabs->dismissViewControllerAnimated(false);
    s.tabs->setSelectedIndex(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    shell();
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = Json::parse(text);
    if (parsed)
        route(*parsed);
    if (!parsed || !parsed->is_object()) {
        // As the service's JSON reader would hand the text over: invalid UTF-8 replaced.
        auto page = Json::parse(nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        if (page)
            route(nlohmann::json{{"page", *page}, {"key1", *page}, {"key2", 1}});
    }
    return 0;
}
